/*
 * Stores colours and heights as row-major float arrays whose coordinates wrap at the edges, so
 * neighbour lookups work at the border. Colours stay unclamped floats through mixing and scaling;
 * only writing the PNG rounds them to bytes.
 */
#include "raster.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace art {

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Rgb rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 255), static_cast<float>((hex >> 8) & 255), static_cast<float>(hex & 255)};
}

static size_t wrapped(int x, int y, int w, int h) {
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
    // Widened before multiplying, so a large image does not overflow int.
    return static_cast<size_t>(y) * w + x;
}

size_t Raster::wrapIndex(int x, int y) const { return wrapped(x, y, m_w, m_h); }

size_t HeightField::index(int x, int y) const { return wrapped(x, y, m_w, m_h); }

void Raster::fill(const std::function<Rgb(int, int)>& f) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) at(x, y) = f(x, y);
}

// Rounds first, then clamps: 255.6 becomes 256, then 255, and cannot spill into the neighbouring
// channel's bits.
static unsigned channel(float v) { return static_cast<unsigned>(std::clamp(std::lround(v), 0L, 255L)); }

bool Raster::writePng(const std::string& path) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_w, m_h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < m_h; ++y) {
        // Rows are stepped by Cairo's stride in bytes, which may exceed m_w * 4.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < m_w; ++x) {
            Rgb c = at(x, y);
            row[x] = 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        }
    }
    // Cairo must be told that the pixels were changed directly, before it reads them again.
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

float HeightField::light(int x, int y, float strength) const {
    // Slope towards the sun (upper left) brightens, slope away darkens.
    float dx = at(x + 1, y) - at(x - 1, y);
    float dy = at(x, y + 1) - at(x, y - 1);
    // Heights rising 0.1 per pixel to the right give dx = 0.2; with dy = 0 and strength 2 the
    // factor is 1.2.
    return 1.0f + strength * (dx + dy) * 0.5f;
}

}  // namespace art
