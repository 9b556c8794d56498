#include "DesktopStart.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "AppDelegate.h"

namespace DesktopStart {

namespace {

// Tries the window systems one by one: SDL would otherwise fall back to
// drivers that show nothing, and Wayland complains on standard error where
// it cannot be (no runtime folder). A driver the user names is taken as is.
bool openDisplay() {
    if (getenv("SDL_VIDEODRIVER")) return SDL_Init(SDL_INIT_VIDEO) == 0;
    for (const char* driver : {"x11", "wayland", "KMSDRM"}) {
        if (std::string(driver) == "wayland" && !getenv("XDG_RUNTIME_DIR")) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    }
    SDL_SetError("no window system answered");
    return false;
}

}  // namespace

std::string programFolder() {
    char* base = SDL_GetBasePath();
    std::string program = base ? base : "";
    SDL_free(base);
    return program;
}

int run(const HostOptions& options, const StartSettings& settings) {
    if (!openDisplay()) {
        fprintf(stderr, "golf: no display found (%s); run with --headless to play without a window\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        AppDelegate app(options, settings);
        if (app.applicationDidFinishLaunching()) {
            app.runEvents();
            app.applicationWillTerminate();
        } else {
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace DesktopStart
