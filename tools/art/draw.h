// Small helpers over cairo for the hand-drawn pictures. The sun stands at the
// upper left in every picture: lit sides up and left, shadows down and right.
#pragma once

#include <cairo.h>
#include <functional>
#include <string>

namespace art {

// A transparent ARGB drawing surface written out as PNG.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    bool writePng(const std::string& path) const;

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

void setColor(cairo_t* cr, unsigned hex, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double at, unsigned hex, double alpha = 1.0);

// A linear gradient from (x0, y0) to (x1, y1), from colour a to colour b, set as source.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned a, unsigned b);
// A radial shading: highlight colour at (hx, hy), base colour at radius r of (cx, cy).
void setRadial(cairo_t* cr, double hx, double hy, double cx, double cy, double r, unsigned highlight, unsigned base);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A light glyph for the touch buttons: `shape` adds the glyph's outline paths
// (filled with the non-zero rule), `details` draws dark marks over the fill.
// Soft shadow, dark outline, light gradient fill.
void glyph(cairo_t* cr, const std::function<void(cairo_t*)>& shape, const std::function<void(cairo_t*)>& details);

}  // namespace art
