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
    }
    // The demo, on the given record folder or, without one, on its own.
    void startDemo(const std::vector<std::string>& options, const std::vector<std::string>& env = {}) {
        std::vector<std::string> args = {GOLF_BINARY, "--demo", "--data", GOLF_DATA_DIR};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<std::string> all = {"DISPLAY=" + m_display, "SDL_RENDER_DRIVER=software", "ASAN_OPTIONS=detect_leaks=0"};
        all.insert(all.end(), env.begin(), env.end());
        m_golf = spawn(args, all, m_dir / "golf.log");
        ASSERT_GT(m_golf, 0);
    }
    void TearDown() override {
        stop(m_golf);
        stop(m_server);
    }

    // The stored record, or nothing while there is none.
    std::vector<unsigned char> record(const fs::path& folder) {
        std::ifstream in(folder / "brambletongolf", std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
    }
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
    startDemo({"--prefs", (m_dir / "prefs").string()});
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

// Without --prefs the demo plays on a record of its own in a temporary
// folder: the player's stored round stays byte for byte while the demo
// starts rounds, and that record is gone once the game has ended.
TEST_F(DemoTest, LeavesThePlayersRecordAlone) {
    fs::path game = m_dir / "data-home" / "Brambleton" / "Golf";
    fs::create_directories(game);
    fs::create_directories(m_dir / "tmp");
    std::vector<unsigned char> stored(40, 0);
    stored[0] = 17;  // hole 18 next, 60 strokes, a best round of 75
    stored[2] = 60;
    stored[12] = 75;
    std::ofstream(game / "brambletongolf", std::ios::binary).write(reinterpret_cast<const char*>(stored.data()), 40);
    startDemo({}, {"HOME=" + (m_dir / "home").string(), "XDG_DATA_HOME=" + (m_dir / "data-home").string(),
                   "TMPDIR=" + (m_dir / "tmp").string()});
    // The demo's own record appears once it has chosen a course.
    auto own = [this]() {
        for (const auto& e : fs::directory_iterator(m_dir / "tmp")) {
            if (record(e.path()).size() == 40) return true;
        }
        return false;
    };
    bool started = false;
    for (int i = 0; i < 1200 && !started; i++, pause(100)) started = own();
    ASSERT_TRUE(started) << log();
    EXPECT_EQ(record(game), stored);
    stop(m_golf);
    m_golf = -1;
    EXPECT_EQ(record(game), stored);
    // (The sound system may leave folders of its own there.)
    EXPECT_FALSE(own()) << log();
}

}  // namespace
