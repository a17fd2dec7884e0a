// Presentation of a window's content and its shapes: plain windows show their painted
// surface opaque; colour-keyed windows show it with key-coloured pixels transparent (drawn
// through a clip to the other pixels, so no second picture of the window is kept);
// layered windows show their premultiplied content with per-pixel alpha, kept in the X
// server from its first draw on. Where a layered window is transparent (key colour,
// alpha 0) it is cut out of both its input shape (the pointer goes through, as on Windows)
// and its bounding shape (a reparenting window manager copies only that one to its frame,
// and without a compositor it is what keeps those pixels from showing black). The
// bounding shape also carries the window region.
#include <algorithm>
#include <cmath>

#include "platform/gtk/gtk_server_picture.h"
#include "platform/gtk/gtk_window_system.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

cairo_region_t* RegionOf(const std::vector<Rect>& rects) {
    std::vector<cairo_rectangle_int_t> list;
    list.reserve(rects.size());
    for (const Rect& r : rects) {
        if (!r.IsEmpty())
            list.push_back(cairo_rectangle_int_t{r.left, r.top, r.Width(), r.Height()});
    }
    return cairo_region_create_rectangles(list.data(), static_cast<int>(list.size()));
}

// Replaces *last by next (taking ownership) and answers whether they differ.
bool Changed(cairo_region_t*& last, cairo_region_t* next) {
    const bool differ = (last == nullptr) != (next == nullptr) ||
                        (last != nullptr && next != nullptr && !cairo_region_equal(last, next));
    if (last != nullptr)
        cairo_region_destroy(last);
    last = next;
    return differ;
}

}  // namespace

void GtkWindowSystem::ResizeSurfaces(LinuxWindow& w) {
    const int width = w.bounds.Width();
    const int height = w.bounds.Height();
    // Transparent until painted.
    if (w.keyed)
        w.opaque.Reset(width * w.scale, height * w.scale, SolidMask::Grid::Device);
    else
        w.opaque = SolidMask();
    w.solid.Reset(width, height);
    w.painted = false;
    UpdateShapes(w);
}

void GtkWindowSystem::UpdateKeyed(LinuxWindow& w, const Rect& r) {
    const int scale = w.surface.Scale();
    w.opaque.UpdateRows(w.surface, r.top * scale, r.bottom * scale, SolidMask::Rule::NotKeyColor,
                        w.keyRgb);
    w.solid.UpdateRows(w.surface, r.top, r.bottom, SolidMask::Rule::NotKeyColor, w.keyRgb);
    UpdateShapes(w);
}

void GtkWindowSystem::DropLayeredContent(LinuxWindow& w) {
    w.layered = Surface();
    w.layeredStaysHere = false;
    if (w.layeredOnServer != nullptr)
        cairo_surface_destroy(w.layeredOnServer);
    w.layeredOnServer = nullptr;
}

void GtkWindowSystem::UpdateShapes(LinuxWindow& w) {
    if (w.toplevel == nullptr)
        return;
    const bool masked = w.keyed || w.hasLayeredContent;
    cairo_region_t* input = nullptr;
    if (masked) {
        std::vector<Rect> rects = w.solid.Rectangles();
        // Web views are solid wherever they lie.
        const Rect client{0, 0, w.bounds.Width(), w.bounds.Height()};
        GList* children = gtk_container_get_children(GTK_CONTAINER(w.fixed));
        for (GList* c = children; c != nullptr; c = c->next) {
            GtkWidget* child = GTK_WIDGET(c->data);
            if (child == w.canvas || !gtk_widget_get_visible(child))
                continue;
            GtkAllocation a;
            gtk_widget_get_allocation(child, &a);
            const Rect r{std::max(a.x, client.left), std::max(a.y, client.top),
                         std::min(a.x + a.width, client.right),
                         std::min(a.y + a.height, client.bottom)};
            if (!r.IsEmpty())
                rects.push_back(r);
        }
        g_list_free(children);
        input = RegionOf(rects);
    }
    // The transparent pixels leave the bounding shape too. That looks the same (they are
    // invisible anyway), shows the transparency where no compositor runs, and is what a
    // reparenting window manager copies to its frame: it copies no input shape, and its
    // frame would catch the clicks meant for the window beneath.
    cairo_region_t* bounding = w.hasRegion ? RegionOf(w.region) : nullptr;
    if (masked) {
        if (bounding == nullptr)
            bounding = cairo_region_copy(input);
        else
            cairo_region_intersect(bounding, input);
    }
    const bool inputChanged = Changed(w.inputShape, input);
    const bool boundingChanged = Changed(w.boundingShape, bounding);
    // GTK keeps copies and applies them itself whenever it resets the window's shapes.
    if (inputChanged)
        gtk_widget_input_shape_combine_region(w.toplevel, w.inputShape);
    if (boundingChanged)
        gtk_widget_shape_combine_region(w.toplevel, w.boundingShape);
}

