/*
 * Sprites are drawn into a pixel buffer and the changed areas handed to a presenter, with input
 * queueing and frame pacing alongside. redraw collects changed areas as merged rectangles in
 * m_rects, or passes them to the parent; render draws sprites into each one, then empties the
 * list. The wipes share that list but repaint the whole buffer in bands, pausing through waitMs.
 * Key presses travel through a ring of atomics from keyDownSys to keyGet, while a separate bit set
 * records which keys are held.
 */
#include "Viewport.h"

#include <algorithm>

#include "GameCodes.h"
#include "Host.h"
#include "Vdisplay.h"

namespace {

const int kMaxRects = 16;
// One slot stays empty to tell a full ring from an empty one, so at most nine presses wait.
const int kQueueSize = 10;
const int kSleepSlice = 50;  // milliseconds
// The held-key bits of the codes up to the last arrow.
const int kArrowBits = (1 << (Key::Down + 1)) - 1;

// The clock as the frame pacing keeps it: milliseconds, low 32 bits.
int clock32() { return static_cast<int>(static_cast<uint32_t>(Vclock::now())); }

// Unsigned subtraction survives the wrap of the 32-bit clock: from -16 to 16 gives 32.
int elapsed(int now, int then) { return static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then)); }

}  // namespace

// Four ints for each of the kMaxRects rectangles: left, top, right, bottom.
Viewport::Viewport() : m_rects(64) {}

// Defined here, where the display's type is complete.
Viewport::~Viewport() {}

void Viewport::init(ref<Vdisplay> d) {
    m_display = d;
    m_frameTime = clock32();
}

void Viewport::destroy() { m_pixels = Array<int>(); }

void Viewport::setWidthHeight(int w, int h) {
    if (w == m_width && h == m_height) return;
    destroy();
    m_pixels = allocInt(w * h);
    m_width = w;
    m_height = h;
    setExtent(0, 0, w, h);
    // Rectangles pending for the old size could reach outside the new buffer.
    m_rectsUsed = 0;
    redraw(0, 0, w, h);
}

bool Viewport::visible(ref<Vsprite> s) {
    return s->m_x0 < s->m_x1 && s->m_x1 > m_x0 && s->m_x0 < m_x1 && s->m_y1 > m_y0 && s->m_y0 < m_y1;
}

bool Viewport::contains(int e, int x0, int y0, int x1, int y1) const {
    return m_rects[e] <= x0 && x1 <= m_rects[e + 2] && m_rects[e + 1] <= y0 && y1 <= m_rects[e + 3];
}

void Viewport::removeRect(int e) {
    for (int i = e; i + 4 < m_rectsUsed; i++) m_rects[i] = m_rects[i + 4];
    m_rectsUsed -= 4;
}

void Viewport::redraw(int x0, int y0, int x1, int y1) {
    if (m_parent) {
        m_parent->redraw(x0, y0, x1, y1);
        return;
    }
    // Clipping comes before merging, so stored rectangles stay within the extent.
    x0 = std::max(x0, m_x0);
    y0 = std::max(y0, m_y0);
    x1 = std::min(x1, m_x1);
    y1 = std::min(y1, m_y1);
    if (x0 >= x1 || y0 >= y1) return;
    // Merge with every overlapping rectangle until none overlaps. Rectangles
    // that share a horizontal edge merge; those that share a vertical edge do not.
    for (int e = 0; e < m_rectsUsed;) {
        int ix0 = std::max(x0, m_rects[e]), ix1 = std::min(x1, m_rects[e + 2]);
        int iy0 = std::max(y0, m_rects[e + 1]), iy1 = std::min(y1, m_rects[e + 3]);
        if (ix0 < ix1 && iy0 <= iy1) {
            if (contains(e, x0, y0, x1, y1)) return;
            x0 = std::min(x0, m_rects[e]);
            y0 = std::min(y0, m_rects[e + 1]);
            x1 = std::max(x1, m_rects[e + 2]);
            y1 = std::max(y1, m_rects[e + 3]);
            removeRect(e);
            // The grown rectangle may now meet one already passed. With (0,0,10,10) and
            // (5,20,30,30) pending, adding (20,5,25,25) misses the first, grows to (5,5,30,30)
            // with the second, and then overlaps the first.
            e = 0;
            continue;
        }
        e += 4;
    }
    if (m_rectsUsed >= 4 * kMaxRects) {
        // Full: the new rectangle joins the first, so nothing goes undrawn.
        int ux0 = std::min(x0, m_rects[0]), uy0 = std::min(y0, m_rects[1]);
        int ux1 = std::max(x1, m_rects[2]), uy1 = std::max(y1, m_rects[3]);
        // Removing it first frees a slot, so the nested call cannot find the list full again.
        removeRect(0);
        redraw(ux0, uy0, ux1, uy1);
        return;
    }
    m_rects[m_rectsUsed] = x0;
    m_rects[m_rectsUsed + 1] = y0;
    m_rects[m_rectsUsed + 2] = x1;
    m_rects[m_rectsUsed + 3] = y1;
    m_rectsUsed += 4;
}

