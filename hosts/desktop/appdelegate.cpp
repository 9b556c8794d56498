#include "AppDelegate.h"

#include <cstdio>

#include "DemoPlayer.h"
#include "DesktopFolders.h"
#include "WindowIcon.h"

namespace {

// The demo of --demo, while the game runs.
std::unique_ptr<DemoPlayer> g_demo;

// F12's folder: the one named on the command line, else the user's
// pictures folder, else the user's data folder for the game.
std::string screenshotFolder(const HostOptions& options, const StartSettings& settings) {
    if (!options.m_shots.empty()) return options.m_shots;
    std::string pictures = DesktopFolders::picturesFolder();
    return pictures.empty() ? settings.m_prefs : pictures;
}

}  // namespace

AppDelegate::~AppDelegate() {
    applicationWillTerminate();
    m_myViewController.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (window) SDL_DestroyWindow(window);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Touch screens give finger events only, the mouse gives mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int scale = m_options.m_scale;
    window = SDL_CreateWindow("Brambleton Golf", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              m_options.m_width * scale, m_options.m_height * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    // Frames shown at the display's refresh: no tearing.
    if (window) m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) {
        fprintf(stderr, "golf: cannot open a window (%s); run with --headless to play without one\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, scale, scale);
    WindowIcon::set(window, m_settings.m_data + "/icon.png");
    // Controllers plugged in now or later announce themselves as events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "golf: no game controllers (%s)\n", SDL_GetError());
    }
    if (m_sound.open()) m_settings.m_sounds = &m_sound;
    m_myViewController = std::make_unique<MyViewController>();
    m_myViewController->loadView(window, m_renderer, scale, screenshotFolder(m_options, m_settings));
    if (m_options.m_fullscreen) m_myViewController->getView()->toggleFullScreen();
    m_app = std::make_unique<IphoneApp>(m_myViewController->getView(), m_settings);
    if (m_options.m_demo) {
        g_demo = std::make_unique<DemoPlayer>(*m_myViewController->getView());
        g_demo->start();
    }
    m_gameThread = std::thread(&AppDelegate::runGame, this);
    // The window shows once the game has asked for its first frame.
    m_myViewController->getView()->waitRepaint();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    return true;
}

// Game thread. When the game ends by itself, the window closes too.
void AppDelegate::runGame() {
    m_app->run();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void AppDelegate::runEvents() {
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            windowResized(e.window.data1, e.window.data2);
            continue;
        }
        if (g_demo && g_demo->takesEvent(e)) continue;
        m_myViewController->getView()->handleEvent(e);
    }
}

// A new screen size turns the game, as from 480 x 320 to 320 x 480: the
// game's screen takes the new size and is drawn again. A few window pixels
// more or less that keep the screen size only need the frame shown again.
void AppDelegate::windowResized(int w, int h) {
    MyView* view = m_myViewController->getView();
    if (!view->changesScreen(w, h)) {
        view->present();
        return;
    }
    m_myViewController->willRotate();
    m_myViewController->didRotate(w, h);
}

void AppDelegate::applicationWillTerminate() {
    if (!m_app) return;
    m_app->stop();
    if (m_gameThread.joinable()) m_gameThread.join();
    m_app.reset();
    if (g_demo) g_demo->stop();
    g_demo.reset();
}
