/*
 * Links the game thread with the interface thread through m_paint and the viewport. A redraw
 * clears m_paint, calls requestPaint and waits until the frame is drawn, while waitRepaint waits
 * on the other side for the flag to be cleared. Touches go into the viewport's pointer fields and
 * arrive as Key::Touch, and pinches arrive as zoom keys.
 */
#include "TouchView.h"

#include <chrono>
#include <thread>

#include "GameCodes.h"
#include "Host.h"

namespace {

// A spread or pinch of two fingers counts when the squared distance
// between them changed by more than this between two moves.
const float kPinchStep = 1024;

}  // namespace

void TouchView::redrawAll() {
    // One copy of the atomic pointer, so that the test and the use see the same viewport.
    Viewport* vp = m_vp;
    if (!vp || vp->m_rotating) return;
    // Must come before requestPaint: HeadlessView sets the flag inside that call, and clearing it
    // afterwards would make waitPaint wait to its limit.
    m_paint = false;
    requestPaint(true);
    waitPaint();
}

void TouchView::redraw(int x0, int y0, int x1, int y1) {
    Viewport* vp = m_vp;
    if (!vp || vp->m_rotating) return;
    m_rect[0] = x0;
    m_rect[1] = y0;
    m_rect[2] = x1;
    m_rect[3] = y1;
    m_paint = false;
    requestPaint(false);
    waitPaint();
}

void TouchView::waitPaint() {
    Viewport* vp = m_vp;
    for (int i = 0; i < 100 && !m_paint && !(vp && vp->m_stopped); i++) Vclock::sleep(10);
}

void TouchView::waitRepaint() {
    for (int i = 0; i < 100 && m_paint; i++) {
        Viewport* vp = m_vp;
        if (vp && vp->m_stopped) return;
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

void TouchView::touchBegan(int x, int y) {
    m_dist = 0;
    Viewport* vp = m_vp;
    if (!vp) return;
    m_mx = x;
    m_my = y;
    vp->m_touchX = x;
    vp->m_touchY = y;
    vp->keyDownSys(Key::Touch);
}

void TouchView::touchMoved(int x, int y) {
    Viewport* vp = m_vp;
    if (!vp) return;
    vp->m_dragX += x - m_mx;
    vp->m_dragY += y - m_my;
    m_mx = x;
    m_my = y;
}

void TouchView::twoFingersMoved(int ax, int ay, int bx, int by) {
    if (!m_vp) return;
    float dx = static_cast<float>(ax - bx), dy = static_cast<float>(ay - by);
    // Squares are compared, so the step in pixels depends on the distance: from 100 to 105 gives
    // 11025 - 10000 = 1025 and zooms in, from 100 to 104 gives 816 and does nothing.
    float d = dy * dy + dx * dx;
    float delta = d - m_dist;
    m_dist = d;
    if (delta > kPinchStep) {
        keyPressed(Key::ZoomIn);
        keyReleased(Key::ZoomIn);
    } else if (delta < -kPinchStep) {
        keyPressed(Key::ZoomOut);
        keyReleased(Key::ZoomOut);
    }
}

void TouchView::touchEnded(int x, int y) {
    Viewport* vp = m_vp;
    if (!vp) return;
    vp->m_touchX = x;
    vp->m_touchY = y;
    vp->keyUpSys(Key::Touch);
}

TouchView::TouchView() {
    for (int k = 0; k < kKeyCodes; k++) m_keyMap[k] = static_cast<char>(k);
}

void TouchView::setKeyMap(const char* codes) {
    for (int k = 0; k < kKeyCodes; k++) m_keyMap[k] = codes[k];
}

char TouchView::keyboardCode(char k) const {
    // Without the cast a negative char would pass the comparison and index before the array.
    int code = static_cast<unsigned char>(k);
    return code < kKeyCodes ? m_keyMap[code].load() : k;
}

void TouchView::keyPressed(char k) {
    if (Viewport* vp = m_vp) vp->keyDownSys(k);
}

void TouchView::keyReleased(char k) {
    if (Viewport* vp = m_vp) vp->keyUpSys(k);
}

void TouchView::resize(int w, int h) {
    if (Viewport* vp = m_vp) vp->setWidthHeight(w, h);
}
