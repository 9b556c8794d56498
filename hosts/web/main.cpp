// Brambleton Golf in a web browser: the page hands over its options (only a
// test's replay has any), the data folder the page preloaded and the
// preferences folder kept in the browser's IndexedDB; the game then runs on
// this thread (the page's own, or a thread of its own where the page may
// share memory between threads).
#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "DataManifest.h"
#include "HeadlessScript.h"
#include "HostOptions.h"
#include "IphoneApp.h"
#include "ScriptClock.h"
#include "Vterrain.h"
#include "WebClock.h"
#include "WebInput.h"
#include "WebSound.h"
#include "WebView.h"

namespace {

const char* const kDataFolder = "/data";
// Where the page mounts the browser's IndexedDB.
const char* const kPrefsFolder = "/prefs";

void tellPage(const std::string& message) {
    fprintf(stderr, "golf: %s\n", message.c_str());
    MAIN_THREAD_EM_ASM({ Module.golfStopped(UTF8ToString($0)); }, message.c_str());
}

bool startSettings(const HostOptions& options, StartSettings& settings) {
    settings.m_data = kDataFolder;
    std::string error;
    std::vector<std::string> skipped;
    if (!DataManifest::checkSizes(settings.m_data, error, skipped)) {
        tellPage(error);
        return false;
    }
    settings.m_prefs = options.m_prefs.empty() ? kPrefsFolder : options.m_prefs;
    std::error_code ec;
    std::filesystem::create_directories(settings.m_prefs, ec);
    options.startPlay(settings);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        tellPage(error);
        return 2;
    }
    StartSettings settings;
    if (!startSettings(options, settings)) return 1;
    HeadlessScript script;
    bool replay = !options.m_script.empty();
    if (replay && !script.load(options.m_script)) {
        tellPage(script.m_error);
        return 2;
    }
    int w = 0, h = 0, scale = 1;
    WebInput::screenFor(w, h, scale);
    if (replay) {
        w = options.m_width;
        h = options.m_height;
    }
    WebView view(w, h, scale);
    WebInput input(view, replay);
    input.listen();
    WebSound sounds;
    settings.m_sounds = &sounds;
    WebClock clock(view);
    ScriptClock scripted(script, view);
    Vclock::m_current = replay ? static_cast<Vclock*>(&scripted) : &clock;
#ifndef __EMSCRIPTEN_PTHREADS__
    // One thread: the ground has no helpers to share its columns with.
    Vterrain::m_threads = 1;
#endif
    IphoneApp(&view, settings).run();
    MAIN_THREAD_EM_ASM({ Module.golfEnded(); });
    return 0;
}