void GtkWindowSystem::OnMapped(GtkWidget* widget, gpointer data) {
    // GTK resets a toplevel's shapes while realizing and mapping it: give X ours again.
    auto* w = static_cast<LinuxWindow*>(data);
    GdkWindow* gdk = gtk_widget_get_window(widget);
    if (!w->alive || gdk == nullptr)
        return;
    gdk_window_input_shape_combine_region(gdk, w->inputShape, 0, 0);
    gdk_window_shape_combine_region(gdk, w->boundingShape, 0, 0);
}

bool GtkWindowSystem::SetLayeredAttributes(Hwnd hwnd, ColorRef key, std::uint8_t alpha,
                                           std::uint32_t flags) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr || (w->exStyle & wsx::Layered) == 0)
        return false;
    const bool painted = w->painted;
    w->keyed = (flags & lwa::ColorKey) != 0;
    w->keyRgb = KeyRgbOf(key);
    w->constantAlpha = (flags & lwa::Alpha) != 0 ? alpha : 255;
    w->hasLayeredContent = false;
    DropLayeredContent(*w);
    ResizeSurfaces(*w);
    if (w->keyed && painted) {
        w->painted = true;
        UpdateKeyed(*w, Rect{0, 0, w->surface.LogicalWidth(), w->surface.LogicalHeight()});
    }
    gtk_widget_queue_draw(w->canvas);
    return true;
}

bool GtkWindowSystem::UpdateLayeredContent(Hwnd hwnd, const Surface& content,
                                           std::uint8_t constantAlpha) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr || (w->exStyle & wsx::Layered) == 0 || content.IsEmpty())
        return false;
    // UpdateLayeredWindow sizes the window to its content (its logical size: a content of
    // another scale than the window's is drawn stretched).
    const int width = content.LogicalWidth();
    const int height = content.LogicalHeight();
    if (width != w->bounds.Width() || height != w->bounds.Height()) {
        PlaceWindow(hwnd, nullptr, 0, 0, width, height,
                    swp::NoMove | swp::NoZOrder | swp::NoActivate);
        if (Live(hwnd) == nullptr)
            return false;
    }
    w->keyed = false;
    w->hasLayeredContent = true;
    DropLayeredContent(*w);
    w->layered = content;
    w->constantAlpha = constantAlpha;
    w->invalid = Rect{};
    w->erasePending = false;
    w->opaque = SolidMask();
    // The content is what the window shows from now on: its painting surface would only be
    // a second picture of its size that nothing draws (BeginPainting makes it anew).
    w->surface = Surface();
    w->painted = false;
    w->solid.Reset(width, height);
    w->solid.UpdateRows(content, 0, height, SolidMask::Rule::NonZeroAlpha, 0);
    UpdateShapes(*w);
    gtk_widget_queue_draw(w->canvas);
    return true;
}

bool GtkWindowSystem::SetRoundRegion(Hwnd hwnd, const Rect& rect, int ellipseWidth,
                                     int ellipseHeight, bool redraw) {
    LinuxWindow* w = Live(hwnd);
    if (w == nullptr)
        return false;
    w->hasRegion = true;
    w->region = RoundRectRegion(rect, ellipseWidth, ellipseHeight);
    UpdateShapes(*w);
    if (redraw)
        InvalidateArea(hwnd, nullptr, true);
    return true;
}

