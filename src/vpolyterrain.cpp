/*
 * Turns a polygon course map into playable ground: a grid of heights, a texture, friction and
 * restitution per colour index, and a shaded textured picture. The crossings table built by the
 * base class feeds everything, so it must be finished before makeHeight rasterises it into
 * m_heights and blurs the result. classify replaces the map colours with heights and records
 * textures, and setBounces then derives restitution from those textures. Lookups by position go
 * through the base class's row cursor and cached span, which draw and the queries share, while
 * getHeight reads only the grid.
 */
#include "VpolyTerrain.h"

#include <algorithm>

#include "GroundClass.h"
#include "Vilib.h"
#include "Vpicture.h"

namespace {

// The & 63 masks in draw wrap texture coordinates at this side, so the two must change together.
constexpr int TEXTURE_SIDE = 64;
// Also the test for a height map being present: getHeight and draw use m_heights only at exactly
// this length.
constexpr int CELL_COUNT = VpolyTerrain::CELLS * VpolyTerrain::CELLS;
// Shown where a texture picture is missing or too small.
constexpr int PLAIN_TEXEL = static_cast<int>(0xFF808080u);

int heightChannel(int rgb, int shift) { return (rgb >> shift) & 255; }

}  // namespace

VpolyTerrain::~VpolyTerrain() {
    m_friction = Array<int>();
    m_restitution = Array<int>();
    m_heights = Array<signed char>();
}

void VpolyTerrain::setNcolors(int n) {
    Vpolyn::setNcolors(n);
    m_friction = Array<int>(m_colors.length);
    m_restitution = Array<int>(m_colors.length);
}

// An index outside the table is ignored.
void VpolyTerrain::setFrictionRestitution(int index, int friction, int restitution) {
    if (index < 0 || index >= m_friction.length) return;
    m_friction[index] = friction;
    m_restitution[index] = restitution;
}

// The mountain course's unpainted ground (colour 0) lies at height 64.
VpolyTerrain::Ground VpolyTerrain::ground(int rgb, int course) {
    const GroundClass& g = groundOfColour(rgb);
    int c = std::clamp(course, 0, 2);
    int height = rgb == 0 && c == 2 ? 64 : g.height(rgb);
    return {height, g.friction, g.texture[c], g.water};
}

// Returns the index of the last water colour, or -1 if there is none. Run it once per colour
// table: setColor overwrites each map colour with its height, so a second run would classify
// heights as if they were colours. Restitution stays 0 until setBounces.
int VpolyTerrain::classify(ref<Vilib> lib, int course) {
    int water = -1;
    for (int i = 0; i < m_ncolors; i++) {
        Ground g = ground(m_colors[i], course);
        if (g.water) water = i;
        setColor(i, g.height);
        setTexture(i, lib, g.texture);
        setFrictionRestitution(i, g.friction, 0);
    }
    return water;
}

// Needs the textures that classify has stored, since the ground is found from the texture and no
// longer from the colour.
void VpolyTerrain::setBounces(ShotRules::RuleSet rules) {
    for (int i = 0; i < m_friction.length && i < m_textures.length; i++) {
        m_restitution[i] = ShotRules::restitution(rules, groundOfTexture(m_textures[i]));
    }
}

// Height row j from the crossings of polygon rows 2j and 2j + 1, in table order.
void VpolyTerrain::fillHeightRow(int j) {
    signed char* cells = m_heights.a + j * CELLS;
    int value = colorHeight(0), column = 0;
    // The value carries over from row 2j into row 2j + 1, and filled cells are not revisited. The
    // second row therefore changes only cells from the first row's last crossing onwards.
    for (int r = 2 * j; r <= 2 * j + 1 && r < tableRows(); r++) {
        for (int k = m_rowStart[r]; k < m_rowStart[r + 1]; k++) {
            int word = m_crossings[k];
            // Crossings are in sixteenths of a pixel and a cell is two pixels wide: x = 100 is
            // pixel 6.25 and falls in cell 3, which covers pixels 6 and 7.
            int cell = crossingX(word) >> 5;
            if (cell > column) {
                std::fill(cells + column, cells + cell, static_cast<signed char>(value));
                column = cell;
            }
            value = colorHeight(crossingColor(word));
        }
    }
    std::fill(cells + column, cells + CELLS, static_cast<signed char>(value));
}

