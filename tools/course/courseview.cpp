// Overhead picture of a course map as the game's map view draws it
// (textured, slope-shaded), with each hole's tee, aim point and cup marked
// and the lines of play drawn between them; or the wind arrow in its 32
// directions on the information panel's colour, three times enlarged.
//
//   courseview DATA_DIR MAP_NAME OUT.png
//   courseview --arrow DATA_DIR OUT.png
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vswf.h"
#include "course_table.h"
#include "maploader.h"

using namespace course;

namespace {

// Tees, aim points and cups are in yards and are drawn below as pixel positions without scaling,
// so the picture must show one yard per pixel.
constexpr int SIZE = 512;

// A picture of 0xRRGGBB pixels, black at first. The size of px is computed from w and h, so those
// two must stay declared before it.
struct Canvas {
    int w, h;
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(w) * h);

    // Pixels outside the picture are skipped, so callers may draw across its edges. Each channel
    // is mixed and rounded separately: white at 0.5 over black gives 128.
    void blend(int x, int y, uint32_t rgb, double a) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint32_t& p = px[size_t(y) * w + x];
        auto mix = [&](int shift) {
            double v = ((p >> shift) & 255) * (1 - a) + ((rgb >> shift) & 255) * a;
            return uint32_t(std::lround(v)) << shift;
        };
        p = mix(16) | mix(8) | mix(0);
    }
    void dot(double cx, double cy, double r, uint32_t rgb) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); y++)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); x++) {
                // Distance is measured from the pixel's centre. Coverage fades over the last pixel
                // for a smooth rim: with r = 2.5 it is full up to 2 and gone at 3.
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d < r + 0.5) blend(x, y, rgb, std::min(1.0, r + 0.5 - d));
            }
    }
    void dashedLine(double x0, double y0, double x1, double y1, uint32_t rgb) {
        double len = std::hypot(x1 - x0, y1 - y0);
        // Dashes of 5 pixels with gaps of 3. With both ends equal, len is 0 and the loop does not
        // run, so nothing is divided by 0.
        for (double t = 0; t < len; t += 0.5)
            if (std::fmod(t, 8) < 5) dot(x0 + (x1 - x0) * t / len, y0 + (y1 - y0) * t / len, 0.6, rgb);
    }
};

// The arrow as the game remakes it for each direction (Vswf at 24 x 24,
// 48 crossings, 2 colours, the angle in steps of 1024), drawn by Vpolyn.
Canvas arrows(const std::string& dir) {
    // A cell holds the 24-pixel arrow with a margin of 2 on each side. The strip of 32 is 896 x 28
    // and is enlarged to 2688 x 84.
    constexpr int CELL = 28, SCALE = 3;
    InputStream::m_resourceDir = dir;
    ref<Vswf> reader = new Vswf();
    ref<Vpolyn> arrow = new Vpolyn();
    Array<int> frame(32 * CELL * CELL);
    for (int i = 0; i < frame.length; i++) frame[i] = int(0xFF1E5A5A);  // the panel's teal over grass
    for (int k = 0; k < 32; k++) {
        // The 32 steps of 1024 add up to 32768, a full turn, so k = 8 is a quarter turn.
        reader->make(arrow, String::intern("arrow"), 24, 24, 48, 2, k * 1024);
        arrow->m_scaleNow = 32768;
        arrow->m_x0 = k * CELL + 2;
        arrow->m_y0 = 2;
        arrow->draw(frame, 32 * CELL, CELL, k * CELL + 2, 2, k * CELL + 26, 26);
    }
    Canvas c{32 * CELL * SCALE, CELL * SCALE};
    // Integer division repeats each source pixel in a 3 x 3 block: output columns 3, 4 and 5 all
    // read column 1. The mask drops the alpha byte.
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) c.px[size_t(y) * c.w + x] = uint32_t(frame[y / SCALE * 32 * CELL + x / SCALE]) & 0xFFFFFF;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // Both forms of the command have three arguments, so the option must be tested before the map
    // form.
    if (argc == 4 && std::string(argv[1]) == "--arrow") {
        Canvas c = arrows(argv[2]);
        if (PngWriter::writeRgb(argv[3], c.px.data(), c.w, c.h)) return 0;
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: courseview DATA_DIR MAP_NAME OUT.png\n       courseview --arrow DATA_DIR OUT.png\n");
        return 2;
    }
    std::string dir = argv[1], name = argv[2];
    // The course is the digit after the 'c', and the first hole starts after the nine characters
    // of "c1_holes_". atoi stops at the dash, so "c1_holes_4-6" gives 4. A name that is too short
    // gives -1 or 0, which the range test refuses.
    int course = name.size() > 1 ? name[1] - '0' : -1;
    int first = name.size() > 9 ? std::atoi(name.c_str() + 9) : 0;
    if (course < 0 || course > 2 || first < 1 || first > 16) {
        std::fprintf(stderr, "%s: not a course map name such as c0_holes_1-3\n", name.c_str());
        return 2;
    }
    LoadedMap map = loadMap(dir, name, course);
    if (!map.found) {
        std::fprintf(stderr, "%s/%s: no such map\n", dir.c_str(), name.c_str());
        return 1;
    }
    InputStream::m_resourceDir = dir;
    map.terrain->setTexture(0, new Vilib(new Vdisplay(), String::intern("golf"), 0), map.terrain->m_textures[0]);
    map.terrain->m_scaleNow = 32768;
    Canvas canvas{SIZE, SIZE};
    Array<int> frame(SIZE * SIZE);
    map.terrain->draw(frame, SIZE, SIZE, 0, 0, SIZE, SIZE);
    // Drops the top byte, as the canvas keeps plain RGB.
    for (int i = 0; i < SIZE * SIZE; i++) canvas.px[size_t(i)] = uint32_t(frame[i]) & 0xFFFFFF;

    // The name counts holes from 1 and the table from 0: c1_holes_4-6 covers indices 3 to 5.
    for (int hole = first - 1; hole < first + 2; hole++) {
        const HolePoints& h = holePoints(course, hole);
        canvas.dashedLine(h.teeX, h.teeZ, h.aimX, h.aimZ, 0xFFFFFF);
        canvas.dashedLine(h.aimX, h.aimZ, h.cupX, h.cupZ, 0xFFFFFF);
        canvas.dot(h.teeX, h.teeZ, 2.5, 0x2040FF);
        // When the aim point is the cup itself its yellow mark is left out. Marks are drawn after
        // the hole's lines so that they stay on top: blue for the tee, red for the cup.
        if (h.aimX != h.cupX || h.aimZ != h.cupZ) canvas.dot(h.aimX, h.aimZ, 2, 0xFFE040);
        canvas.dot(h.cupX, h.cupZ, 2.5, 0xFF2020);
    }
    if (!PngWriter::writeRgb(argv[3], canvas.px.data(), canvas.w, canvas.h)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
