/*
 * Decodes an icon's PNG bytes into a GdkPixbuf, asking the Linux resource table first and the
 * general PNG lookup second.
 */
#include "platform/gtk/gtk_icon_picture.h"

#include "platform/gtk/linux_resources.h"
#include "platform/platform.h"

namespace gtkbackend {

GdkPixbuf* LoadIconPicture(int iconId) {
    platform::Resources& res = platform::Current().Res();
    platform::ResourceBytes png;
    if (auto* table = dynamic_cast<LinuxResources*>(&res))
        png = table->FindIconPng(iconId);
    if (!png.Found())
        png = res.FindPng(iconId);
    if (!png.Found())
        return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* picture = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader, png.data, png.size, nullptr) != 0;
    // Close comes first in the test so that it runs even after a failed write. The loader owns the
    // picture, so a reference is added before the loader goes.
    if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
        picture = gdk_pixbuf_loader_get_pixbuf(loader);
        if (picture != nullptr)
            g_object_ref(picture);
    }
    g_object_unref(loader);
    return picture;
}

}  // namespace gtkbackend
