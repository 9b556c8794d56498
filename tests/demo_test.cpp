// The desktop game with --demo under a real X server (Xvfb): the computer
// golfer starts a round from the title screen by itself, and a click hands
// control to the player at the main menu. The stored record shows both: the
// demo's new round writes it, and only the main menu's "S" (sound) switches
// its sound flag.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using test_support::onPath;
using test_support::pause;
using test_support::spawn;

namespace {


void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; i++, pause(50)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
        fs::create_directories(m_dir / "prefs");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                          "tcp"},
                         {}, m_dir / "xvfb.log");
        close(ready[1]);
        char number[16] = {};
        ssize_t n = m_server > 0 ? read(ready[0], number, sizeof number - 1) : 0;
        close(ready[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        m_display = ":" + std::to_string(atoi(number));
        m_golf = spawn({GOLF_BINARY, "--demo", "--prefs", (m_dir / "prefs").string(), "--data", GOLF_DATA_DIR},
                       {"DISPLAY=" + m_display, "SDL_RENDER_DRIVER=software", "ASAN_OPTIONS=detect_leaks=0"},
                       m_dir / "golf.log");
        ASSERT_GT(m_golf, 0);
    }
    void TearDown() override {
        stop(m_golf);
        stop(m_server);
    }

    // The stored record, or nothing while there is none.
    std::vector<unsigned char> record() {
        std::ifstream in(m_dir / "prefs" / "brambletongolf", std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
    }
    // Waits up to seconds for the record to satisfy the wish.
    template <class Wish>
    bool recordWhen(int seconds, Wish wish) {
        for (int i = 0; i < seconds * 10; i++, pause(100)) {
            if (wish(record())) return true;
        }
        return false;
    }
    int xdotool(const std::string& args) {
        return std::system(("DISPLAY=" + m_display + " xdotool " + args + " >/dev/null 2>&1").c_str());
    }
    std::string log() {
        std::ifstream in(m_dir / "golf.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    test_support::TempFolder m_folder{"golf_demo"};
    const fs::path& m_dir = m_folder.path();
    std::string m_display;
    pid_t m_server = -1;
    pid_t m_golf = -1;
};

TEST_F(DemoTest, PlaysByItselfAndHandsOverOnAClick) {
    // The demo chose "New Game" and a course: the new round is stored.
    ASSERT_TRUE(recordWhen(120, [](const std::vector<unsigned char>& r) { return r.size() == 40; })) << log();
    // Without an audio device the game has turned its sounds off by itself.
    int sound = record()[4] & 1;
    auto toggled = [sound](const std::vector<unsigned char>& r) { return r.size() == 40 && (r[4] & 1) != sound; };
    ASSERT_EQ(xdotool("search --sync --onlyvisible --name 'Brambleton Golf' windowfocus --sync mousemove --window %1 "
                      "300 300 click 1"),
              0);
    // Back at the main menu the player's "S" switches the sounds; while the
    // demo still leads, keys are its own and change nothing.
    bool switched = false;
    for (int i = 0; i < 20 && !switched; i++) {
        xdotool("key s");
        switched = recordWhen(3, toggled);
    }
    EXPECT_TRUE(switched) << "the player never got the main menu\n" << log();
}

}  // namespace
