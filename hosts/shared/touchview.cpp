/*
 * Passes frames and input between the game thread and the interface thread. For a frame, the game
 * thread clears m_paint, calls requestPaint() and waits until the flag is set again; waitRepaint()
 * waits on the same flag the other way round. Input goes to the viewport as key codes and touch or
 * drag fields, with fingers reduced to a single touch or a zoom key. Without a viewport, redraws
 * and input do nothing.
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

// Left squared, so the same step counts for more when the fingers are far apart: 100 to 110 pixels
// changes it by 2100, 20 to 30 only by 500.
float squaredDistance(int ax, int ay, int bx, int by) {
    float dx = static_cast<float>(ax - bx), dy = static_cast<float>(ay - by);
    return dy * dy + dx * dx;
}

}  // namespace

void TouchView::redrawAll() {
    Viewport* vp = m_vp;
    if (!vp || vp->m_rotating) return;
    // Cleared before the request, because clearing it afterwards could wipe out an answer already
    // given and leave waitPaint() to run its full time.
    m_paint = false;
    requestPaint(true);
    waitPaint();
}

void TouchView::redraw(int x0, int y0, int x1, int y1) {
    Viewport* vp = m_vp;
    if (!vp || vp->m_rotating) return;
    // Stored before m_paint is cleared, so a thread that sees the flag false also sees these
    // corners.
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
    // Gives up after 100 sleeps, so a frame that is never drawn cannot hold the game for good; a
    // stopped viewport ends the wait early.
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
    // The position is set before the key goes down, so whatever handles Key::Touch finds the new
    // place.
    vp->m_touchX = x;
    vp->m_touchY = y;
    vp->keyDownSys(Key::Touch);
}

void TouchView::touchMoved(int x, int y) {
    Viewport* vp = m_vp;
    if (!vp) return;
    // Adds only the step since the last position: from 100 to 107 adds 7. The last position must
    // then follow, or the next move would count those 7 again.
    vp->m_dragX += x - m_mx;
    vp->m_dragY += y - m_my;
    m_mx = x;
    m_my = y;
}

void TouchView::twoFingersMoved(int ax, int ay, int bx, int by) {
    if (!m_vp) return;
    float d = squaredDistance(ax, ay, bx, by);
    float delta = d - m_dist;
    // Replaced even when the change is too small to count, so each move is measured against the
    // one before it.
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

// A second finger: a pinch or spread measures from where both are now, so
// that its first move already counts the right way.
void TouchView::fingerDown(int64_t id, int x, int y) {
    m_fingers[id] = {x, y};
    touchBegan(x, y);
    if (m_fingers.size() != 2) return;
    auto a = m_fingers.begin()->second, b = m_fingers.rbegin()->second;
    m_dist = squaredDistance(a.first, a.second, b.first, b.second);
}

void TouchView::fingerMoved(int64_t id, int x, int y) {
    m_fingers[id] = {x, y};
    // One finger drags, and so do three or more; only exactly two can zoom.
    if (m_fingers.size() != 2) {
        touchMoved(x, y);
        return;
    }
    auto a = m_fingers.begin()->second, b = m_fingers.rbegin()->second;
    twoFingersMoved(a.first, a.second, b.first, b.second);
}

// The finger left on the screen drags on from where it is.
void TouchView::fingerUp(int64_t id, int x, int y) {
    m_fingers.erase(id);
    touchEnded(x, y);
    // Without the new start position, the next touchMoved() would measure from an older place and
    // add a jump to the drag.
    if (m_fingers.size() != 1) return;
    m_mx = m_fingers.begin()->second.first;
    m_my = m_fingers.begin()->second.second;
}

TouchView::TouchView() {
    // Until setKeyMap() is called each key gives its own code.
    for (int k = 0; k < kKeyCodes; k++) m_keyMap[k] = static_cast<char>(k);
}

void TouchView::setKeyMap(const char* codes) {
    for (int k = 0; k < kKeyCodes; k++) m_keyMap[k] = codes[k];
}

char TouchView::keyboardCode(char k) const {
    // Where char is signed, a code above 127 would be negative and index before the array; codes
    // past the map come back unchanged.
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