void VpolyTerrain::makeHeight() {
    if (m_heights.length != CELL_COUNT) m_heights = Array<signed char>(CELL_COUNT);
    for (int j = 0; j < CELLS; j++) fillHeightRow(j);
    Array<signed char> work(CELL_COUNT);
    blur(m_heights, work, 2);
    blur(m_heights, work, 2);
    // Taken after the blurs and in getHeight's units, so points off the grid get the smoothed
    // height of the first cell.
    m_outsideHeight = heightAt(0) * HEIGHT_STEP;
}

// Smooths count rows of the given length with weights 1, 2, 1 and writes each row as a column of
// dst. Being transposed, the output must not share an array with the input. At either end the
// missing neighbour is replaced by the end value: 0, 0, 100 becomes 0, 25, 75.
void VpolyTerrain::blur2(Array<signed char> dst, Array<signed char> src, int length, int count, int) {
    if (length < 1 || count < 1 || int64_t(length) * count > std::min(src.length, dst.length)) return;
    for (int k = 0; k < count; k++) {
        const signed char* s = src.a + k * length;
        // Heights above 127 are stored as negative signed chars; the mask brings them back to
        // 0..255.
        auto at = [s](int m) { return s[m] & 255; };
        for (int m = 0; m < length; m++) {
            int v;
            if (length == 1) {
                v = at(0);
            } else if (m == 0) {
                v = (3 * at(0) + at(1)) >> 2;
            } else if (m == length - 1) {
                v = (3 * at(m) + at(m - 1)) >> 2;
            } else {
                v = (at(m - 1) + 2 * at(m) + at(m + 1)) >> 2;
            }
            dst[k + m * count] = static_cast<signed char>(v);
        }
    }
}

// The first pass smooths along rows and transposes, the second smooths the other direction and
// transposes back, so the result ends up in a the right way round.
void VpolyTerrain::blur(Array<signed char> a, Array<signed char> work, int spare) {
    blur2(work, a, CELLS, CELLS, spare);
    blur2(a, work, CELLS, CELLS, spare);
}

int VpolyTerrain::getHeight(int x, int z) {
    int i = x >> 16, j = z >> 16;
    // The last row and column are excluded because the interpolation also reads the next cell
    // right and below.
    if (i < 0 || i > CELLS - 2 || j < 0 || j > CELLS - 2 || m_heights.length != CELL_COUNT) return m_outsideHeight;
    int cell = j * CELLS + i;
    int h00 = heightAt(cell), h10 = heightAt(cell + 1);
    int h01 = heightAt(cell + CELLS), h11 = heightAt(cell + CELLS + 1);
    // Position inside the cell in 4096ths: x = 229376 gives cell 3 and fx = 2048, halfway to cell
    // 4.
    int fx = (x >> 4) & 4095, fz = (z >> 4) & 4095;
    int top = h00 == h10 ? h00 * HEIGHT_STEP : (h10 - h00) * fx + h00 * HEIGHT_STEP;
    if (h00 == h10 && h00 == h01 && h00 == h11) return top;
    int bottom = h01 == h11 ? h01 * HEIGHT_STEP : (h11 - h01) * fx + h01 * HEIGHT_STEP;
    // In 64 bits: a steep cell's difference times the fraction passes 2^31.
    return top == bottom ? top : top + static_cast<int>((int64_t(fz) * (bottom - top)) >> 12);
}

