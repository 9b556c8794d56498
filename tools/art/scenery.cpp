// The objects standing on the course: flag and cup, the tee-side trees and plants
// of the three courses, the ball and its shadow, and the mark where the shot
// would come down. Anchors sit at the foot.
#include <algorithm>
#include <cmath>
#include <functional>

#include "art.h"
#include "draw.h"
#include "noise.h"

namespace art {
namespace {


unsigned shade(unsigned hex, double k) {
    auto ch = [&](int s) { return static_cast<unsigned>(std::clamp(((hex >> s) & 255) * k, 0.0, 255.0)); };
    return ch(16) << 16 | ch(8) << 8 | ch(0);
}

double rnd(uint32_t i, uint32_t j, uint32_t seed) { return hash01(i, j, seed); }

// A clump of leaves: a shaded ball of foliage with small leaves over it. Light
// comes from the upper left; `light` brightens clumps that face the sun.
void foliage(cairo_t* cr, double cx, double cy, double r, unsigned base, double light, uint32_t seed) {
    unsigned lit = shade(base, 1.2 * light), dark = shade(base, 0.7 * light);
    setRadial(cr, cx - r * 0.45, cy - r * 0.5, cx, cy, r * 1.15, lit, dark);
    cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * kPi);
    cairo_fill(cr);
    int leaves = static_cast<int>(r * r * 1.1);
    for (int i = 0; i < leaves; ++i) {
        double a = rnd(i, 1, seed) * 2 * kPi, d = std::sqrt(rnd(i, 2, seed)) * r * 1.02;
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        double facing = ((cx - x) + (cy - y)) / (2 * r);  // towards the upper left
        double k = (0.8 + 0.5 * facing + 0.3 * (rnd(i, 3, seed) - 0.5)) * light;
        setColor(cr, shade(base, std::max(0.35, k)), 0.85);
        ellipse(cr, x, y, 1.6, 1.0);
        cairo_fill(cr);
    }
}

// A branch or trunk: a tapered limb from (x0, y0) width w0 to (x1, y1) width w1,
// shaded across its width.
void limb(cairo_t* cr, double x0, double y0, double w0, double x1, double y1, double w1, unsigned base) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, x0 + nx * w0 / 2, y0 + ny * w0 / 2);
    cairo_line_to(cr, x1 + nx * w1 / 2, y1 + ny * w1 / 2);
    cairo_line_to(cr, x1 - nx * w1 / 2, y1 - ny * w1 / 2);
    cairo_line_to(cr, x0 - nx * w0 / 2, y0 - ny * w0 / 2);
    cairo_close_path(cr);
    double side = nx + ny > 0 ? -1 : 1;  // the edge towards the upper left is lit
    cairo_pattern_t* p = cairo_pattern_create_linear(x0 + side * nx * w0 / 2, y0 + side * ny * w0 / 2,
                                                     x0 - side * nx * w0 / 2, y0 - side * ny * w0 / 2);
    addStop(p, 0, shade(base, 1.4));
    addStop(p, 0.45, base);
    addStop(p, 1, shade(base, 0.5));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

