// Pixel images built point by point (the ground textures), colours in 0..255 floats.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float k);
Rgb rgb(unsigned hex);  // 0xRRGGBB

class Raster {
public:
    Raster(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h) {}
    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgb& at(int x, int y) { return m_px[wrapIndex(x, y)]; }
    Rgb at(int x, int y) const { return m_px[wrapIndex(x, y)]; }
    void fill(const std::function<Rgb(int x, int y)>& f);
    bool writePng(const std::string& path) const;

private:
    size_t wrapIndex(int x, int y) const;
    int m_w, m_h;
    std::vector<Rgb> m_px;
};

// A height field on the same tile, wrapped at the edges.
class HeightField {
public:
    HeightField(int w, int h) : m_w(w), m_h(h), m_v(static_cast<size_t>(w) * h) {}
    float& at(int x, int y) { return m_v[index(x, y)]; }
    float at(int x, int y) const { return m_v[index(x, y)]; }
    // Brightness factor for sunlight from the upper left: 1 on flat ground.
    float light(int x, int y, float strength) const;

private:
    size_t index(int x, int y) const;
    int m_w, m_h;
    std::vector<float> m_v;
};

}  // namespace art
