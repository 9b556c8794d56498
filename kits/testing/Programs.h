// Starting and stopping other programs from a test: the game's own binary,
// Xvfb and xdotool.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

void pause(int ms);

// Whether the shell finds the program.
bool onPath(const char* program);

// Runs a shell command with its output and errors into the file out, read
// back into output; the command's exit status, or -1 if it did not exit.
int runCommand(const std::string& command, const std::filesystem::path& out, std::string& output);

// Starts a program with its output into a file; its process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& log);

}  // namespace test_support
