// The page's input on the browser's own thread: the mouse, fingers, keys
// and the wheel on the canvas, the window's size (a phone turned is a new
// size) and the page losing the keyboard, handed to the view.
#pragma once

#include <emscripten/html5.h>

#include <map>
#include <string>

#include "WebView.h"

class WebInput {
public:
    // fixedScreen: the screen keeps its size (a replayed script decides it).
    WebInput(WebView& view, bool fixedScreen) : m_view(view), m_fixedScreen(fixedScreen) {}

    // Listens from now on; the callbacks run on the browser's thread.
    void listen();
    // The game's key code for a key of the keyboard (the DOM's key name); 0 for none.
    static char keyCode(const char* key);
    // The screen's size in game pixels and the device pixels per game pixel
    // for the window as it is now.
    static void screenFor(int& w, int& h, int& scale);

private:
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onWheel(int type, const EmscriptenWheelEvent* e, void* self);
    static EM_BOOL onResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* e, void* self);
    // A position in CSS pixels of the canvas, in game pixels.
    int toScreen(long cssPixels) const;
    void releaseKeys();

    WebView& m_view;
    bool m_fixedScreen;
    bool m_mouseDown = false;
    // The code each held key gave when pressed, by the key's place (DOM code).
    std::map<std::string, char> m_heldKeys;
};
