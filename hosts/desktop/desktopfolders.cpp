/*
 * Works out folder names from the environment and the user's folders file, and makes missing
 * folders. The overloads without arguments read the environment and pass the values to those with
 * arguments. Failure comes back as an empty string or false, and no state is kept between calls.
 */
#include "DesktopFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "RegularFile.h"

namespace DesktopFolders {

namespace {

// A line XDG_PICTURES_DIR="$HOME/..." or XDG_PICTURES_DIR="/...": the folder,
// else empty. Nothing but $HOME is expanded, as the file's format says.
std::string picturesLine(const std::string& line, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // A line shorter than the key simply differs. With home /home/ann, the value "$HOME/Bilder"
    // gives /home/ann/Bilder.
    if (line.compare(0, key.size(), key) != 0) return "";
    size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    const std::string homeVar = "$HOME";
    if (value.compare(0, homeVar.size(), homeVar) == 0) return home + value.substr(homeVar.size());
    return value.size() > 0 && value[0] == '/' ? value : "";
}

std::string fromUserDirs(const std::string& file, const std::string& home) {
    const int64_t kMaxBytes = 64 << 10;  // a few lines of folder names
    std::vector<char> bytes;
    RegularFile::readOrWarn(file, kMaxBytes, bytes);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line, folder;
    while (std::getline(in, line)) {
        std::string found = picturesLine(line, home);
        // The last usable line wins; a later one that picturesLine turns down leaves the earlier
        // folder standing.
        if (!found.empty()) folder = found;
    }
    return folder;
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so "$HOME/" or a link to home counts as
    // home; an error gives false.
    return std::filesystem::equivalent(a, b, ec);
}

std::string env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

}  // namespace

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string picturesFolder(const std::string& home, const std::string& configHome) {
    if (home.empty()) return "";
    std::string config = configHome.empty() ? home + "/.config" : configHome;
    std::string folder = fromUserDirs(config + "/user-dirs.dirs", home);
    // A folder named in the file settles the answer: if it is missing or is home, ~/Pictures is
    // not tried.
    if (!folder.empty()) return isFolder(folder) && !sameFolder(folder, home) ? folder : "";
    folder = home + "/Pictures";
    return isFolder(folder) ? folder : "";
}

std::string picturesFolder() { return picturesFolder(env("HOME"), env("XDG_CONFIG_HOME")); }

std::string gameFolder(const std::string& dataHome, const std::string& home) {
    std::string base;
    if (!dataHome.empty() && dataHome[0] == '/') {
        base = dataHome;
    } else if (!home.empty()) {
        base = home + "/.local/share";
    } else {
        return "";
    }
    return base + "/Brambleton/Golf/";
}

std::string gameFolder() { return gameFolder(env("XDG_DATA_HOME"), env("HOME")); }

bool makeFolders(const std::string& path) {
    // Starting at 1 passes over the root's slash: /a/b/ makes /a, then /a/b.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // EEXIST also comes when a plain file has the name, so this check decides.
    return isFolder(path);
}

std::string installedData(const std::string& programFolder) {
    return programFolder + "../share/brambleton-golf";
}

}  // namespace DesktopFolders
