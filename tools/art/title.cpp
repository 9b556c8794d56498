// The title picture: the game's name over a summer golf landscape, a bramble
// hedge in the foreground. Opaque (stored as JPEG), 400 x 220.
#include <cmath>

#include "art.h"
#include "draw.h"
#include "noise.h"

namespace art {
namespace {

constexpr int kW = 400, kH = 220;

void sky(cairo_t* cr) {
    // The gradient ends at y = 130; below that cairo carries on with the last colour, and the
    // hills are painted over that part later.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 130);
    addStop(p, 0, 0x2A6EC0);
    addStop(p, 0.6, 0x74B0E4);
    addStop(p, 1, 0xD4ECF6);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_paint(cr);
    // Fair-weather clouds: clusters of soft puffs, lit from the upper left.
    const double clouds[][3] = {{60, 34, 1.0}, {330, 26, 1.2}, {215, 62, 0.7}, {380, 88, 0.6}, {20, 92, 0.5}};
    for (const auto& c : clouds)
        for (int i = 0; i < 9; ++i) {
            // The hash gets the puff's index and a fixed seed but not the cloud, so every cloud
            // has the same arrangement of nine puffs, moved and scaled by c[2].
            double x = c[0] + (hash01(i, 1, 71) - 0.5) * 70 * c[2], y = c[1] + (hash01(i, 2, 71) - 0.3) * 12 * c[2];
            double r = (9 + 9 * hash01(i, 3, 71)) * c[2];
            // The bright centre sits half a radius up and to the left, still inside the puff. The
            // alpha reaches 0 at the rim, so overlapping puffs melt together without an edge.
            cairo_pattern_t* q = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.4, 0, x, y, r);
            addStop(q, 0, 0xFFFFFF, 0.85);
            addStop(q, 0.7, 0xE4EEF6, 0.55);
            addStop(q, 1, 0xE4EEF6, 0.0);
            cairo_set_source(cr, q);
            cairo_pattern_destroy(q);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_fill(cr);
        }
}

struct Ridge {
    double base, amp, phase;
    double at(double x) const {
        // The weights add up to 1, so the edge stays within amp of base: base 118 and amp 14 keep
        // it between 104 and 132. y grows downwards, so a positive sum lifts the land.
        return base - amp * (0.6 * std::sin(x * 0.011 + phase) + 0.3 * std::sin(x * 0.027 + phase * 2) +
                             0.1 * std::sin(x * 0.07 + phase * 3));
    }
};

// A band of land whose top edge is the ridge, filled with a vertical gradient.
void hills(cairo_t* cr, const Ridge& ridge, unsigned top, unsigned bottom, double depth) {
    cairo_move_to(cr, 0, kH);
    for (int x = 0; x <= kW; x += 4) cairo_line_to(cr, x, ridge.at(x));
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    setLinear(cr, 0, ridge.base - ridge.amp, 0, ridge.base + depth, top, bottom);
    cairo_fill(cr);
}

// Trees standing along a ridge, in groups; the lower half of each crown below the ridge line.
void treeLine(cairo_t* cr, const Ridge& ridge, int count, uint32_t seed, double size) {
    for (int i = 0; i < count; ++i) {
        // Dividing i by 4 gives four trees in a row the same hash, and so the same eighth of the
        // width, 50 pixels. Group 3, for example, puts its trees between x = 150 and 200.
        double group = std::floor(hash01(i / 4, 1, seed) * 8);
        double x = (group + hash01(i, 2, seed)) * kW / 8;
        double r = size * (0.7 + 0.6 * hash01(i, 3, seed));
        // The centre lies between 0.4 r above and 0.6 r below the ridge line. The caller paints
        // the ridge's own hill afterwards, which hides whatever hangs below the line.
        double y = ridge.at(x) - r * 0.4 + hash01(i, 4, seed) * r;
        setRadial(cr, x - r * 0.4, y - r * 0.5, x, y, r * 1.2, 0x4E8A3A, 0x1E4A22);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void course(cairo_t* cr) {
    // The fairway sweeps from the foreground up to the green on the right.
    cairo_move_to(cr, 110, kH);
    cairo_curve_to(cr, 150, 190, 170, 170, 250, 158);
    cairo_curve_to(cr, 290, 152, 320, 150, 335, 154);
    cairo_curve_to(cr, 320, 162, 290, 166, 270, 172);
    cairo_curve_to(cr, 230, 184, 250, 200, 290, kH);
    cairo_close_path(cr);
    setLinear(cr, 0, 150, 0, kH, 0x78B84A, 0x5EA23A);
    cairo_fill_preserve(cr);
    // Mowing stripes across it.
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 12; ++i) {
        // Both the spacing and the thickness grow with i, which makes the stripes look nearer
        // towards the bottom: the first lies at 150, the tenth at 216.6, and the last two fall
        // below the picture.
        double y = 150 + i * i * 0.6 + i * 2;
        cairo_rectangle(cr, 0, y, kW, 1.5 + i * 0.5);
        setColor(cr, 0xFFFFFF, 0.07);
        cairo_fill(cr);
    }
    // Drops the clip; otherwise the green, bunker, flag and pond would be cut off at the fairway's
    // outline.
    cairo_restore(cr);
    // The green, a bunker beside it, the flag.
    ellipse(cr, 312, 152, 30, 6);
    setLinear(cr, 0, 146, 0, 158, 0x8AD868, 0x5CB44A);
    cairo_fill(cr);
    ellipse(cr, 276, 160, 13, 3.2);
    setLinear(cr, 0, 157, 0, 163, 0xF4E4B0, 0xD2BC84);
    cairo_fill(cr);
    setColor(cr, 0xF8F8F0);
    cairo_rectangle(cr, 318, 128, 1.2, 24);
    cairo_fill(cr);
    cairo_move_to(cr, 319.2, 128);
    cairo_curve_to(cr, 323, 127, 326, 130, 330, 129);
    cairo_line_to(cr, 329, 135);
    cairo_curve_to(cr, 325, 136, 323, 133, 319.2, 135);
    cairo_close_path(cr);
    setColor(cr, 0xE0302A);
    cairo_fill(cr);
    // A pond on the left with the sky in it.
    ellipse(cr, 70, 168, 48, 8);
    setLinear(cr, 0, 160, 0, 176, 0x9CCCEC, 0x3C7CB4);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 40 + i * 16, 166 + (i % 2) * 3);
        cairo_line_to(cr, 52 + i * 16, 166 + (i % 2) * 3);
        setColor(cr, 0xFFFFFF, 0.5);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// Bramble bushes in the bottom corners: leaves, white flowers and blackberries.
void bramble(cairo_t* cr, double cx, double cy, double w, uint32_t seed) {
    // Arching canes under the leaves.
    for (int i = 0; i < 7; ++i) {
        double x0 = cx + (hash01(i, 8, seed) - 0.5) * w * 0.6, reach = (hash01(i, 9, seed) - 0.5) * w * 1.2;
        cairo_move_to(cr, x0, cy);
        cairo_curve_to(cr, x0 + reach * 0.3, cy - 36, x0 + reach * 0.8, cy - 32, x0 + reach, cy - 12);
        setColor(cr, 0x6A2A34);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 90; ++i) {
        // The height limit shrinks with distance from the middle, which rounds the bush: 40 pixels
        // at cx, but 20 at either side, where x is w / 2 away.
        double x = cx + (hash01(i, 1, seed) - 0.5) * w, y = cy - hash01(i, 2, seed) * 40 * (1 - std::abs(x - cx) / w);
        double a = hash01(i, 3, seed) * kPi, s = 5 + 4 * hash01(i, 4, seed);
        double light = 0.75 + 0.5 * hash01(i, 5, seed) - (y - cy + 40) / 160;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, -s, 0);
        cairo_curve_to(cr, -s * 0.4, -s * 0.7, s * 0.4, -s * 0.6, s, 0);
        cairo_curve_to(cr, s * 0.4, s * 0.6, -s * 0.4, s * 0.7, -s, 0);
        cairo_restore(cr);
        // Path points are transformed as they are added, so the leaf keeps its rotation after the
        // restore. The gradient is set in plain picture coordinates, and so each leaf is lit from
        // the upper left whichever way it points.
        setLinear(cr, x - s, y - s, x + s, y + s, 0x5E9A3E, 0x1E4A1E);
        cairo_fill(cr);
        // light runs from 0.5 to 1.25, so the alpha is at most 0.125. For a light above 1 it turns
        // negative, which cairo clamps to 0, and the leaf gets no dark centre.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25 * (1 - light));
        cairo_arc(cr, x, y, s * 0.3, 0, 2 * kPi);
        cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i) {
        double x = cx + (hash01(i, 6, seed) - 0.5) * w * 0.8, y = cy - 6 - hash01(i, 7, seed) * 26;
        bool flower = i % 3 == 0;
        if (flower) {
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * kPi / 5;
                setColor(cr, 0xFBF4F0);
                cairo_arc(cr, x + std::cos(a) * 2.2, y + std::sin(a) * 2.2, 1.8, 0, 2 * kPi);
                cairo_fill(cr);
            }
            setColor(cr, 0xE8C040);
            cairo_arc(cr, x, y, 1.2, 0, 2 * kPi);
            cairo_fill(cr);
            continue;
        }
        // A blackberry (a few still red): a cluster of glossy drupelets.
        bool ripe = i % 4 != 1;
        for (int k = 0; k < 8; ++k) {
            double dx = (k % 3 - 1) * 2.1 + (k / 3 == 1 ? 0.5 : 0), dy = (k / 3 - 1) * 2.0;
            if (ripe) setRadial(cr, x + dx - 0.7, y + dy - 0.7, x + dx, y + dy, 2.0, 0xA07AB8, 0x1E0C28);
            else setRadial(cr, x + dx - 0.7, y + dy - 0.7, x + dx, y + dy, 2.0, 0xF08070, 0x9A1824);
            cairo_arc(cr, x + dx, y + dy, 1.7, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
}

// A ball on a wooden tee in the foreground, with its shadow on the grass.
void teedBall(cairo_t* cr, double x, double ground) {
    ellipse(cr, x + 6, ground + 1, 10, 2.5);
    setColor(cr, 0x1E4A18, 0.45);
    cairo_fill(cr);
    cairo_move_to(cr, x - 3.5, ground - 9);
    cairo_line_to(cr, x + 3.5, ground - 9);
    cairo_line_to(cr, x + 1, ground - 4);
    cairo_line_to(cr, x + 0.6, ground + 1);
    cairo_line_to(cr, x - 0.6, ground + 1);
    cairo_line_to(cr, x - 1, ground - 4);
    cairo_close_path(cr);
    setLinear(cr, x - 3, 0, x + 3, 0, 0xF4E2B8, 0xB08A58);
    cairo_fill(cr);
    // Sinks the ball 1.5 pixels into the top of the tee. With ground 206 the centre is at 190 and
    // the underside at 198.5, while the tee starts at 197; the ball is painted later and covers
    // the overlap.
    double r = 8.5, cy = ground - 9 - r + 1.5;
    setRadial(cr, x - 3, cy - 3.5, x, cy, r * 1.1, 0xFFFFFF, 0xA4ACB4);
    cairo_arc(cr, x, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {  // dimples, fainter towards the lit side
        double a = i * 2.4, d = r * (0.25 + 0.6 * ((i * 7) % 10) / 10.0);
        double dx = std::cos(a) * d, dy = std::sin(a) * d;
        setColor(cr, 0x5A646E, 0.12 + 0.12 * (dx + dy + r) / (2 * r));
        cairo_arc(cr, x + dx, cy + dy, 0.9, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// Draws one centred line with its baseline at y. The text is handled byte by byte, so it must be
// plain ASCII: a longer UTF-8 character would be split into invalid pieces.
void titleText(cairo_t* cr, const char* text, double size, double y, unsigned fillTop, unsigned fillBottom,
               unsigned outline, double spacing) {
    cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    // Lay out the letters one by one to add spacing; centre the line.
    double width = 0;
    for (const char* c = text; *c; ++c) {
        char one[2] = {*c, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        // No spacing after the last letter, or the line would sit left of the centre: GOLF with a
        // spacing of 8 has three gaps, 24 pixels.
        width += e.x_advance + (c[1] ? spacing : 0);
    }
    cairo_new_path(cr);
    double x = (kW - width) / 2;
    for (const char* c = text; *c; ++c) {
        char one[2] = {*c, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, one);
        x += e.x_advance + spacing;
    }
    // The copy holds the outline in user coordinates, so it can be appended once under the shifted
    // matrix for the shadow and again in place. It belongs to this function and is destroyed at
    // the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    // Drop shadow, outline, gradient fill, and a thin highlight along the top.
    cairo_save(cr);
    cairo_translate(cr, 2.5, 3);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, size * 0.12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, 0x000000, 0.35);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, path);
    setColor(cr, outline);
    cairo_stroke_preserve(cr);
    // Two tones with a short step between them instead of an even fade: for size 52 at y = 62 the
    // gradient spans 23 to 62 and changes colour from 42.5 to about 44.5.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 0.75, 0, y);
    addStop(p, 0, fillTop);
    addStop(p, 0.5, fillTop);
    addStop(p, 0.55, fillBottom);
    addStop(p, 1, fillBottom);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

}  // namespace

// Paints from back to front, as later shapes cover earlier ones. A ridge's trees must come before
// its hill, and the text after the landscape. Returns the result of writing the PNG into dir.
bool writeTitle(const std::string& dir) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    sky(cr);
    const Ridge far{118, 14, 0.5}, middle{138, 10, 2.0}, near{160, 6, 4.0};
    hills(cr, far, 0x8EB4B8, 0x7CA8A0, 20);
    treeLine(cr, middle, 40, 81, 5);
    hills(cr, middle, 0x6AAA4C, 0x4E9038, 30);
    treeLine(cr, near, 24, 91, 8);
    hills(cr, near, 0x5A9E3E, 0x3E7E2C, 60);
    course(cr);
    teedBall(cr, 150, 206);
    bramble(cr, 30, 222, 110, 101);
    bramble(cr, 378, 222, 100, 111);
    titleText(cr, "Brambleton", 52, 62, 0xFFF2B0, 0xE8A838, 0x3A2A0C, 0.5);
    titleText(cr, "GOLF", 30, 100, 0xFFFFFF, 0xD8E8F0, 0x1E3A5A, 8);
    // A light frame round the picture.
    cairo_rectangle(cr, 1, 1, kW - 2, kH - 2);
    setColor(cr, 0xF4F0DC, 0.9);
    // Half of a 2 pixel line falls on each side of the rectangle, so with the inset of 1 it
    // exactly fills the outer two pixels.
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c.writePng(dir + "/title.png");
}

}  // namespace art