ref<VpolyTerrain> VpolyTerrain::queryCopy() const {
    ref<VpolyTerrain> c = new VpolyTerrain();
    c->m_crossings = m_crossings;
    c->m_rowStart = m_rowStart;
    // Lookups move the row cursors, so the copy gets its own; otherwise queries on one object
    // would shift the other's cursors.
    c->m_rowCursor = Array<int>(m_rowCursor.length);
    std::copy(m_rowCursor.a, m_rowCursor.a + m_rowCursor.length, c->m_rowCursor.a);
    c->m_cacheRow = -1;
    c->m_widthFx = m_widthFx;
    c->m_heightFx = m_heightFx;
    c->m_textures = m_textures;
    c->m_friction = m_friction;
    c->m_restitution = m_restitution;
    c->m_heights = m_heights;
    c->m_outsideHeight = m_outsideHeight;
    return c;
}

int VpolyTerrain::getTexture(int x, int z) {
    int i = colorIndexAt(x, z);
    return i < m_textures.length ? m_textures[i] : 0;
}

::Ground VpolyTerrain::groundAt(int x, int z) { return groundOfTexture(getTexture(x, z)); }

// Scales each channel by 1 + amount / 32768, with amount held to half either way: 200 with amount
// 4096 becomes 225.
int VpolyTerrain::shade(int rgb, int amount) {
    amount = std::clamp(amount, -16384, 16384);
    int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int h = heightChannel(rgb, shift);
        out |= std::clamp(h + ((h * amount) >> 15), 0, 255) << shift;
    }
    return out;
}

// The decoded pixels of colour index i's texture; empty unless a full 64 x 64 tile.
Array<int> VpolyTerrain::texturePixels(int index) {
    if (!m_texLib || index >= m_textures.length) return Array<int>();
    ref<Vpicture> p = m_texLib->loadPicture(m_textures[index]);
    if (!p || p->m_pixels.length < TEXTURE_SIDE * TEXTURE_SIDE) return Array<int>();
    return p->m_pixels;
}

void VpolyTerrain::draw(Array<int> frame, int stride, int, int left, int top, int right, int bottom) {
    int S = m_scaleNow;
    if (S <= 0 || stride <= 0) return;
    // Polygon distance per screen pixel in 17.15: at half scale, S = 16384, it is 65536, or two
    // polygon pixels.
    int64_t inv = (int64_t(1) << 30) / S;
    right = std::min(right, stride);
    bottom = std::min(bottom, frame.length / stride);
    left = std::max(left, 0);
    // Forces a lookup at the first pixel, as the local texture starts empty and would not match a
    // span cached by an earlier query.
    m_cacheRow = -1;
    Array<int> texture;
    bool heights = m_heights.length == CELL_COUNT;
    for (int y = std::max(top, 0); y < bottom; y++) {
        int pz = static_cast<int>(std::clamp<int64_t>(int64_t(y - m_y0) * inv, 0, INT32_MAX));
        // A texel covers half a polygon pixel, so the 64 texel tile repeats every 32 polygon
        // pixels.
        int rowBase = (pz >> 16) * CELLS, t = (pz >> 14) & 63;
        int64_t px = int64_t(left - m_x0) * inv;
        int* out = frame.a + y * stride;
        for (int x = left; x < right; x++, px += inv) {
            int qx = static_cast<int>(std::clamp<int64_t>(px, 0, INT32_MAX));
            int q = qx >> 11;
            // The texture is fetched again only when the point leaves the row or the span between
            // crossings that getXy2 cached.
            if (m_cacheRow != (pz >> 15) || q < m_cacheLeft || q >= m_cacheRight) {
                texture = texturePixels(getXy2(qx, pz));
            }
            int texel = texture.a ? texture[t * TEXTURE_SIDE + ((qx >> 14) & 63)] : PLAIN_TEXEL;
            int cell = rowBase + (qx >> 16);
            if (heights && cell <= 0xFEFE) {
                // Slope along the cell's diagonal: a drop towards the lower right brightens, a
                // rise darkens. Differences of 16 or more reach shade's limit.
                int d = heightAt(cell) - heightAt(cell + CELLS + 1);
                if (d != 0) texel = shade(texel, d * 1024);
            }
            out[x] = texel;
        }
    }
}
