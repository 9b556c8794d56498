// Brambleton Golf: options, then the desktop window or the headless host.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "AppDelegate.h"
#include "ComputerGolfer.h"
#include "DesktopFolders.h"
#include "HeadlessHost.h"
#include "HostOptions.h"
#include "IphoneApp.h"
#include "SilentSound.h"
#include "SoundLog.h"

namespace {

// With an error code the test does not throw: a path that is missing or cannot be examined counts
// as no folder.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// An installed game's share folder, else the build tree's data folder while
// developing, else "data" beside the program.
std::string dataFolder(const HostOptions& options) {
    // A folder the user names is not checked here or replaced by another; prepareFolders reports
    // it if it is missing.
    if (!options.m_data.empty()) return options.m_data;
    char* base = SDL_GetBasePath();
    std::string program = base ? base : "";
    SDL_free(base);
    std::string installed = DesktopFolders::installedData(program);
    if (!program.empty() && isFolder(installed)) return installed;
#ifdef GOLF_BUILD_DATA_DIR
    if (isFolder(GOLF_BUILD_DATA_DIR)) return GOLF_BUILD_DATA_DIR;
#endif
    // SDL's base path ends in a separator, so /opt/golf/ gives /opt/golf/data. With no base path
    // this is "data" in the working directory.
    return program + "data";
}

// The folder the user names, else the user's data folder for the game.
bool prefsFolder(const HostOptions& options, std::string& folder) {
    if (!options.m_prefs.empty()) {
        folder = options.m_prefs;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The outcome is judged by whether the folder is there now, so one that already existed is
        // fine.
        return isFolder(folder);
    }
    folder = DesktopFolders::gameFolder();
    if (folder.empty()) {
        fprintf(stderr, "golf: HOME is not set, so there is no folder for the preferences (use --prefs DIR)\n");
        return false;
    }
    return DesktopFolders::makeFolders(folder);
}

// Sets the two static folders the game works from, and must succeed before either host starts.
bool prepareFolders(const HostOptions& options) {
    InputStream::m_resourceDir = dataFolder(options);
    if (!isFolder(InputStream::m_resourceDir)) {
        fprintf(stderr, "golf: the data folder %s does not exist (use --data DIR)\n", InputStream::m_resourceDir.c_str());
        return false;
    }
    if (!prefsFolder(options, Vdisplay::m_prefsDir)) {
        // An empty name means prefsFolder has already printed its own message; otherwise the name
        // is kept on failure so that it can be shown here.
        if (!Vdisplay::m_prefsDir.empty()) {
            fprintf(stderr, "golf: cannot make the folder %s for the preferences (use --prefs DIR)\n",
                    Vdisplay::m_prefsDir.c_str());
        }
        return false;
    }
    return true;
}

// The computer golfer plays the holes; a card line per hole, then the total.
int autoplay(HeadlessHost& host, int holes) {
    ComputerGolfer golfer(host.view());
    size_t printed = 0;
    // The callback uses golfer and printed by reference, so both must outlive host.run() below.
    host.setPlayer([&]() {
        bool more = golfer.playTurn(holes);
        // Catches up on the cards finished since the last turn: with 3 printed and 5 in the list,
        // it prints those at indices 3 and 4.
        for (; printed < golfer.cards().size(); printed++) {
            printf("%s\n", ComputerGolfer::cardLine(golfer.cards()[printed]).c_str());
            // Flushed so that each card appears at once even when the output goes to a pipe or
            // file.
            fflush(stdout);
        }
        return more;
    });
    int status = host.run();
    printf("%s\n", ComputerGolfer::totalLine(golfer.cards()).c_str());
    // A golfer that gave up makes the status 1, whatever the host returned.
    if (!golfer.m_failure.empty()) {
        fprintf(stderr, "golf: the computer golfer gave up on %s\n", golfer.m_failure.c_str());
        return 1;
    }
    return status;
}

int runHeadless(const HostOptions& options) {
    HeadlessScript script;
    // Autoplay skips loading, so the script stays as constructed. A script that cannot be loaded
    // ends with status 2, a failed screenshot folder with 1.
    if (!options.m_autoplay && !script.load(options.m_script)) {
        fprintf(stderr, "%s\n", script.m_error.c_str());
        return 2;
    }
    std::string shots = options.m_shots.empty() ? "." : options.m_shots;
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    if (!isFolder(shots)) {
        fprintf(stderr, "golf: cannot make the screenshot folder %s\n", shots.c_str());
        return 1;
    }
    SoundLog sounds;
    SilentSound silence;
    // The cast gives both branches the common base type, which the conditional needs. The chosen
    // object is a local, so the static pointer is cleared again before this function returns.
    Vdisplay::m_player = options.m_autoplay ? static_cast<SoundPlayer*>(&silence) : &sounds;
    HeadlessHost host(script, options.m_width, options.m_height, shots);
    int status = options.m_autoplay ? autoplay(host, options.m_holes) : host.run();
    Vdisplay::m_player = nullptr;
    return status;
}

// Tries the window systems one by one: SDL would otherwise fall back to
// drivers that show nothing, and Wayland complains on standard error where
// it cannot be (no runtime folder). A driver the user names is taken as is.
bool openDisplay() {
    if (getenv("SDL_VIDEODRIVER")) return SDL_Init(SDL_INIT_VIDEO) == 0;
    for (const char* driver : {"x11", "wayland", "KMSDRM"}) {
        if (std::string(driver) == "wayland" && !getenv("XDG_RUNTIME_DIR")) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        // The first driver that starts wins, and SDL stays initialised for the caller.
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    }
    // Replaces the last driver's own error, since runDesktop prints SDL_GetError() for the whole
    // search.
    SDL_SetError("no window system answered");
    return false;
}

int runDesktop(const HostOptions& options) {
    if (!openDisplay()) {
        fprintf(stderr, "golf: no display found (%s); run with --headless to play without a window\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        // The inner block destroys app before SDL_Quit, so its destructor still runs with SDL up.
        AppDelegate app(options);
        if (app.applicationDidFinishLaunching()) {
            app.runEvents();
            // Called only after a successful launch, once the event loop has returned.
            app.applicationWillTerminate();
        } else {
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace

// Status 2 means a bad command line and 1 a folder that could not be used; otherwise the chosen
// host decides. Help and version are answered before the folders are touched, so they work without
// any data.
int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        fprintf(stderr, "golf: %s (try --help)\n", error.c_str());
        return 2;
    }
    if (options.m_help) {
        printf("%s", HostOptions::usage());
        return 0;
    }
    if (options.m_version) {
        printf("Brambleton Golf %s\n", GOLF_VERSION);
        return 0;
    }
    if (!prepareFolders(options)) return 1;
    if (options.m_course > 0) {
        // Options count from 1 and the game from 0: course 2, hole 5 is stored as 1 and 4. A
        // course without a hole starts at hole 0, and a hole without a course has no effect here.
        IphoneApp::m_startCourse = options.m_course - 1;
        IphoneApp::m_startHole = options.m_hole > 0 ? options.m_hole - 1 : 0;
    }
    return options.m_headless ? runHeadless(options) : runDesktop(options);
}
