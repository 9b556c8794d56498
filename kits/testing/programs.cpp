/*
 * Runs other programs for tests: to the end through the shell with their output read back, or in
 * the background with output appended to a log. Both ways merge standard error into standard
 * output. The caller must wait for a spawned pid.
 */
#include "Programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace test_support {

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

int runCommand(const std::string& command, const std::filesystem::path& out, std::string& output) {
    std::string line = command + " > " + out.string() + " 2>&1";
    int status = std::system(line.c_str());
    std::ifstream in(out);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A shell ended by a signal, or never started, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& log) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The caller's entries come first, so a first-match lookup finds A=1 before an inherited A=2.
    std::vector<std::string> all = env;
    for (char** e = environ; *e; e++) all.push_back(*e);
    // Pointers are taken only once the list is complete, since growth could move the strings.
    for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Actions run in order, so descriptor 1 is already the log here.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

}  // namespace test_support