namespace {

// A cairo surface reading a surface's pixels in place, at its device scale: a surface of
// the screen's scale maps one to one onto its device pixels.
cairo_surface_t* ImageOf(const Surface& s, cairo_format_t format) {
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(s.Data())), format, s.Width(),
        s.Height(), s.PitchBytes());
    cairo_surface_set_device_scale(image, s.Scale(), s.Scale());
    return image;
}

// Clips cr to the opaque device pixels of a keyed window (of device scale scale) that lie
// in the area being drawn: a clip of pixel-aligned rectangles is exact, no pixel blends.
void ClipToOpaque(cairo_t* cr, const SolidMask& opaque, int scale) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    const Rect area{
        static_cast<int>(std::floor(x1 * scale)), static_cast<int>(std::floor(y1 * scale)),
        static_cast<int>(std::ceil(x2 * scale)), static_cast<int>(std::ceil(y2 * scale))};
    cairo_new_path(cr);
    for (const Rect& r : opaque.Rectangles()) {
        if (platform::Intersection(r, area).IsEmpty())
            continue;
        cairo_rectangle(cr, static_cast<double>(r.left) / scale, static_cast<double>(r.top) / scale,
                        static_cast<double>(r.Width()) / scale,
                        static_cast<double>(r.Height()) / scale);
    }
    cairo_clip(cr);
}

}  // namespace

gboolean GtkWindowSystem::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    if (!w->alive)
        return TRUE;
    cairo_surface_t* source = nullptr;
    if (w->hasLayeredContent) {
        if (w->layeredOnServer == nullptr && !w->layered.IsEmpty() && !w->layeredStaysHere) {
            w->layeredOnServer = CopyToServer(gtk_widget_get_window(widget), w->layered);
            if (w->layeredOnServer != nullptr)
                w->layered = Surface();
            else
                w->layeredStaysHere = true;  // drawn from here on, not tried on every draw
        }
        source = w->layeredOnServer != nullptr ? cairo_surface_reference(w->layeredOnServer)
                 : w->layered.IsEmpty()        ? nullptr
                                               : ImageOf(w->layered, CAIRO_FORMAT_ARGB32);
    } else if (!w->surface.IsEmpty() && (!w->keyed || w->painted)) {
        // A plain window ignores its alpha bytes; a keyed one shows its pixels opaque.
        source = ImageOf(w->surface, CAIRO_FORMAT_RGB24);
    }
    // What the content does not cover opaquely is transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (source == nullptr || w->keyed || w->constantAlpha != 255) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
    }
    if (source == nullptr)
        return TRUE;
    if (w->keyed)
        ClipToOpaque(cr, w->opaque, w->surface.Scale());
    if (w->constantAlpha != 255)
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, source, 0, 0);
    // Content of another scale than the screen's is stretched as the skin's blits stretch.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (w->constantAlpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, w->constantAlpha / 255.0);
    cairo_surface_destroy(source);
    return TRUE;
}

void GtkWindowSystem::OnScaleFactor(GtkWidget* widget, GParamSpec*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    const int scale = gtk_widget_get_scale_factor(widget) >= 2 ? 2 : 1;
    if (!w->alive || scale == w->scale)
        return;
    // Layered content keeps the scale it was composed at (OnDraw stretches it); the painting
    // surface is made anew at the new scale and painted whole.
    w->scale = scale;
    if (w->hasLayeredContent)
        return;
    w->surface = Surface::Logical(w->bounds.Width(), w->bounds.Height(), scale);
    w->system->ResizeSurfaces(*w);
    w->system->InvalidateArea(HandleOf(w), nullptr, true);
}

void GtkWindowSystem::OnFixedAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
    auto* w = static_cast<LinuxWindow*>(data);
    // A web view moved, appeared or went away: it changes what takes the pointer.
    if (w->alive && (w->keyed || w->hasLayeredContent))
        w->system->UpdateShapes(*w);
}

void GtkWindowSystem::OnCompositedChanged(GdkScreen*, gpointer data) {
    auto* self = static_cast<GtkWindowSystem*>(data);
    for (Hwnd h : self->order_) {
        if (LinuxWindow* w = self->Live(h))
            self->UpdateShapes(*w);
    }
}

}  // namespace gtkbackend
