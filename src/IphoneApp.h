// The game thread's entry: creates the platform services and the game,
// hands the game to the host's view and runs it until it is stopped.
#pragma once

#include <atomic>

#include "Golf.h"
#include "Vdisplay.h"
#include "Viewport.h"

// The host's view as the game thread sees it: it presents frames and tells
// the size of the screen in game pixels.
class IphoneView : public Vpresenter {
public:
    virtual int boundsWidth() = 0;
    virtual int boundsHeight() = 0;
    // From now on the view presents vp's frames and feeds it touches and keys.
    virtual void setViewport(Viewport* vp) = 0;
};

class IphoneApp {
public:
    explicit IphoneApp(IphoneView* view) : m_view(view) {}

    // Game thread: returns when the game has been stopped.
    void run();
    // Interface thread: asks the game to stop, also before it has started;
    // its loops unwind out of run.
    void stop();

    IphoneView* m_view = nullptr;

    // Course (0..2) and hole (0..17) to start at once; a course of -1 starts
    // with the title screen. Set by the command line before the game starts.
    static int m_startCourse;
    static int m_startHole;

private:
    std::atomic<bool> m_stopping = false;
    std::atomic<Golf*> m_game = nullptr;
};

extern IphoneApp* g_app;
extern ref<Vdisplay> g_d;
extern ref<Golf> g_p;
