// The root of a scene: owns the frame buffer (pixels 0xDDRRGGBB, DD a depth
// byte, 0 nearest), records changed rectangles, renders and presents them,
// paces frames and receives keys and touches from the host.
#pragma once

#include <atomic>

#include "Vsprite.h"

class Vdisplay;
class Vpresenter;

class Viewport : public Vsprite {
public:
    Viewport();
    ~Viewport() override;

    void draw(Array<int> frame, int stride, int rows, int x0, int y0, int x1, int y1) override;
    void redraw(int x0, int y0, int x1, int y1) override;
    using Vsprite::redraw;
    void render() override;
    void setWidthHeight(int w, int h) override;

    virtual void destroy();
    virtual void init(ref<Vdisplay> d);
    virtual bool isRunning() { return !m_stopped; }
    virtual bool keyDown(char k);
    virtual void keyDownSys(char k);
    virtual char keyGet();
    virtual bool keyPress(char taken, char wanted);
    virtual bool keyWaiting() { return m_keyHead != m_keyTail; }
    virtual void keyUpSys(char k);
    virtual void run() {}
    virtual bool visible(ref<Vsprite> s);
    virtual void waitMs(int ms);
    virtual void wipeLeftToRight();
    virtual void wipeTopToBottom();
    void wipeRect(int x0, int y0, int x1, int y1);

    ref<Vdisplay> m_display;
    // Fields the host's interface thread writes or reads are atomic.
    std::atomic<int> m_keyDown[2] = {};
    std::atomic<char> m_keyQueue[10] = {};
    // Where each queued Touch was, handed back with it by keyGet: a finger
    // that comes or goes before the game takes a tap cannot move that tap.
    std::atomic<int> m_keyQueueX[10] = {};
    std::atomic<int> m_keyQueueY[10] = {};
    std::atomic<int> m_keyHead = 0;
    std::atomic<int> m_keyTail = 0;
    std::atomic<int> m_touchX = 0;
    std::atomic<int> m_touchY = 0;
    std::atomic<int> m_dragX = 0;
    std::atomic<int> m_dragY = 0;
    std::atomic<bool> m_rotating = false;
    Array<int> m_pixels;
    std::atomic<bool> m_stopped = false;
    int m_frameTime = 0;
    int m_frameMs = 0;
    Array<int> m_rects;
    int m_rectsUsed = 0;

    // Where finished frames go; set by the host. None: frames are not shown.
    Vpresenter* m_presenter = nullptr;

private:
    bool contains(int e, int x0, int y0, int x1, int y1) const;
    void removeRect(int e);
    void wipeBands(bool vertical);
};
