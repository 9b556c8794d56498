// Where the desktop keeps things: the user's pictures folder for
// screenshots, and the data folder of an installed game.
#pragma once

#include <string>

namespace DesktopFolders {

// The pictures folder of the user's folders file (XDG_PICTURES_DIR in
// CONFIG/user-dirs.dirs, CONFIG being $XDG_CONFIG_HOME or ~/.config), else
// ~/Pictures; empty when neither is an existing folder. A folder set to the
// home folder itself means the user has none.
std::string picturesFolder(const std::string& home, const std::string& configHome);
// The same from the environment ($HOME, $XDG_CONFIG_HOME).
std::string picturesFolder();

// The data folder of an installed game: PROGRAM/../share/brambleton-golf,
// PROGRAM being the folder of the executable (with a trailing slash).
std::string installedData(const std::string& programFolder);

bool isFolder(const std::string& path);

}  // namespace DesktopFolders
