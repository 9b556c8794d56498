// The touch-button icons (light glyphs with a dark outline and soft shadow, read
// on sky and grass at three quarters opacity) and the menu button pictures.
#include <cmath>

#include "art.h"
#include "draw.h"

namespace art {
namespace {

constexpr int kIcon = 36;

// A thick line with round ends, as a closed sub-path (so that it can be filled).
void capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    double a = std::atan2(y1 - y0, x1 - x0), r = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r, a - kPi / 2, a + kPi / 2);
    cairo_arc(cr, x0, y0, r, a + kPi / 2, a + 3 * kPi / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<double> xy) {
    cairo_new_sub_path(cr);
    const double* p = xy.begin();
    cairo_move_to(cr, p[0], p[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
}

// The arrow pointing right, turned by `quarterTurns` quarter turns clockwise.
void arrow(cairo_t* cr, int quarterTurns) {
    cairo_save(cr);
    cairo_translate(cr, 18, 18);
    cairo_rotate(cr, quarterTurns * kPi / 2);
    cairo_translate(cr, -18, -18);
    // Kept within 22 pixels across, so that it also fits the short key-help buttons.
    polygon(cr, {5, 14, 19, 14, 19, 7, 31, 18, 19, 29, 19, 22, 5, 22});
    cairo_restore(cr);
}

void darkStroke(cairo_t* cr, double width, double alpha = 0.9) {
    setColor(cr, 0x14202A, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void swingShape(cairo_t* cr) {
    capsule(cr, 8, 3, 15, 22, 3.2);                           // shaft
    polygon(cr, {11, 21, 18, 20, 21, 27, 18, 31, 7, 31, 6, 28});  // iron head
    cairo_new_sub_path(cr);
    cairo_arc(cr, 27, 26, 6, 0, 2 * kPi);                     // ball
}

void swingDetails(cairo_t* cr) {
    // Grooves on the club face and dimples on the ball.
    for (double y : {24.0, 27.0}) {
        cairo_move_to(cr, 10, y + 1);
        cairo_line_to(cr, 18, y + 0.5);
    }
    darkStroke(cr, 0.8, 0.5);
    for (auto [x, y] : {std::pair{25.0, 23.5}, {28.5, 24.0}, {26.5, 27.0}, {30.0, 27.5}, {24.0, 27.0}, {27.5, 30.0}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 0.7, 0, 2 * kPi);
    }
    setColor(cr, 0x5A6A78, 0.6);
    cairo_fill(cr);
}

void backShape(cairo_t* cr) {
    // A hooked arrow: the band goes right, turns down and back; the head points left.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 13, 9);
    cairo_line_to(cr, 21, 9);
    cairo_arc(cr, 21, 19.5, 10.5, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 13, 30);
    cairo_line_to(cr, 13, 24);
    cairo_line_to(cr, 21, 24);
    cairo_arc_negative(cr, 21, 19.5, 4.5, kPi / 2, -kPi / 2);
    cairo_line_to(cr, 13, 15);
    cairo_close_path(cr);
    polygon(cr, {2, 12, 14, 2, 14, 22});
}

void closeShape(cairo_t* cr) {
    capsule(cr, 9, 9, 27, 27, 6.5);
    capsule(cr, 27, 9, 9, 27, 6.5);
}

void bagShape(cairo_t* cr) {
    capsule(cr, 14, 14, 8, 4, 2.4);   // driver shaft
    capsule(cr, 18, 14, 18, 3, 2.4);  // iron shafts
    capsule(cr, 22, 14, 27, 5, 2.4);
    ellipse(cr, 7.5, 5, 4.2, 3);                           // driver head
    polygon(cr, {15, 1.5, 22, 2.5, 22, 5.5, 16, 5.5});     // iron blade
    polygon(cr, {25, 3, 31, 1.5, 32, 5, 27, 7});           // wedge blade
    polygon(cr, {10.5, 13, 25.5, 13, 24.5, 33, 11.5, 33});  // bag body
    ellipse(cr, 18, 13, 8, 2.6);                           // collar
}

void bagDetails(cairo_t* cr) {
    cairo_move_to(cr, 11.5, 18);
    cairo_line_to(cr, 24.5, 18);
    cairo_move_to(cr, 12, 28);
    cairo_line_to(cr, 24, 28);
    darkStroke(cr, 1.2, 0.55);
    roundedRect(cr, 14, 20, 8, 6, 1.5);  // the pocket
    darkStroke(cr, 1.0, 0.5);
    ellipse(cr, 18, 13, 6.5, 1.4);       // the open top
    setColor(cr, 0x14202A, 0.6);
    cairo_fill(cr);
}

void mapShape(cairo_t* cr) { polygon(cr, {4, 9, 13, 5, 23, 9, 32, 5, 32, 27, 23, 31, 13, 27, 4, 31}); }

void mapDetails(cairo_t* cr) {
    // Shaded middle panel, fold lines, a dotted flight path and a red flag.
    polygon(cr, {13, 5, 23, 9, 23, 31, 13, 27});
    setColor(cr, 0x8CA6B8, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, 13, 5);
    cairo_line_to(cr, 13, 27);
    cairo_move_to(cr, 23, 9);
    cairo_line_to(cr, 23, 31);
    darkStroke(cr, 1.0, 0.45);
    double dash[] = {0.1, 2.6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 8, 26);
    cairo_curve_to(cr, 12, 16, 20, 24, 25, 14);
    darkStroke(cr, 1.6, 0.7);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, 26, 17);
    cairo_line_to(cr, 26, 8);
    darkStroke(cr, 1.2, 0.9);
    polygon(cr, {26, 8, 31, 10, 26, 12});
    setColor(cr, 0xD42A20);
    cairo_fill(cr);
}

void lensShape(cairo_t* cr) {
    capsule(cr, 21.5, 21.5, 30.5, 30.5, 6.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 15, 15, 11, 0, 2 * kPi);
}

void lensDetails(cairo_t* cr, bool plus) {
    // Glass: a blue tint inside the rim with a highlight; then the sign.
    cairo_arc(cr, 15, 15, 7.8, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(12, 11, 1, 15, 15, 8);
    addStop(p, 0, 0xE8F4FC);
    addStop(p, 1, 0x9CC4DC);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    darkStroke(cr, 1.0, 0.6);
    cairo_move_to(cr, 10.5, 15);
    cairo_line_to(cr, 19.5, 15);
    if (plus) {
        cairo_move_to(cr, 15, 10.5);
        cairo_line_to(cr, 15, 19.5);
    }
    darkStroke(cr, 2.6, 0.95);
}

bool writeGlyph(const std::string& path, const std::function<void(cairo_t*)>& shape,
                const std::function<void(cairo_t*)>& details = nullptr) {
    Canvas c(kIcon, kIcon);
    glyph(c.cr(), shape, details);
    return c.writePng(path);
}

// A menu button: a glossy green bar with a light rim, lit from above.
bool writeButton(const std::string& path, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    double r = h * 0.42;
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    setColor(cr, 0x0C2410, 0.85);
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1.5, 0, h - 1.5);
    addStop(p, 0, 0x5EA84A);
    addStop(p, 0.48, 0x2E7A2C);
    addStop(p, 0.52, 0x236A24);
    addStop(p, 1, 0x2F7E30);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    // Gloss on the upper half and a rim light along the top edge.
    roundedRect(cr, 3, 2, w - 6, h * 0.45, r - 2);
    p = cairo_pattern_create_linear(0, 2, 0, 2 + h * 0.45);
    addStop(p, 0, 0xFFFFFF, 0.38);
    addStop(p, 1, 0xFFFFFF, 0.06);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
    setColor(cr, 0xC8E8B0, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return c.writePng(path);
}

}  // namespace

bool writeIcons(const std::string& dir) {
    bool ok = true;
    const char* arrows[] = {"i12_right.png", "i15_down.png", "i13_left.png", "i14_up.png"};
    for (int turn = 0; turn < 4; ++turn) ok = writeGlyph(dir + "/" + arrows[turn], [turn](cairo_t* cr) { arrow(cr, turn); }) && ok;
    ok = writeGlyph(dir + "/i16_swing.png", swingShape, swingDetails) && ok;
    ok = writeGlyph(dir + "/i17_back.png", backShape) && ok;
    ok = writeGlyph(dir + "/i18_close.png", closeShape) && ok;
    ok = writeGlyph(dir + "/i19_clubs.png", bagShape, bagDetails) && ok;
    ok = writeGlyph(dir + "/i20_overhead.png", mapShape, mapDetails) && ok;
    ok = writeGlyph(dir + "/i21_zoom_out.png", lensShape, [](cairo_t* cr) { lensDetails(cr, false); }) && ok;
    ok = writeGlyph(dir + "/i22_zoom_in.png", lensShape, [](cairo_t* cr) { lensDetails(cr, true); }) && ok;
    ok = writeButton(dir + "/b23_button_small.png", 60, 16) && ok;
    ok = writeButton(dir + "/b24_button.png", 160, 24) && ok;
    return ok;
}

}  // namespace art
