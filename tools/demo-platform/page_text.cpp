/*
 * Builds the text of the demo's pages and the addresses that link its hosts. Text from a request
 * passes through the encoder for the place it lands in: HTML, a script literal or a query value.
 * Page then wraps the finished body, and SetHtml puts the result in the response.
 */
#include "page_text.h"

#include <cstdio>

namespace demo {

std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Other ASCII bytes become \x and two hex digits: "<" turns into \x3c, so a "</script>" in the
// text cannot end the script element. The unsigned char matters, since a negative byte would fail
// the 0x80 test.
std::string JsString(const std::string& text) {
    std::string out = "'";
    for (unsigned char c : text) {
        if (c >= 0x80 || c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
            out += escaped;
        }
    }
    return out + "'";
}

// Works byte by byte, so a three-byte UTF-8 character becomes nine characters. "&" becomes %26,
// which lets a whole address travel inside one parameter.
std::string QueryEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::string HostOrigin(const httplib::Request& request, const Settings& settings,
                       const std::string& host) {
    std::string name = request.get_header_value("Host");
    name = name.substr(0, name.find(':'));
    bool plain = !name.empty();
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-';
        plain = plain && allowed;
    }
    if (!plain)
        name = "localhost";
    const auto port = settings.ports.find(host);
    return "http://" + name + ":" + std::to_string(port == settings.ports.end() ? 0 : port->second);
}

// Only the title is escaped here; style and body go in as they are, so callers escape their own
// text. The style follows the shared rules and can override them, as SimplePage does with the
// margin.
std::string Page(const std::string& title, const std::string& style, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" +
           HtmlEscape(title) +
           "</title>\n<style>\nbody{font-family:\"Microsoft YaHei\",\"WenQuanYi Micro "
           "Hei\",sans-serif;color:#f3e6c4;background:#1b1430;margin:0}\n" +
           style + "\n</style></head><body>\n" + body + "\n</body></html>\n";
}

std::string SimplePage(const std::string& title, const std::string& text) {
    return Page(title, "body{margin:40px}",
                "<h1>" + HtmlEscape(title) + "</h1><p>" + HtmlEscape(text) + "</p>");
}

void SetHtml(httplib::Response& response, const std::string& page) {
    response.set_content(page, "text/html; charset=utf-8");
}

}  // namespace demo
