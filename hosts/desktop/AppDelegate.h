// The desktop application: the window, the view, the game thread and the
// event loop of the interface thread (the main thread).
#pragma once

#include <SDL.h>

#include <memory>
#include <thread>

#include "HostOptions.h"
#include "IphoneApp.h"
#include "MixerSound.h"
#include "MyViewController.h"

class AppDelegate {
public:
    AppDelegate(const HostOptions& options, const StartSettings& settings)
        : m_options(options), m_settings(settings) {}
    ~AppDelegate();

    // Builds the window and view and starts the game; false (with a message
    // on standard error) when the window cannot be made. SDL video is up.
    bool applicationDidFinishLaunching();
    // Runs the interface thread's event loop until the window is closed.
    void runEvents();
    // Stops the game and waits for its thread to end.
    void applicationWillTerminate();

private:
    // The window to open: the game's screen in game pixels, the scale, and
    // whether it starts full screen.
    struct WindowPlan {
        int width;
        int height;
        int scale;
        bool fullscreen;
    };
    WindowPlan planWindow();
    void runGame();
    void windowResized(int w, int h);

    HostOptions m_options;
    StartSettings m_settings;
    SDL_Window* window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<MyViewController> m_myViewController;
    std::unique_ptr<IphoneApp> m_app;
    std::thread m_gameThread;
    MixerSound m_sound;
};