void Viewport::render() {
    if (!isRunning()) return;
    renderChangeDetect(0, 0, 32768);
    for (int e = 0; e < m_rectsUsed; e += 4) {
        int x0 = m_rects[e], y0 = m_rects[e + 1], x1 = m_rects[e + 2], y1 = m_rects[e + 3];
        if (x0 >= x1 || y0 >= y1) continue;
        Vsprite::draw(m_pixels, m_width, m_height, x0, y0, x1, y1);
        if (!m_display && m_parent) m_parent->redraw(x0 + m_x0, y0 + m_y0, x1 + m_x0, y1 + m_y0);
    }
    if (m_display && m_rectsUsed > 0 && !m_stopped && m_presenter) m_presenter->redrawAll();
    m_rectsUsed = 0;
}

void Viewport::draw(Array<int> frame, int stride, int, int x0, int y0, int x1, int y1) {
    int w = getWidth();
    for (int y = y0; y < y1; y++) {
        // The rectangle is in frame coordinates, the source starts at this viewport's corner: with
        // m_x0 at 40, x0 of 50 reads column 10. Nothing is clipped here, so the caller must keep
        // the rectangle inside both.
        const int* src = m_pixels.a + (y - m_y0) * w + (x0 - m_x0);
        std::copy(src, src + (x1 - x0), frame.a + y * stride + x0);
    }
}

void Viewport::waitMs(int ms) {
    if (!isRunning()) return;
    int now = clock32();
    // Time already spent since the last call counts: for 50 ms with 20 gone, 30 remain. After 80
    // ms there is no sleep, and the lateness is not carried over.
    int wait = ms - elapsed(now, m_frameTime);
    if (wait > 0) {
        // In slices, so that a stopped game leaves a long wait at once.
        for (int left = wait; left > 0 && isRunning(); left -= kSleepSlice) {
            Vclock::sleep(left < kSleepSlice ? left : kSleepSlice);
        }
        now = clock32();
    }
    m_frameMs = elapsed(now, m_frameTime);
    m_frameTime = now;
}

// Key codes 0..'9' are recorded in the held-key bit set; others only queue.
static bool heldCode(char k) { return k >= 0 && k <= '9'; }

void Viewport::keyDownSys(char k) {
    // Set before either early return, so a press that is not queued still counts as held. '9' is
    // 57: word 1, bit 25.
    if (heldCode(k)) m_keyDown[k >> 5].fetch_or(1 << (k & 31));
    // A touch while an arrow is held is part of that press, not a new key.
    if (k == Key::Touch && (m_keyDown[0].load() & kArrowBits) != 0) return;
    int tail = m_keyTail.load();
    int next = tail == kQueueSize - 1 ? 0 : tail + 1;
    if (next == m_keyHead.load()) return;
    m_keyQueue[tail].store(k);
    m_keyQueueX[tail].store(m_touchX.load());
    m_keyQueueY[tail].store(m_touchY.load());
    // The tail moves last, so the reader never sees a slot before it is filled. Tail is read and
    // stored separately, which relies on one writer at a time.
    m_keyTail.store(next);
}

void Viewport::keyUpSys(char k) {
    if (heldCode(k)) m_keyDown[k >> 5].fetch_and(~(1 << (k & 31)));
}

char Viewport::keyGet() {
    int head = m_keyHead.load();
    if (head == m_keyTail.load()) return Key::None;
    char k = m_keyQueue[head].load();
    if (k == Key::Touch) {
        m_touchX = m_keyQueueX[head].load();
        m_touchY = m_keyQueueY[head].load();
    }
    // Released only after the slot has been read, or a new press could overwrite it.
    m_keyHead.store(head == kQueueSize - 1 ? 0 : head + 1);
    return k;
}

bool Viewport::keyDown(char k) {
    if (!heldCode(k)) return false;
    return (m_keyDown[k >> 5].load() >> (k & 31)) & 1;
}

bool Viewport::keyPress(char taken, char wanted) { return taken == wanted || keyDown(wanted); }

void Viewport::wipeRect(int x0, int y0, int x1, int y1) {
    // The last band can overshoot: at width 176 it runs from 160 to 180 and is cut to 176.
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    Vsprite::draw(m_pixels, m_width, m_height, x0, y0, x1, y1);
    if (!m_stopped && m_presenter) m_presenter->redraw(x0, y0, x1, y1);
    waitMs(10);
}

void Viewport::wipeBands(bool vertical) {
    renderChangeDetect(0, 0, 32768);
    if (m_rectsUsed == 0) return;
    int end = vertical ? m_width : m_height;
    for (int p = 0; p < end; p += 20) {
        if (!isRunning() || m_rotating) break;
        if (vertical) {
            wipeRect(p, 0, p + 20, m_height);
        } else {
            wipeRect(0, p, m_width, p + 20);
        }
    }
    // An interrupted wipe keeps its rectangles, so a later render still draws those areas.
    if (isRunning() && !m_rotating) m_rectsUsed = 0;
}

void Viewport::wipeTopToBottom() { wipeBands(false); }

void Viewport::wipeLeftToRight() { wipeBands(true); }
