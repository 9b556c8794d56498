// Where the desktop keeps things: the user's pictures folder for
// screenshots, the game's own folder for the stored record, and the data
// folder of an installed game.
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

// The game's own folder, ending in '/': DATA/Brambleton/Golf/, DATA being
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share (an empty
// or relative XDG_DATA_HOME counts as unset); empty when there is no home.
std::string gameFolder(const std::string& dataHome, const std::string& home);
// The same from the environment ($XDG_DATA_HOME, $HOME).
std::string gameFolder();
// Makes the folder and any folder above it that is missing, for the user
// alone; true when the folder exists.
bool makeFolders(const std::string& path);

// The data folder of an installed game: PROGRAM/../share/brambleton-golf,
// PROGRAM being the folder of the executable (with a trailing slash).
std::string installedData(const std::string& programFolder);

bool isFolder(const std::string& path);

}  // namespace DesktopFolders
