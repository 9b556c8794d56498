#include "AppDelegate.h"

#include <cstdio>

#include "DemoPlayer.h"
#include "DesktopFolders.h"
#include "MatchOpponents.h"
#include "ExtraPrefs.h"
#include "Vdisplay.h"
#include "WindowFit.h"
#include "WindowIcon.h"

namespace {

// The demo of --demo, while the game runs.
std::unique_ptr<DemoPlayer> g_demo;
// Otherwise the computer players of a match.
std::unique_ptr<MatchOpponents> g_opponents;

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
    WindowPlan plan = planWindow();
    int scale = plan.scale;
    window = SDL_CreateWindow("Brambleton Golf", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, plan.width * scale,
                              plan.height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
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
    if (plan.fullscreen) m_myViewController->getView()->toggleFullScreen();
    m_app = std::make_unique<IphoneApp>(m_myViewController->getView(), m_settings);
    if (m_options.m_demo) {
        g_demo = std::make_unique<DemoPlayer>(*m_myViewController->getView(), m_options.m_skill, m_options.m_seed);
        g_demo->start();
    } else {
        g_opponents = std::make_unique<MatchOpponents>(*m_myViewController->getView());
        g_opponents->start();
    }
    m_gameThread = std::thread(&AppDelegate::runGame, this);
    // The window shows once the game has asked for its first frame.
    m_myViewController->getView()->waitRepaint();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    return true;
}

// The command line's full screen and scale, else those chosen in Settings;
// a window too large for the display is made to fit it, and a change to
// what the command line asked is told in one line.
AppDelegate::WindowPlan AppDelegate::planWindow() {
    ExtraPrefs stored;
    Vdisplay::m_prefsDir = m_settings.m_prefs;
    ref<Vdisplay> prefs = new Vdisplay();
    stored.load(*prefs);
    bool asked = m_options.m_scale != HostOptions::kStoredScale;
    WindowPlan plan = {m_options.m_width, m_options.m_height, asked ? m_options.m_scale : stored.m_scale,
                       m_options.m_fullscreen || stored.m_fullscreen};
    SDL_Rect usable = {0, 0, 0, 0}, display = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &display) != 0) display = {0, 0, 0, 0};
    bool autoScale = plan.scale == HostOptions::kAutoScale;
    std::string note;
    WindowFit::fit(plan.width, plan.height, plan.scale, usable.w, usable.h, note);
    if (!note.empty() && (asked || note.rfind("--size", 0) == 0)) fprintf(stderr, "golf: %s\n", note.c_str());
    if (plan.fullscreen && autoScale && display.w > 0) plan.scale = WindowFit::fullScreenScale(display.w, display.h);
    return plan;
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
        SDL_Point size;
        if (m_myViewController->getView()->applyWindowRequest(e, size)) {
            windowResized(size.x, size.y);
            continue;
        }
        if (g_demo && g_demo->takesEvent(e)) continue;
        if (g_opponents && g_opponents->takesEvent(e)) continue;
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
    if (g_opponents) g_opponents->stop();
    g_opponents.reset();
}
