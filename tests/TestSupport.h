// What several test programs share: a folder for a game run in the test's
// own process, and starting and stopping other programs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Vdisplay.h"
#include "runtime.h"

namespace test_support {

// A temporary folder for the stored record, the built data files as the
// resources and the given sound output, for as long as it lives.
class GameFolders {
public:
    GameFolders(const std::string& name, const std::filesystem::path& prefs, SoundPlayer* sounds)
        : m_dir(std::filesystem::temp_directory_path() / (name + std::to_string(getpid()))),
          m_savedDir(InputStream::m_resourceDir) {
        std::filesystem::create_directories(m_dir / prefs);
        InputStream::m_resourceDir = GOLF_DATA_DIR;
        Vdisplay::m_prefsDir = (m_dir / prefs).string();
        Vdisplay::m_player = sounds;
        Vdisplay::forgetSounds();
    }
    ~GameFolders() {
        Vdisplay::m_player = nullptr;
        InputStream::m_resourceDir = m_savedDir;
        std::filesystem::remove_all(m_dir);
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    std::filesystem::path m_dir;

private:
    std::string m_savedDir;
};

inline void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Starts a program with its output into a file; its process id, or -1.
inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::filesystem::path& log) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> all = env;
    for (char** e = environ; *e; e++) all.push_back(*e);
    for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

}  // namespace test_support
