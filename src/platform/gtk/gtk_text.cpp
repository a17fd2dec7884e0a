/*
 * Converts text through GLib and copies each result into a standard string, so the GLib buffers
 * are freed here.
 */
#include "platform/gtk/gtk_text.h"

#include <glib.h>

namespace gtkbackend {

std::string ToUtf8(const std::wstring& text) {
    static_assert(sizeof(wchar_t) == sizeof(gunichar));
    gchar* utf8 = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text.data()),
                                 static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
    // GLib answers null for a character out of UTF-8's range; the whole text then becomes empty.
    if (utf8 == nullptr)
        return std::string();
    std::string out(utf8);
    g_free(utf8);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    glong count = 0;
    // Invalid bytes (a file name from elsewhere) are replaced rather than losing the text.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    // The fast conversion does no checking, so it relies on the repair above.
    gunichar* ucs4 = g_utf8_to_ucs4_fast(valid, -1, &count);
    g_free(valid);
    std::wstring out(reinterpret_cast<const wchar_t*>(ucs4), static_cast<std::size_t>(count));
    g_free(ucs4);
    return out;
}

}  // namespace gtkbackend
