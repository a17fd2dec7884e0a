/*
 * Copies a picture's pixels into a pixmap on the X server and wraps that pixmap in a cairo
 * surface, so repeated drawing needs no client-side pixels. CopyToServer first turns away windows
 * and screens that cannot take 32-bit pixels, then uploads inside a GDK error trap and builds the
 * surface only once the server has accepted everything. From then on the surface owns the pixmap
 * through its user data, and FreePixmap runs when the last reference goes.
 */
#include "platform/gtk/gtk_server_picture.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>

namespace gtkbackend {
namespace {

struct OwnedPixmap {
    Display* display;
    Pixmap pixmap;
};

// Cairo identifies user data by this key's address; its value is never read.
const cairo_user_data_key_t kPixmapKey{};

void FreePixmap(void* data) {
    auto* owned = static_cast<OwnedPixmap*>(data);
    XFreePixmap(owned->display, owned->pixmap);
    delete owned;
}

}  // namespace

cairo_surface_t* CopyToServer(GdkWindow* window, const platform::Surface& picture) {
    if (window == nullptr || picture.IsEmpty() || !GDK_IS_X11_WINDOW(window))
        return nullptr;
    GdkVisual* rgba = gdk_screen_get_rgba_visual(gdk_window_get_screen(window));
    if (rgba == nullptr || gdk_visual_get_depth(rgba) != 32)
        return nullptr;
    GdkDisplay* gdkDisplay = gdk_window_get_display(window);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    Visual* visual = GDK_VISUAL_XVISUAL(rgba);
    const auto width = static_cast<unsigned>(picture.Width());
    const auto height = static_cast<unsigned>(picture.Height());
    // X errors arrive asynchronously and GDK's default handler ends the process. The trap's pop
    // waits for the server's verdict, so a refused pixmap becomes a null result.
    gdk_x11_display_error_trap_push(gdkDisplay);
    const Pixmap pixmap = XCreatePixmap(display, GDK_WINDOW_XID(window), width, height, 32);
    // Xlib only reads the pixels (a 0xAARRGGBB word per pixel, in the host's byte order).
    XImage* image =
        XCreateImage(display, visual, 32, ZPixmap, 0,
                     reinterpret_cast<char*>(const_cast<std::uint32_t*>(picture.Data())), width,
                     height, 32, picture.PitchBytes());
    if (image != nullptr) {
        // The first byte of 1 is 1 only on a little-endian host. XCreateImage assumes the server's
        // byte order, so this corrects it and lets Xlib swap where the two differ.
        const std::uint32_t probe = 1;
        image->byte_order =
            *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
        XFreeGC(display, gc);
        image->data = nullptr;  // not Xlib's to free
        XDestroyImage(image);
    }
    if (gdk_x11_display_error_trap_pop(gdkDisplay) != 0 || image == nullptr) {
        // The pixmap may never have been created, so freeing it can raise an error of its own,
        // which is ignored.
        gdk_x11_display_error_trap_push(gdkDisplay);
        XFreePixmap(display, pixmap);
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        return nullptr;
    }
    cairo_surface_t* surface =
        cairo_xlib_surface_create(display, pixmap, visual, picture.Width(), picture.Height());
    auto* owned = new OwnedPixmap{display, pixmap};
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPixmapKey, owned, FreePixmap) !=
            CAIRO_STATUS_SUCCESS) {
        // The failed call attached nothing, so destroying the surface leaves the pixmap alone and
        // it is freed here by hand, exactly once.
        cairo_surface_destroy(surface);
        FreePixmap(owned);
        return nullptr;
    }
    // At scale 2, a picture 400 pixels wide covers 200 units when drawn.
    cairo_surface_set_device_scale(surface, picture.Scale(), picture.Scale());
    return surface;
}

}  // namespace gtkbackend
