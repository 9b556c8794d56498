/*
 * Shows a map in perspective with sprites standing on it. renderChangeDetect compares wrapped
 * checksums of the camera and of each child to decide what must be redrawn, and projects the
 * children to the screen. draw then paints the ground, either straight into the frame or once into
 * a buffer of its own from which the bands are copied, and puts the sprites on top. The ground
 * itself is painted by GroundColumns, which drawTerrain fills with camera, sky and textures.
 * setSkyGradient has to run before the first draw, because the lengths of its two tables limit
 * what is painted.
 */
#include "Vterrain.h"

#include <algorithm>
#include <thread>

#include "GroundColumns.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"

namespace {

// Adds as unsigned, since signed overflow is undefined in C++ while unsigned sums wrap.
int wrappedSum(std::initializer_list<int> values) {
    uint32_t s = 0;
    for (int v : values) s += static_cast<uint32_t>(v);
    return static_cast<int>(s);
}

// Wraps as well, so two coordinates on either side of the integer limit stay close: 0x7FFFFFFF
// less -0x80000000 gives -1.
int wrappedDiff(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

int childStamp(const Vsprite* s) { return wrappedSum({s->m_wx, s->m_wy, s->m_wz, s->m_image}); }

// A cache line, in bytes and in pixels.
constexpr int CACHE_LINE = 64;
constexpr int LINE_PIXELS = CACHE_LINE / static_cast<int>(sizeof(int));

// Every processor, up to 16 (the workers only run while a frame renders).
int defaultThreads() {
    // The library may answer 0 when the count is unknown; the clamp turns that into one thread.
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 16u));
}

}  // namespace

int Vterrain::m_threads = defaultThreads();
// Only a wish: drawTerrain also asks vectorPaintAvailable, so setting it on a processor without
// eight lanes changes nothing.
bool Vterrain::m_vectorPaint = true;

bool Vterrain::vectorPaintAvailable() { return GroundColumns::eightLanes(); }

// Calls the base directly, because the class's own setWidthHeight returns early on an unchanged
// size and would then make no buffer.
Vterrain::Vterrain(int width, int height, bool ownBuffer) : m_keepsOwnBuffer(ownBuffer) {
    Viewport::setWidthHeight(width, height);
    makeOwnBuffer();
}

// An unchanged size keeps the buffer and its picture. The sky and column tables are not resized
// here, so after growing the view setSkyGradient must run again; until then drawTerrain stops at
// the old lengths.
void Vterrain::setWidthHeight(int w, int h) {
    if (w == m_width && h == m_height) return;
    Viewport::setWidthHeight(w, h);
    makeOwnBuffer();
}

void Vterrain::makeOwnBuffer() {
    m_pixels = Array<int>();
    m_ownStride = 0;
    if (!m_keepsOwnBuffer) return;
    int lines = (m_width + LINE_PIXELS - 1) / LINE_PIXELS;
    // Rounds a row up to whole cache lines and makes their number odd, so that pixels below one
    // another spread over the cache sets instead of crowding a few. A width of 320 is 20 lines,
    // made 21, a stride of 336; a width of 300 is 19 lines, a stride of 304.
    m_ownStride = (lines + (lines % 2 == 0 ? 1 : 0)) * LINE_PIXELS;
    m_pixels = Array<int>(m_ownStride * m_height, CACHE_LINE);
    // The new buffer holds no ground yet, so the next draw must render it.
    m_dirty = true;
}

Vterrain::~Vterrain() {
    m_ground = nullptr;
    m_texLib = nullptr;
    m_sky = Array<int>();
    m_colTop = Array<short>();
}

// The one place here that changes the heading. Sine and cosine are stored with it, since moving,
// rotating, projecting and painting read the stored pair.
void Vterrain::setAngle(int a) {
    m_heading = a;
    m_cos = fcos(a);
    m_sin = fsin(a);
}

void Vterrain::setHeading(int a) {
    // Keeps 15 bits, so 32768 becomes 0 and -1 becomes 32767; the comparison then spares the sine
    // and cosine for an unchanged heading.
    a &= 0x7FFF;
    if (a != m_heading) setAngle(a);
}

// Forward is (sin, -cos) in x and z, as in move, so the z difference is taken as camera less
// target.
void Vterrain::lookAt(int x, int z) { setAngle(fatan2(wrappedDiff(x, m_wx), wrappedDiff(m_wz, z))); }

void Vterrain::move(int d) { setWxyz(m_wx + fmul(d, m_sin), m_wy, m_wz - fmul(d, m_cos)); }

int Vterrain::rotateX(int a, int b) { return fmul(a, m_cos) - fmul(b, m_sin); }

int Vterrain::rotateZ(int a, int b) { return fmul(b, m_cos) + fmul(a, m_sin); }

