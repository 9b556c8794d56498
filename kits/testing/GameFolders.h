// A temporary folder for a game run in the test's own process: the stored
// record in a folder of it, the built data files as the resources and the
// given sound output, for as long as it lives.
#pragma once

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "Vdisplay.h"

namespace test_support {

class GameFolders {
public:
    GameFolders(const std::string& name, const std::filesystem::path& prefs, SoundPlayer* sounds);
    ~GameFolders();
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    const std::filesystem::path& dir() const { return m_folder.path(); }

private:
    TempFolder m_folder;
    std::string m_savedDir;
};

}  // namespace test_support
