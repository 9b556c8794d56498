/*
 * Wraps a cairo image surface and its context in one owner and gives drawing code short ways to
 * set colours, gradients and paths. A picture is drawn through the canvas's context and then saved
 * by writePng. roundedRect and ellipse append to the current path and paint nothing, while the
 * colour and gradient setters replace the source that the next stroke or fill uses. glyph does
 * paint, layering shadow, outline, fill and details.
 */
#include "draw.h"

namespace art {

Canvas::Canvas(int w, int h)
    : m_w(w), m_h(h), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), m_cr(cairo_create(m_surface)) {}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// For 0x14202A and shift 16 this gives 0x14, 20/255, about 0.078.
static double channel(unsigned hex, int shift) { return ((hex >> shift) & 255) / 255.0; }

void setColor(cairo_t* cr, unsigned hex, double alpha) {
    cairo_set_source_rgba(cr, channel(hex, 16), channel(hex, 8), channel(hex, 0), alpha);
}

void addStop(cairo_pattern_t* p, double at, unsigned hex, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, channel(hex, 16), channel(hex, 8), channel(hex, 0), alpha);
}

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned a, unsigned b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStop(p, 0, a);
    addStop(p, 1, b);
    // The context takes its own reference to the pattern, so the local one can be dropped at once.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double hx, double hy, double cx, double cy, double r, unsigned highlight, unsigned base) {
    cairo_pattern_t* p = cairo_pattern_create_radial(hx, hy, 0, cx, cy, r);
    addStop(p, 0, highlight);
    addStop(p, 1, base);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
    cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.14159);
    cairo_arc(cr, x + r, y + r, r, 3.14159, 4.71239);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 6.2831853);
    // Restoring drops the scale but keeps the path, so a later stroke has an even width round the
    // ellipse.
    cairo_restore(cr);
}

// `shape` runs four times, three for the shadow and once for the body, so it must add the same
// path on each call.
void glyph(cairo_t* cr, const std::function<void(cairo_t*)>& shape, const std::function<void(cairo_t*)>& details) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Soft shadow: the shape widened in steps, down and to the right.
    for (int i = 3; i >= 1; --i) {
        cairo_save(cr);
        cairo_translate(cr, 1.5, 2.0);
        cairo_new_path(cr);
        shape(cr);
        setColor(cr, 0x000000, 0.16);
        // Widths run 6.8, 5.2, 3.6: the rim gets one faint layer and the part near the shape
        // several, which softens the edge.
        cairo_set_line_width(cr, 2.0 + i * 1.6);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Dark outline, then the light fill over its inner half.
    cairo_new_path(cr);
    shape(cr);
    setColor(cr, 0x14202A, 0.95);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke_preserve(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x0 + (x1 - x0) * 0.3, y1);
    addStop(p, 0, 0xFFFFFF);
    addStop(p, 0.55, 0xF2F6F8);
    addStop(p, 1, 0xC4D2DC);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_new_path(cr);
    if (details) details(cr);
}

}  // namespace art
