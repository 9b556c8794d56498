// What the desktop view and the headless view share: the frame handshake
// with the game thread and the turning of touches into keys and pointer
// fields of the viewport. Positions are screen pixels of the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>

#include "Host.h"
#include "Viewport.h"

class TouchView : public GameView {
public:
    TouchView();

    // Game thread: ask the interface thread to show the recorded rectangles
    // (or one rectangle) and wait until it has, at most about a second.
    void redrawAll() override;
    void redraw(int x0, int y0, int x1, int y1) override;

    void setViewport(Viewport* vp) override { m_vp = vp; }
    void setKeyMap(const char* codes) override;
    // Interface thread: the code a keyboard key that gives k by itself gives now.
    char keyboardCode(char k) const;
    Viewport* getViewport() const { return m_vp; }
    bool getPaint() const { return m_paint; }
    // Interface thread: where the last single finger (or the mouse) was.
    int lastX() const { return m_mx; }
    int lastY() const { return m_my; }

    // Interface thread: touches of one finger, and a move of two fingers.
    void touchBegan(int x, int y);
    void touchMoved(int x, int y);
    void twoFingersMoved(int ax, int ay, int bx, int by);
    void touchEnded(int x, int y);
    // Interface thread: fingers of a touch screen by their ids; one finger
    // touches, two move as a pinch or a spread.
    void fingerDown(int64_t id, int x, int y);
    void fingerMoved(int64_t id, int x, int y);
    void fingerUp(int64_t id, int x, int y);
    // Interface thread: a key of the keyboard (or a gesture) pressed and released.
    void keyPressed(char k);
    void keyReleased(char k);
    // Interface thread: the screen has a new size; the game applies it.
    void resize(int w, int h);
    // Interface thread: wait until the game asks for a frame, at most about 1.7 s.
    void waitRepaint();

protected:
    // Hands the request to the interface thread; it sets m_paint when drawn.
    virtual void requestPaint(bool all) = 0;
    // Game thread: wait for m_paint, at most about a second.
    void waitPaint();

    float m_dist = 0;  // squared distance of two fingers at their last move
    int m_mx = 0;      // last position of a single finger
    int m_my = 0;
    std::map<int64_t, std::pair<int, int>> m_fingers;  // interface thread
    std::atomic<bool> m_paint = true;
    int m_rect[4] = {};  // x0, y0, x1, y1 of a single-rectangle request
    std::atomic<Viewport*> m_vp = nullptr;
    // The code of each keyboard key by the code it gives by itself; written
    // by the game thread, read by the interface thread.
    std::atomic<char> m_keyMap[kKeyCodes];
};
