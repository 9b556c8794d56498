/*
 * Points the game's static settings at one test's folder, data and sound output while the object
 * lives.
 */
#include "GameFolders.h"

namespace test_support {

GameFolders::GameFolders(const std::string& name, const std::filesystem::path& prefs, SoundPlayer* sounds)
    : m_folder(name), m_savedDir(InputStream::m_resourceDir) {
    std::filesystem::create_directories(dir() / prefs);
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    Vdisplay::m_prefsDir = (dir() / prefs).string();
    Vdisplay::m_player = sounds;
    Vdisplay::forgetSounds();
}

GameFolders::~GameFolders() {
    // The player is the caller's and is not deleted here.
    Vdisplay::m_player = nullptr;
    InputStream::m_resourceDir = m_savedDir;
}

}  // namespace test_support