// Ground height under (x, z); without a map the ground lies at 0.
int Vterrain::groundHeight(int x, int z) { return m_ground ? m_ground->getHeight(x, z) : 0; }

void Vterrain::setWxhz(int x, int h, int z) { setWxyz(x, groundHeight(x, z) + h, z); }

void Vterrain::setHeight(int h) {
    // Without a map the camera stays where it is, unlike setWxhz, which then measures from 0.
    if (m_ground) setWxyz(m_wx, m_ground->getHeight(m_wx, m_wz) + h, m_wz);
}

void Vterrain::setAboveGround() {
    // 131072 is 4.0 in 17.15. The camera is only lifted to this height, not lowered to it.
    int least = groundHeight(m_wx, m_wz) + 131072;
    if (m_wy < least) setWxyz(m_wx, least, m_wz);
}

void Vterrain::setSkyGradient(int top, int bottom) {
    int rows = getHeight();
    m_sky = Array<int>(rows);
    // The blend runs ten rows past the horizon and the rows below it take the bottom colour. A
    // horizon of -10 or less leaves no blend at all.
    int n = std::min(rows, m_horizon + 10);
    int step = n > 0 ? 32768 / n : 0;
    for (int i = 0; i < rows; i++) {
        if (i >= n || top == bottom) {
            m_sky[i] = bottom;
            continue;
        }
        // f is the share of the bottom colour, below 32768. With n = 100 the step is 327, so row
        // 50 has f = 16350, and a channel going from 0 to 200 becomes 99.
        int f = i * step, rgb = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            int a = (top >> shift) & 255, b = (bottom >> shift) & 255;
            rgb |= (a + (((b - a) * f) >> 15)) << shift;
        }
        m_sky[i] = static_cast<int>(0xFF000000u | static_cast<uint32_t>(rgb));
    }
    // One entry for each column; drawTerrain cuts its right edge to this length.
    m_colTop = Array<short>(getWidth());
}

void Vterrain::setScreenCoords(ref<Vsprite> s) {
    int dx = wrappedDiff(s->m_wx, m_wx), dz = wrappedDiff(m_wz, s->m_wz);
    // D is the distance along the view direction and L, below, the offset to its right: the sums
    // of rotateZ and rotateX written out.
    int D = fmul(dz, m_cos) + fmul(dx, m_sin);
    // Nearer than about 8 map pixels (or the sprite's own nearest), behind the
    // camera or beyond 8176: hidden.
    if (static_cast<uint32_t>(D) - 0x40001u > 0xFF3FFFEu || D < s->m_nearest) {
        s->setExtent(0, 0, 0, 0);
        return;
    }
    // Needs 64 bits. At distance 16, D is 2^19 and k is 2^20, or 32.0: one map unit covers 32
    // pixels.
    int64_t k = (int64_t(1) << 39) / D;  // 512 / distance, 17.15
    int L = fmul(dx, m_cos) - fmul(dz, m_sin);
    int64_t rise = wrappedDiff(s->m_wy, m_wy);
    int x = static_cast<int>(int64_t(getWidth()) * 16384 + ((int64_t(L) * k) >> 15));
    // Screen rows grow downwards, so a sprite above the camera's height is moved up from the
    // horizon by subtracting.
    int y = static_cast<int>(int64_t(m_horizon) * 32768 - ((rise * k) >> 15));
    int scale = static_cast<int>((int64_t(s->m_scale) * k) >> 15);
    s->rescale(x, y, scale);
    // Half the distance less one, which drawSprite shifts down to whole units: distance 16 gives
    // depth 7.
    s->setZ((D >> 1) - 32768);
}

int Vterrain::cameraStamp() const {
    return wrappedSum({m_wx, m_wy, m_wz, m_heading, m_horizon, m_width, m_height});
}

void Vterrain::renderChangeDetect(int x, int y, int scale) {
    int stamp = cameraStamp();
    if (stamp == m_checksum) {
        for (ref<Vsprite> c = m_child; c; c = c->m_next) {
            int h = childStamp(c.get());
            if (h == c->m_checksum) continue;
            c->m_checksum = h;
            // Marks the old place before the projection moves the sprite, and the new one after
            // it; without the first call the old image would stay on the screen.
            c->redraw();
            setScreenCoords(c);
            c->redraw();
        }
        return;
    }
    m_checksum = stamp;
    m_dirty = true;
    rescale(x, y, scale);
    redraw(m_x0, m_y0, m_x1, m_y1);
    for (ref<Vsprite> c = m_child; c; c = c->m_next) {
        // Renewing the stamps here keeps the next call, with the camera at rest, from redrawing
        // these children again.
        c->m_checksum = childStamp(c.get());
        setScreenCoords(c);
    }
}