// Broad parkland tree of course 0: a spreading oak.
bool oak(const std::string& path) {
    Canvas c(150, 200);
    cairo_t* cr = c.cr();
    const unsigned bark = 0x5A4430;
    limb(cr, 75, 199, 18, 74, 140, 12, bark);
    // Bark: wavy dark furrows up the trunk.
    for (int i = 0; i < 5; ++i) {
        double x = 68.5 + i * 3.2;
        cairo_move_to(cr, x, 198);
        for (double y = 198; y > 142; y -= 6) cairo_line_to(cr, x + 0.8 * std::sin(y * 0.4 + i) - (198 - y) * 0.02 * (i - 2), y);
        setColor(cr, 0x2A1E14, 0.45);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    limb(cr, 74, 150, 9, 42, 112, 4, bark);
    limb(cr, 75, 146, 9, 110, 106, 4, bark);
    limb(cr, 74, 142, 8, 80, 84, 4, bark);
    // The crown's shade on the upper trunk.
    cairo_pattern_t* shadeTop = cairo_pattern_create_linear(0, 146, 0, 176);
    addStop(shadeTop, 0, 0x000000, 0.55);
    addStop(shadeTop, 1, 0x000000, 0.0);
    cairo_set_source(cr, shadeTop);
    cairo_pattern_destroy(shadeTop);
    cairo_rectangle(cr, 60, 146, 30, 30);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);  // only over the bark already drawn
    cairo_fill(cr);
    cairo_restore(cr);
    // Roots flaring into the ground.
    limb(cr, 75, 196, 6, 60, 199, 3, bark);
    limb(cr, 76, 196, 6, 92, 199, 3, bark);
    struct Clump {
        double x, y, r, light;
    };
    std::vector<Clump> clumps;
    for (int i = 0; i < 70; ++i) {
        double a = rnd(i, 7, 2601) * 2 * kPi, d = std::sqrt(rnd(i, 8, 2601));
        double x = 75 + std::cos(a) * d * 58, y = 84 + std::sin(a) * d * 52;
        double r = 11 + 8 * rnd(i, 9, 2601);
        double light = 1.0 + 0.4 * ((75 - x) / 64 + (84 - y) / 56);
        clumps.push_back({x, y, r, light});
    }
    // Deep shade inside the crown, then the clumps in a random depth order, those
    // drawn later (nearer) a little brighter.
    setColor(cr, 0x1C3412);
    for (const Clump& k : clumps) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, k.x + 1, k.y + 2, k.r * 0.95, 0, 2 * kPi);
    }
    cairo_fill(cr);
    for (size_t i = 0; i < clumps.size(); ++i) {
        double nearness = 0.8 + 0.25 * i / clumps.size();
        foliage(cr, clumps[i].x, clumps[i].y, clumps[i].r * 0.9, 0x3E6E26, clumps[i].light * nearness, 2610 + i);
    }
    return c.writePng(path);
}

