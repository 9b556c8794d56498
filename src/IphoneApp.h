// The game thread's entry: creates the platform services and the game,
// hands the game to the host's view and runs it until it is stopped.
#pragma once

#include <atomic>

#include "Golf.h"
#include "Host.h"
#include "Vdisplay.h"

class IphoneApp {
public:
    IphoneApp(GameView* view, const StartSettings& settings) : m_view(view), m_settings(settings) {}

    // Game thread: returns when the game has been stopped. The data and
    // preferences folders and the sound output are the settings' meanwhile.
    void run();
    // Interface thread: asks the game to stop, also before it has started;
    // its loops unwind out of run.
    void stop();

    GameView* m_view = nullptr;

private:
    StartSettings m_settings;
    std::atomic<bool> m_stopping = false;
    std::atomic<Golf*> m_game = nullptr;
};

extern IphoneApp* g_app;
extern ref<Vdisplay> g_d;
extern ref<Golf> g_p;