void Vterrain::renderTerrain() {
    if (!m_dirty || !hasOwnBuffer()) return;
    m_dirty = false;
    // The own buffer starts at the view's corner, so the rectangle is counted from 0, not from
    // m_x0 and m_y0.
    drawTerrain(m_pixels, m_ownStride, getHeight(), 0, 0, getWidth(), getHeight());
}

void Vterrain::draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) {
    if (!hasOwnBuffer()) {
        drawTerrain(frame, stride, rows, left, top, right, bottom);
    } else {
        // The whole view at once, over the column threads: a wipe's first
        // band renders it, the later ones copy.
        renderTerrain();
        copyFromOwnBuffer(frame, stride, left, top, right, bottom);
    }
    // Sprites go into the frame and not into the own buffer, so a moving sprite needs no new
    // rendering of the ground.
    drawSprites(frame, stride, rows, left, top, right, bottom);
}

void Vterrain::copyFromOwnBuffer(Array<int> frame, int stride, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; y++) {
        // Turns frame coordinates into buffer ones: with m_x0 = 40, column 50 is read from column
        // 10. Nothing is clipped here, so the rectangle must lie inside both the view and the
        // frame.
        const int* src = m_pixels.a + (y - m_y0) * m_ownStride + (left - m_x0);
        std::copy(src, src + (right - left), frame.a + y * stride + left);
    }
}

void Vterrain::drawTerrain(Array<int> frame, int stride, int, int left, int top, int right, int bottom) {
    // Also guards the division by stride below.
    if (stride <= 0) return;
    // Never outside the frame, the sky or the column tops.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min({right, stride, m_colTop.length});
    bottom = std::min({bottom, frame.length / stride, m_sky.length});
    if (left >= right || top >= bottom) return;

    GroundColumns c;
    c.frame = frame.a;
    c.stride = stride;
    c.middle = getWidth() >> 1;
    c.top = top;
    c.bottom = bottom;
    c.cx = m_wx;
    c.cy = m_wy;
    c.cz = m_wz;
    c.cs = m_cos;
    c.sn = m_sin;
    c.hz = m_horizon;
    c.colTop = m_colTop.a;
    c.sky = m_sky.a;
    c.ownBuffer = hasOwnBuffer();
    if (m_ground) {
        m_ground->m_cacheRow = -1;
        c.heights.read(*m_ground);
        c.flat.outside = m_ground->m_outsideHeight;
        // An index outside the colour table, such as -1, falls back to 0.
        c.waterIndex = m_waterIndex >= 0 && m_waterIndex < Vpolyn::MAX_COLORS ? m_waterIndex : 0;
        // The atlas is brought up to date before its texel and slot pointers are handed over.
        m_atlas.update(m_ground, m_texLib, c.waterIndex);
        c.pixelTextures = m_atlas.pixelSlots();
        c.atlas = m_atlas.texels();
        c.slots = m_atlas.slots();
        c.vectorPaint = m_vectorPaint && vectorPaintAvailable();
    }
    c.render(m_ground.get(), left, right, std::max(1, m_threads));
}

void Vterrain::drawSprites(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) {
    for (ref<Vsprite> s = m_child; s; s = s->m_next) {
        if (s->m_lib) drawSprite(s.get(), frame, stride, rows, left, top, right, bottom);
    }
}

// One child over the rectangle, then its shadow: the picture squashed to
// half height and sheared, half dark, just behind the child's depth.
void Vterrain::drawSprite(Vsprite* s, Array<int> frame, int stride, int rows, int left, int top, int right,
                          int bottom) {
    int el = s->m_x0, et = s->m_y0, er = s->m_x1, eb = s->m_y1;
    int scale = s->m_scaleNow, ox = s->m_left, oy = s->m_top, dep = s->m_z >> 15;
    // The shadow leans left by half the height, and the sprite's box includes that room. For rows
    // 100 to 140 sh is 20: the picture starts 20 columns into the box and the shadow fills rows
    // 120 to 139.
    int sh = s->m_shadow ? (eb - et) >> 1 : 0;
    int l = std::max(el + sh, left), tp = std::max(et, top);
    int r = std::min(er, right), b = std::min(eb, bottom);
    s->m_hidden = 0;
    if (tp < b && l < r) {
        s->m_hidden = s->m_lib->drawPicture(s->m_image, frame, stride, rows, l, tp, r, b, ox, oy, scale, dep,
                                            s->m_alpha);
    }
    if (tp >= b || sh == 0) return;
    int sl = std::max(el, left), st = eb - sh;
    if (sl >= r || std::max(st, top) >= b) return;
    // Reached only when part of the shadow is inside the clip, so a hidden shadow asks for no
    // picture.
    ref<Vpicture> p = s->m_lib->loadPicture(s->m_image);
    if (!p) return;
    p->drawShadow(frame, stride, rows, sl, std::max(st, top), r, b, ox - sh * 32768, st * 32768, scale, dep + 1, 128);
}