// Spruce of the mountain course: drooping tiers of dark needles.
bool spruce(const std::string& path) {
    Canvas c(110, 200);
    cairo_t* cr = c.cr();
    limb(cr, 55, 199, 9, 55, 150, 6, 0x4A3626);
    limb(cr, 55, 14, 3, 55, 0.5, 0.8, 0x2E5632);  // the leading shoot
    const int tiers = 11;
    for (int t = 0; t < tiers; ++t) {
        double top = 4 + t * 15.0, bottom = top + 30, half = 6 + t * 4.4;
        // A tier: a fan of needle sprays hanging down and out from the stem.
        for (int s = 0; s < 26; ++s) {
            double u = s / 25.0 * 2 - 1;  // -1 left edge .. 1 right edge
            double x = 55 + u * half + (rnd(t, s, 2701) - 0.5) * 4;
            double y = bottom - (1 - u * u) * 6 - rnd(t, s + 40, 2701) * 5;
            double light = 1.05 - 0.35 * u - 0.15 * t / tiers;
            unsigned col = shade(0x24482E, light * (0.85 + 0.3 * rnd(t, s + 80, 2701)));
            cairo_move_to(cr, 55 + u * 3, top);
            cairo_curve_to(cr, 55 + u * half * 0.5, top + 8, x - u * 2, y - 6, x, y);
            cairo_line_to(cr, x + 3.5, y - 2);
            cairo_curve_to(cr, x, y - 10, 55 + u * half * 0.4, top + 6, 55 + u * 3 + 1, top);
            cairo_close_path(cr);
            setColor(cr, col);
            cairo_fill(cr);
        }
        // Needle texture: fine light strokes on the sunny side.
        for (int n = 0; n < 30; ++n) {
            double u = rnd(t, n + 120, 2702) * 2 - 1, v = rnd(t, n + 160, 2702);
            double x = 55 + u * half * v, y = top + 6 + v * 20;
            setColor(cr, shade(0x3A6234, 1.1 - 0.4 * u), 0.6);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 2 * u, y + 2.5);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    return c.writePng(path);
}

// Saguaro cactus of the desert course: a ribbed column with two raised arms.
// A tube along any path is shaded by stroking it three times: dark at full
// width, then narrower and lighter strokes shifted towards the sun.
void tube(cairo_t* cr, const std::function<void(cairo_t*)>& path, double w) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const struct {
        double width, shift;
        unsigned colour;
    } layers[] = {{w + 1.2, 0, 0x1E3416}, {w, 0, 0x3A5E2C}, {w * 0.72, -w * 0.1, 0x547E3C}, {w * 0.42, -w * 0.2, 0x6E9A4E},
                  {w * 0.14, -w * 0.3, 0x8CB268}};
    for (const auto& l : layers) {
        cairo_save(cr);
        cairo_translate(cr, l.shift, l.shift * 0.4);
        path(cr);
        setColor(cr, l.colour);
        cairo_set_line_width(cr, l.width);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Ribs along a vertical stretch of a tube: grooves with pale spine clusters on the ridges.
void ribs(cairo_t* cr, double x, double y0, double y1, double w) {
    for (int k = -2; k <= 2; ++k) {
        double off = x + k * w / 5.5;
        setColor(cr, 0x1E3416, 0.4);
        cairo_move_to(cr, off, y0);
        cairo_line_to(cr, off, y1);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        for (double y = y0 + 2; y < y1; y += 7) {
            setColor(cr, 0xF0E8C0, 0.75);
            cairo_rectangle(cr, off + w / 11 - 0.4, y + (k & 1) * 3, 0.9, 0.9);
            cairo_fill(cr);
        }
    }
}

bool saguaro(const std::string& path) {
    Canvas c(100, 200);
    cairo_t* cr = c.cr();
    setLinear(cr, 0, 190, 0, 200, 0x8A6A48, 0x6A4E34);
    ellipse(cr, 50, 195, 16, 4.5);
    cairo_fill(cr);
    // Arms: out of the trunk, a round elbow, then up.
    auto leftArm = [](cairo_t* cr) {
        cairo_move_to(cr, 50, 118);
        cairo_curve_to(cr, 34, 120, 24, 116, 24, 100);
        cairo_line_to(cr, 24, 66);
    };
    auto rightArm = [](cairo_t* cr) {
        cairo_move_to(cr, 50, 98);
        cairo_curve_to(cr, 66, 100, 75, 94, 75, 80);
        cairo_line_to(cr, 75, 42);
    };
    tube(cr, leftArm, 13);
    ribs(cr, 23, 64, 102, 13);
    tube(cr, rightArm, 12);
    ribs(cr, 74, 40, 82, 12);
    tube(cr, [](cairo_t* cr) { cairo_move_to(cr, 50, 190); cairo_line_to(cr, 50, 16); }, 20);
    ribs(cr, 48, 12, 190, 20);
    // Cream flowers on the crown.
    for (double fx : {44.0, 51.0, 57.0}) {
        setRadial(cr, fx - 1, 7.5, fx, 9, 3.5, 0xFFF8E0, 0xE0BC64);
        cairo_arc(cr, fx, 9 + std::abs(fx - 51) * 0.2, 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
    return c.writePng(path);
}

// A low desert agave: a rosette of stiff blue-green leaves with dry tips.
bool agave(const std::string& path) {
    Canvas c(96, 64);
    cairo_t* cr = c.cr();
    setColor(cr, 0x6A4E34, 0.9);
    ellipse(cr, 48, 60, 26, 4);
    cairo_fill(cr);
    const int leaves = 15;
    for (int pass = 0; pass < 2; ++pass)  // back row first, then the front row
        for (int i = 0; i < leaves; ++i) {
            double a = kPi * (0.06 + 0.88 * i / (leaves - 1.0)) + (rnd(i, pass, 2901) - 0.5) * 0.15;
            double len = (pass ? 34.0 : 44.0) * (0.75 + 0.25 * std::sin(a)) * (0.85 + 0.3 * rnd(i, pass + 4, 2901));
            double bx = 48 + std::cos(a) * 4, by = 60;
            double tx = 48 - std::cos(a) * len * 1.05, ty = by - std::sin(a) * len;
            double w = 4.0 + 1.5 * rnd(i, pass + 8, 2901);
            double dx = (tx - bx) / len, dy = (ty - by) / len;  // along the leaf
            double nx = -dy, ny = dx;                           // across it
            // A sword leaf: full width near the base, tapering to the spine.
            cairo_move_to(cr, bx - nx * w, by - ny * w);
            cairo_curve_to(cr, bx - nx * w + dx * len * 0.4, by - ny * w + dy * len * 0.4, tx - nx * 1.2 - dx * 6,
                           ty - ny * 1.2 - dy * 6, tx, ty);
            cairo_curve_to(cr, tx + nx * 1.2 - dx * 6, ty + ny * 1.2 - dy * 6, bx + nx * w + dx * len * 0.4,
                           by + ny * w + dy * len * 0.4, bx + nx * w, by + ny * w);
            cairo_close_path(cr);
            double light = 1.05 + 0.3 * std::cos(a) * 0.8 - 0.12 * pass;  // left-leaning leaves face the sun
            cairo_pattern_t* p = cairo_pattern_create_linear(bx - nx * w, by - ny * w, bx + nx * w, by + ny * w);
            addStop(p, 0, shade(0x6E9A88, light * 1.15));
            addStop(p, 0.5, shade(0x55806E, light));
            addStop(p, 1, shade(0x355848, light));
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
            cairo_fill_preserve(cr);
            setColor(cr, 0x243C30, 0.6);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
            setColor(cr, 0x8A5A30);  // the dry spine at the tip
            cairo_arc(cr, tx, ty, 1.1, 0, 2 * kPi);
            cairo_fill(cr);
        }
    return c.writePng(path);
}

bool flag(const std::string& path) {
    Canvas c(28, 64);
    cairo_t* cr = c.cr();
    // The cup: a dark hole with a white liner rim, the pole standing in it.
    setColor(cr, 0xF0F0EC);
    ellipse(cr, 6, 60.5, 5.5, 2.2);
    cairo_fill(cr);
    setColor(cr, 0x1A1A14);
    ellipse(cr, 6, 61, 4.2, 1.5);
    cairo_fill(cr);
    setLinear(cr, 5, 0, 8, 0, 0xFFFFFF, 0x8A8A86);
    cairo_rectangle(cr, 5, 2, 2.2, 59);
    cairo_fill(cr);
    setColor(cr, 0xE8C040);
    cairo_arc(cr, 6.1, 2.2, 1.6, 0, 2 * kPi);
    cairo_fill(cr);
    // A red flag rippling in the wind, its folds shaded.
    cairo_move_to(cr, 7, 3);
    cairo_curve_to(cr, 13, 1, 18, 6, 27, 4);
    cairo_line_to(cr, 26, 17);
    cairo_curve_to(cr, 18, 19, 13, 14, 7, 17);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(7, 0, 27, 0);
    addStop(p, 0, 0xA8141C);
    addStop(p, 0.3, 0xE83A30);
    addStop(p, 0.6, 0xB81C20);
    addStop(p, 1, 0xD83028);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    return c.writePng(path);
}

bool ball(const std::string& path) {
    Canvas c(10, 10);
    cairo_t* cr = c.cr();
    setRadial(c.cr(), 3.5, 3, 5, 5, 5.2, 0xFFFFFF, 0xA8AEB4);
    cairo_arc(cr, 5, 5, 4.6, 0, 2 * kPi);
    cairo_fill_preserve(cr);
    setColor(cr, 0x60666C, 0.5);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    return c.writePng(path);
}

bool ballShadow(const std::string& path) {
    Canvas c(12, 10);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(6, 7, 0, 6, 7, 5.5);
    addStop(p, 0, 0x000000, 0.9);
    addStop(p, 0.7, 0x000000, 0.7);
    addStop(p, 1, 0x000000, 0.0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, 6, 7);
    cairo_scale(cr, 1, 0.5);
    cairo_translate(cr, -6, -7);
    cairo_arc(cr, 6, 7, 5.5, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    return c.writePng(path);
}

// Where the shot would come down: a yellow ring on the ground, as seen from
// low behind the ball, round a white spot; dark edges keep it clear on grass
// and sand alike.
bool landingMark(const std::string& path) {
    Canvas c(24, 12);
    cairo_t* cr = c.cr();
    ellipse(cr, 12, 6, 10.5, 4.6);
    setColor(cr, 0x202020, 0.9);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
    ellipse(cr, 12, 6, 10.5, 4.6);
    setColor(cr, 0xFFD21E);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    ellipse(cr, 12, 6, 2.6, 1.4);
    setColor(cr, 0x202020, 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    return c.writePng(path);
}

}  // namespace

bool writeScenery(const std::string& dir) {
    bool ok = flag(dir + "/s25_flag.png");
    ok = oak(dir + "/s26_oak.png") && ok;
    ok = spruce(dir + "/s27_spruce.png") && ok;
    ok = saguaro(dir + "/s28_saguaro.png") && ok;
    ok = agave(dir + "/s29_agave.png") && ok;
    ok = ball(dir + "/s30_ball.png") && ok;
    ok = ballShadow(dir + "/s31_ball_shadow.png") && ok;
    ok = landingMark(dir + "/s78_landing_mark.png") && ok;
    return ok;
}

}  // namespace art
