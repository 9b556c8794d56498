#include "DemoMap.h"

#include <cmath>

namespace swf {

namespace {

constexpr double TWIPS = DEMO_FRAME_TWIPS / 512.0;  // per map pixel
constexpr int RING_POINTS = 80;

// Fill colours: the kind of ground in the channels, the height in the main one.
uint32_t rough(int h) { return 0xFF000000u | uint32_t(h) << 16; }
uint32_t fairway(int h) { return 0xFF000000u | uint32_t(h) << 8; }
uint32_t green(int h) { return 0xFF004000u | uint32_t(h); }
uint32_t sand(int h) { return 0xFF000000u | uint32_t(h) << 16 | 0x5000u; }
uint32_t water(int h) { return 0xFF000000u | uint32_t(h); }
uint32_t woodland(int h) { return 0xFF300000u | uint32_t(h); }

// A closed blob round (cx, cy), pixels: an ellipse with a wobble of two
// harmonics, so that scaled copies nest without touching.
std::vector<Point> blob(double cx, double cy, double rx, double ry, double wobble, double phase, int points) {
    std::vector<Point> out;
    for (int k = 0; k < points; k++) {
        double a = 2 * M_PI * k / points;
        double r = 1 + wobble * (0.6 * sin(2 * a + phase) + 0.4 * sin(3 * a + 2 * phase));
        out.push_back({(cx + rx * r * cos(a)) * TWIPS, (cy + ry * r * sin(a)) * TWIPS});
    }
    return out;
}

struct Hill {
    double x, y, rx, ry, phase;
};

// Concentric rings, each a few height steps above the one outside it.
void paintHill(PlanarMap& map, const Hill& h, int rings, int base, int step, uint32_t (*ground)(int)) {
    for (int k = 0; k < rings; k++) {
        double s = 1 - double(k) / (rings + 1);
        map.addRegion(blob(h.x, h.y, h.rx * s, h.ry * s, 0.18, h.phase, RING_POINTS), ground(base + (k + 1) * step));
    }
}

// The fairway: a band of varying width along a quadratic path.
std::vector<Point> fairwayBand(Point a, Point c, Point b, double w0, double w1) {
    const int n = 64;
    std::vector<Point> left, right;
    for (int k = 0; k <= n; k++) {
        double t = double(k) / n, u = 1 - t;
        Point p{u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
        Point d{2 * u * (c.x - a.x) + 2 * t * (b.x - c.x), 2 * u * (c.y - a.y) + 2 * t * (b.y - c.y)};
        double len = std::hypot(d.x, d.y);
        double w = w0 + (w1 - w0) * t + 5 * sin(t * 9);
        left.push_back({(p.x - d.y / len * w) * TWIPS, (p.y + d.x / len * w) * TWIPS});
        right.push_back({(p.x + d.y / len * w) * TWIPS, (p.y - d.x / len * w) * TWIPS});
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

}  // namespace

PlanarMap demoMap() {
    PlanarMap map(DEMO_FRAME_TWIPS);
    map.addRegion({{0, 0}, {DEMO_FRAME_TWIPS, 0}, {DEMO_FRAME_TWIPS, DEMO_FRAME_TWIPS}, {0, DEMO_FRAME_TWIPS}},
                  rough(100));
    // Woodland in two corners, rising to its middle.
    paintHill(map, {40, 60, 90, 70, 0.7}, 7, 98, 3, woodland);
    paintHill(map, {470, 470, 100, 80, 2.1}, 7, 98, 3, woodland);
    // Rolling hills of rough in small steps, so that the smoothed height map
    // shows slopes, not terraces; every other hill on the odd heights.
    const Hill hills[] = {{110, 130, 70, 55, 0.3}, {300, 380, 80, 60, 1.3}, {440, 260, 60, 75, 2.5},
                          {60, 300, 50, 70, 3.7},  {250, 40, 75, 38, 4.4}};
    for (int i = 0; i < 5; i++) paintHill(map, hills[i], 12, 100 + i % 2, 2, rough);
    paintHill(map, {170, 470, 55, 35, 5.1}, 6, 100, -2, rough);
    // Fairway from the tee (lower left) round to the green (upper right).
    map.addRegion(fairwayBand({95, 455}, {150, 180}, {390, 140}, 20, 28), fairway(100));
    map.addRegion(blob(96, 462, 14, 9, 0.05, 0, 24), fairway(103));  // the raised tee
    // The green slopes up to its back.
    map.addRegion(blob(412, 128, 34, 27, 0.12, 1.1, 96), green(102));
    map.addRegion(blob(418, 122, 22, 17, 0.12, 1.1, 96), green(104));
    map.addRegion(blob(424, 116, 11, 8, 0.12, 1.1, 96), green(106));
    // Bunkers guarding the green and the dogleg.
    map.addRegion(blob(372, 168, 15, 8, 0.3, 0.4, 48), sand(96));
    map.addRegion(blob(452, 160, 9, 14, 0.3, 2.0, 48), sand(96));
    map.addRegion(blob(205, 178, 18, 9, 0.3, 3.3, 48), sand(94));
    map.addRegion(blob(112, 245, 8, 16, 0.3, 4.2, 48), sand(94));
    // A pond short of the green, its bank a little above the water.
    map.addRegion(blob(300, 230, 42, 26, 0.2, 0.9, 96), rough(97));
    map.addRegion(blob(300, 230, 36, 21, 0.2, 0.9, 96), water(92));
    return map;
}

}  // namespace swf
