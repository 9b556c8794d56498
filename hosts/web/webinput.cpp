/*
 * Turns browser events on the canvas and window into the view's touches, key presses and screen
 * sizes. One registration call hooks up static callbacks, which get the object back through their
 * user pointer, so it must outlive the listeners. Positions go from CSS pixels through device
 * pixels to game pixels. The held keys and the mouse button are remembered between events, so that
 * each press passed on can be matched by one release, even when the page loses focus in between.
 */
#include "WebInput.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cmath>

#include "DomKeys.h"
#include "GameCodes.h"
#include "KeyNames.h"
#include "WindowFit.h"

namespace {

const char* const kCanvas = "#canvas";
// The callbacks run on the browser's main thread even when the game registers them from a thread
// of its own.
const pthread_t kPage = EM_CALLBACK_THREAD_CONTEXT_MAIN_BROWSER_THREAD;

}  // namespace

void WebInput::listen() {
    emscripten_set_mousedown_callback_on_thread(kCanvas, this, true, onMouse, kPage);
    // Move and release are heard on the whole window, so a drag that leaves the canvas still goes
    // on and ends.
    emscripten_set_mousemove_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse, kPage);
    emscripten_set_mouseup_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse, kPage);
    emscripten_set_touchstart_callback_on_thread(kCanvas, this, true, onTouch, kPage);
    emscripten_set_touchmove_callback_on_thread(kCanvas, this, true, onTouch, kPage);
    emscripten_set_touchend_callback_on_thread(kCanvas, this, true, onTouch, kPage);
    emscripten_set_touchcancel_callback_on_thread(kCanvas, this, true, onTouch, kPage);
    emscripten_set_keydown_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey, kPage);
    emscripten_set_keyup_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey, kPage);
    emscripten_set_wheel_callback_on_thread(kCanvas, this, true, onWheel, kPage);
    emscripten_set_resize_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onResize, kPage);
    emscripten_set_blur_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur, kPage);
}

// The short side keeps at least the game's smallest screen; what is left
// over (less than a game pixel) stays black.
void WebInput::screenFor(int& w, int& h, int& scale) {
    double ratio = emscripten_get_device_pixel_ratio();
    // The window object exists only on the browser's main thread, so the size is asked for there.
    double cssW = MAIN_THREAD_EM_ASM_DOUBLE({ return window.innerWidth; });
    double cssH = MAIN_THREAD_EM_ASM_DOUBLE({ return window.innerHeight; });
    int deviceW = std::max(1, static_cast<int>(std::floor(cssW * ratio)));
    int deviceH = std::max(1, static_cast<int>(std::floor(cssH * ratio)));
    scale = WindowFit::pageScale(deviceW, deviceH);
    // Whole game pixels only: 1000 device pixels at scale 3 give 333, with one left over. The
    // lower bound of 1 keeps a collapsed window from giving an empty screen.
    w = std::max(1, deviceW / scale);
    h = std::max(1, deviceH / scale);
}

int WebInput::toScreen(long cssPixels) const {
    // With a device pixel ratio of 2 and a scale of 3, CSS pixel 100 is device pixel 200 and game
    // pixel 66.
    return static_cast<int>(std::floor(cssPixels * emscripten_get_device_pixel_ratio() / m_view.scale()));
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    WebInput& in = *static_cast<WebInput*>(self);
    int x = in.toScreen(e->targetX), y = in.toScreen(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return false;
            in.m_mouseDown = true;
            in.m_view.touchBegan(x, y);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!in.m_mouseDown) return false;
            in.m_view.touchMoved(x, y);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!in.m_mouseDown || e->button != 0) return false;
            in.m_mouseDown = false;
            in.m_view.touchEnded(x, y);
            return true;
        default: return false;
    }
}

// Only the fingers that changed are told; a cancelled touch ends as lifted.
EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    WebInput& in = *static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; i++) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        int x = in.toScreen(t.targetX), y = in.toScreen(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            in.m_view.fingerDown(t.identifier, x, y);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            in.m_view.fingerMoved(t.identifier, x, y);
        } else {
            in.m_view.fingerUp(t.identifier, x, y);
        }
    }
    // Handled here: the page neither scrolls nor zooms, nor makes a click of it.
    return true;
}

char WebInput::keyCode(const char* key) { return KeyNames::gameKey(DomKeys::keyName(key)); }

// A held key is one press: repeats of the keyboard are not new keys. Keys
// that are not the game's (F5, a shortcut with Control) stay the browser's.
EM_BOOL WebInput::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    WebInput& in = *static_cast<WebInput*>(self);
    // The release is looked up by the key's place, since the character may have changed: Shift+8
    // pressed as * comes up as 8 if Shift is let go first. It is handled before the modifier test,
    // so a key still comes up while Control is down.
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        auto held = in.m_heldKeys.find(e->code);
        if (held == in.m_heldKeys.end()) return false;
        in.m_view.keyReleased(held->second);
        in.m_heldKeys.erase(held);
        return true;
    }
    if (e->ctrlKey || e->altKey || e->metaKey) return false;
    char k = in.m_view.keyboardCode(keyCode(e->key));
    if (k == Key::None) return false;
    // Repeats are still claimed as handled, so the browser does not act on a game key that is held
    // down.
    if (e->repeat || in.m_heldKeys.count(e->code)) return true;
    in.m_heldKeys[e->code] = k;
    in.m_view.keyPressed(k);
    return true;
}

EM_BOOL WebInput::onWheel(int, const EmscriptenWheelEvent* e, void* self) {
    WebInput& in = *static_cast<WebInput*>(self);
    if (e->deltaY == 0) return false;
    // A wheel has no release, so each event is a whole key stroke. Only the sign of the movement
    // counts: -3 and -120 both zoom in once.
    char k = e->deltaY < 0 ? Key::ZoomIn : Key::ZoomOut;
    in.m_view.keyPressed(k);
    in.m_view.keyReleased(k);
    return true;
}

// A new window size, or the phone turned: the game's rotation.
EM_BOOL WebInput::onResize(int, const EmscriptenUiEvent*, void* self) {
    WebInput& in = *static_cast<WebInput*>(self);
    int w = 0, h = 0, scale = 1;
    screenFor(w, h, scale);
    if (in.m_fixedScreen) {
        // A replay keeps its width and height and takes only the new scale.
        in.m_view.setScreen(in.m_view.boundsWidth(), in.m_view.boundsHeight(), scale);
    } else {
        in.m_view.setScreen(w, h, scale);
    }
    return false;
}

// Keys and the button still held when the page loses the keyboard would
// never come up.
EM_BOOL WebInput::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->releaseKeys();
    return false;
}

void WebInput::releaseKeys() {
    for (const auto& [code, k] : m_heldKeys) m_view.keyReleased(k);
    // With the map emptied, a keyup that arrives later finds nothing and is not released twice.
    m_heldKeys.clear();
    if (m_mouseDown) {
        m_mouseDown = false;
        // Losing focus brings no position, so the touch ends where the view last had it.
        m_view.touchEnded(m_view.lastX(), m_view.lastY());
    }
}
