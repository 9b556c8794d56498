// The game's icon: a golf ball on its tee in front of the flag on a green,
// under a summer sky, on a rounded tile. Drawn on a 256-unit grid and scaled
// to each size, so every size is drawn afresh rather than shrunk.
//
//   golf_icon OUT.png SIZE [OUT.png SIZE ...]
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Splits a 0xRRGGBB value into the 0 to 1 channels that cairo takes: 0x5DAE3B gives 93/255,
// 174/255 and 59/255.
void color(cairo_t* cr, unsigned hex, double alpha = 1.0) {
    cairo_set_source_rgba(cr, (hex >> 16 & 255) / 255.0, (hex >> 8 & 255) / 255.0, (hex & 255) / 255.0, alpha);
}

void stop(cairo_pattern_t* p, double at, unsigned hex) {
    cairo_pattern_add_color_stop_rgb(p, at, (hex >> 16 & 255) / 255.0, (hex >> 8 & 255) / 255.0, (hex & 255) / 255.0);
}

// Adds the outline to the path without painting it. cairo_arc joins each corner to the current
// point with a straight line, and those lines are the sides, so the corners must keep this
// clockwise order.
void roundedSquare(cairo_t* cr, double x, double y, double side, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + side - r, y + side - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + side - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Adds a unit circle to the path under a stretched matrix. The matrix is restored before the
// caller fills, but the path stays, because cairo_restore does not touch it. Neither radius may be
// zero, or the matrix could not be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void sky(cairo_t* cr) {
    // Below y = 160 the last colour simply carries on, and the far fairway covers that part.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 160);
    stop(p, 0, 0x1F7FE0);
    stop(p, 1, 0xA8DAFF);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Two rolling fairways, the far one lighter, and the green round the cup.
void ground(cairo_t* cr) {
    cairo_move_to(cr, 0, 150);
    cairo_curve_to(cr, 70, 128, 150, 124, 256, 140);
    cairo_line_to(cr, 256, 256);
    cairo_line_to(cr, 0, 256);
    cairo_close_path(cr);
    color(cr, 0x5DAE3B);
    cairo_fill(cr);
    ellipse(cr, 172, 146, 62, 15);
    color(cr, 0x8FD85A);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 196);
    cairo_curve_to(cr, 80, 176, 170, 182, 256, 200);
    cairo_line_to(cr, 256, 256);
    cairo_line_to(cr, 0, 256);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 180, 0, 256);
    stop(p, 0, 0x3F9A2E);
    stop(p, 1, 0x276B1E);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to its source pattern, so only the local one is dropped
    // here.
    cairo_pattern_destroy(p);
}

void flag(cairo_t* cr) {
    ellipse(cr, 176, 147, 9, 3.2);
    color(cr, 0x1B3A12);
    cairo_fill(cr);
    // The pole ends at y = 148, inside the hole drawn just before, so it seems to stand in it.
    cairo_rectangle(cr, 173.5, 44, 5, 104);
    color(cr, 0xF4F4F0);
    cairo_fill(cr);
    // The cloth waves out to the right in the wind.
    cairo_move_to(cr, 178, 44);
    cairo_curve_to(cr, 196, 40, 210, 52, 232, 50);
    cairo_curve_to(cr, 222, 62, 214, 70, 226, 82);
    cairo_curve_to(cr, 206, 82, 194, 74, 178, 80);
    cairo_close_path(cr);
    color(cr, 0xE23B2E);
    // A plain fill would clear the path and leave the stroke below with nothing to outline.
    cairo_fill_preserve(cr);
    color(cr, 0x8E1D15);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void tee(cairo_t* cr) {
    ellipse(cr, 92, 226, 40, 8);
    color(cr, 0x1A4A14, 0.45);
    cairo_fill(cr);
    // The top edge at y = 196 lies under the ball, whose lowest point is 150 + 48 = 198, so tee
    // must run before ball.
    cairo_move_to(cr, 70, 196);
    cairo_line_to(cr, 114, 196);
    cairo_line_to(cr, 98, 206);
    cairo_line_to(cr, 96, 228);
    cairo_line_to(cr, 88, 228);
    cairo_line_to(cr, 86, 206);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(70, 0, 114, 0);
    stop(p, 0, 0xFFE9A8);
    stop(p, 1, 0xC9962E);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    color(cr, 0x7A5512);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// The ball, lit from the upper left, with a few rows of dimples.
void ball(cairo_t* cr) {
    const double cx = 92, cy = 150, r = 48;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 18, cy - 20, 4, cx, cy, r);
    stop(p, 0, 0xFFFFFF);
    stop(p, 0.7, 0xE8ECEE);
    stop(p, 1, 0xA9B2B8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    color(cr, 0x55606A);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_save(cr);
    // The dimples are clipped 4 units inside the edge, which keeps them off the outline; the
    // restore after the loops lifts this clip again.
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int row = -3; row <= 3; row++) {
        for (int col = -3; col <= 3; col++) {
            // Odd rows shift by half a step. row & 1 is 1 for negative odd rows too, so row -1,
            // col 0 lands at (99, 137).
            double x = cx + col * 14 + (row & 1) * 7, y = cy + row * 13;
            double d = std::hypot(x - cx, y - cy) / r;
            // d is the distance from the centre as a share of the radius. Row 3, col 0 gives 0.83
            // and stays; row 3, col 1 gives 0.923 and is skipped.
            if (d > 0.92) continue;
            // Dimples shrink towards the rim, as on a curved surface: at d = 0.875 they keep about
            // 66% of their size.
            ellipse(cr, x, y, 3.6 * (1 - 0.45 * d * d), 3.2 * (1 - 0.45 * d * d));
            color(cr, 0x7C8890, 0.28 + 0.25 * d);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

bool draw(const char* path, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // From here on, coordinates and line widths are in 256ths of the tile: at size 64 each unit is
    // a quarter pixel.
    cairo_scale(cr, size / 256.0, size / 256.0);
    roundedSquare(cr, 8, 8, 240, 44);
    cairo_clip_preserve(cr);
    // The preserved tile outline must go, or the first fill in ground would include it.
    cairo_new_path(cr);
    sky(cr);
    ground(cr);
    flag(cr);
    tee(cr);
    ball(cr);
    // The border reaches from 7.5 to 10.5, half a unit outside the clip at 8, so the clip has to
    // be lifted first.
    cairo_reset_clip(cr);
    roundedSquare(cr, 9, 9, 238, 43);
    color(cr, 0x0D2A47, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) fprintf(stderr, "golf_icon: cannot write %s\n", path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name plus whole pairs always makes an odd count.
    if (argc < 3 || argc % 2 == 0) {
        fprintf(stderr, "usage: golf_icon OUT.png SIZE [OUT.png SIZE ...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        int size = atoi(argv[i + 1]);
        // atoi returns 0 for text that is no number, which this range also rejects. Images of
        // earlier pairs are already written by then.
        if (size < 16 || size > 1024) {
            fprintf(stderr, "golf_icon: size %s is not from 16 to 1024\n", argv[i + 1]);
            return 2;
        }
        if (!draw(argv[i], size)) return 1;
    }
    return 0;
}
