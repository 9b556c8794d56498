// Brambleton Golf: options, then the desktop window or the headless host.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <system_error>

#include "DataManifest.h"
#include "DesktopFolders.h"
#include "DesktopStart.h"
#include "HeadlessStart.h"
#include "Host.h"
#include "HostOptions.h"
#include "ScratchFolder.h"

namespace {

using DesktopFolders::isFolder;

// An installed game's share folder, else the build tree's data folder while
// developing, else "data" beside the program.
std::string dataFolder(const HostOptions& options) {
    if (!options.m_data.empty()) return options.m_data;
    std::string program = DesktopStart::programFolder();
    std::string installed = DesktopFolders::installedData(program);
    if (!program.empty() && isFolder(installed)) return installed;
#ifdef GOLF_BUILD_DATA_DIR
    if (isFolder(GOLF_BUILD_DATA_DIR)) return GOLF_BUILD_DATA_DIR;
#endif
    return program + "data";
}

// The folder the user names, else the game's own record when it plays
// itself, else the user's data folder for the game.
bool prefsFolder(const HostOptions& options, const ScratchFolder* ownRecord, std::string& folder) {
    if (!options.m_prefs.empty()) {
        folder = options.m_prefs;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        return isFolder(folder);
    }
    if (ownRecord) {
        folder = ownRecord->path();
        if (folder.empty()) fprintf(stderr, "golf: cannot make a temporary folder for the preferences (use --prefs DIR)\n");
        return !folder.empty();
    }
    folder = DesktopFolders::gameFolder();
    if (folder.empty()) {
        fprintf(stderr, "golf: HOME is not set, so there is no folder for the preferences (use --prefs DIR)\n");
        return false;
    }
    return DesktopFolders::makeFolders(folder);
}

// The data files by their sizes, before the window opens or a script starts:
// one missing or damaged file the game needs stops it; the optional ones are
// named and left out.
bool dataFilesWhole(const std::string& folder) {
    std::string error;
    std::vector<std::string> skipped;
    bool whole = DataManifest::checkSizes(folder, error, skipped);
    for (const std::string& line : skipped) fprintf(stderr, "golf: %s\n", line.c_str());
    if (!whole) fprintf(stderr, "golf: %s\n", error.c_str());
    return whole;
}

// The folders and the first hole of the options; false (with a message)
// when a folder or a data file is missing.
bool startSettings(const HostOptions& options, const ScratchFolder* ownRecord, StartSettings& settings) {
    settings.m_data = dataFolder(options);
    if (!isFolder(settings.m_data)) {
        fprintf(stderr, "golf: the data folder %s does not exist (use --data DIR)\n", settings.m_data.c_str());
        return false;
    }
    if (!dataFilesWhole(settings.m_data)) return false;
    if (!prefsFolder(options, ownRecord, settings.m_prefs)) {
        if (!settings.m_prefs.empty()) {
            fprintf(stderr, "golf: cannot make the folder %s for the preferences (use --prefs DIR)\n",
                    settings.m_prefs.c_str());
        }
        return false;
    }
    options.startPlay(settings);
    return true;
}

}  // namespace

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
    if (options.m_checkData) {
        std::string folder = dataFolder(options);
        return DataManifest::verify(folder, stdout) == 0 ? 0 : 1;
    }
    // A demo and the computer golfer play on a record of their own, removed
    // when main returns: the player's round and best rounds are not theirs.
    std::optional<ScratchFolder> ownRecord;
    if (options.m_prefs.empty() && (options.m_demo || options.m_autoplay)) ownRecord.emplace("brambleton-golf");
    StartSettings settings;
    if (!startSettings(options, ownRecord ? &*ownRecord : nullptr, settings)) return 1;
    return options.m_headless ? HeadlessStart::run(options, settings) : DesktopStart::run(options, settings);
}
