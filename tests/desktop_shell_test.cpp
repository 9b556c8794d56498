// The desktop shell around the game: game controllers plugged in and out,
// the pictures folder for screenshots, and the command line's answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "DesktopFolders.h"
#include "GamePads.h"
#include "HeadlessView.h"
#include "MyView.h"
#include "Programs.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each row pairs one SDL button with the code the game must get: 1 to 4 for the d-pad and
// characters for the keypad digits, so '5' is 53 and not 5. Start and Guide give 0, the value for
// no code. The button's number is printed on failure to show which row broke.
TEST(GamePads, ButtonsGiveTheGameItsCodes) {
    struct Case {
        SDL_GameControllerButton button;
        char code;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 4},
        {SDL_CONTROLLER_BUTTON_A, '5'},       {SDL_CONTROLLER_BUTTON_B, 7},
        {SDL_CONTROLLER_BUTTON_X, '7'},       {SDL_CONTROLLER_BUTTON_Y, '0'},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, '1'}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, '3'},
        {SDL_CONTROLLER_BUTTON_START, 0},     {SDL_CONTROLLER_BUTTON_GUIDE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GamePads::buttonCode(c.button), c.code) << c.button;
}

// A virtual controller of SDL's own, plugged in while the game runs.
class VirtualPad : public ::testing::Test {
protected:
    // m_pads is a member, so it is constructed before SDL_Init runs here. A controller therefore
    // becomes known to it only through the events that pump() hands over.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        m_vp = new Viewport();
        m_view.setViewport(m_vp.get());
    }
    // The controllers go before SDL_Quit. Left to the fixture's own destruction, m_pads would
    // outlive SDL and be destroyed after the library had shut down.
    void TearDown() override {
        m_pads.reset();
        SDL_Quit();
    }
    // Hands every pending event to the controllers, as the event loop does.
    void pump() {
        // Setting a virtual button or axis only stores the value; this update turns it into events
        // for the loop below.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) m_pads->handleEvent(e, m_view);
    }
    // The virtual device's button that SDL maps to the controller's button.
    int deviceButton(SDL_GameController* pad, SDL_GameControllerButton button) {
        SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(pad, button);
        // A button may also be bound to a hat or an axis, or not at all. Those cases give -1,
        // which the test's ASSERT_GE checks stop on.
        return bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON ? bind.value.button : -1;
    }
    std::string keys() {
        std::string taken;
        // Taking codes until 0 empties the queue, so each call reports only the presses since the
        // one before.
        for (char k = m_vp->keyGet(); k != 0; k = m_vp->keyGet()) taken += k;
        return taken;
    }

    HeadlessView m_view{480, 320};
    ref<Viewport> m_vp;
    std::unique_ptr<GamePads> m_pads = std::make_unique<GamePads>();
};

// Plugged in: A, the d-pad and the stick reach the game and stay held while
// pressed; unplugged with A held: A comes up; plugged in again: it answers again.
TEST_F(VirtualPad, ControllerPluggedInAndOutWhileTheGameRuns) {
    // The second round shows that unplugging left nothing behind that keeps a new controller from
    // being opened.
    for (int plug = 0; plug < 2; plug++) {
        // The device has 6 axes, 15 buttons and 1 hat. The result is a device index, not the
        // instance id that SDL's lookup functions take, hence the conversion below.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
        ASSERT_GE(index, 0) << SDL_GetError();
        pump();
        // SDL finds a joystick by instance id only while it is open. The test opens none itself,
        // so a result here proves that handleEvent did.
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(stick, nullptr) << "the controller was not opened";
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(stick));
        ASSERT_NE(pad, nullptr);
        int a = deviceButton(pad, SDL_CONTROLLER_BUTTON_A);
        int left = deviceButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        ASSERT_GE(a, 0);
        ASSERT_GE(left, 0);

        SDL_JoystickSetVirtualButton(stick, left, 1);
        pump();
        SDL_JoystickSetVirtualButton(stick, left, 0);
        // A is pressed in the same pump that releases the d-pad, and it is not released again in
        // this round, so it is still held when the controller is detached.
        SDL_JoystickSetVirtualButton(stick, a, 1);
        pump();
        EXPECT_TRUE(m_vp->keyDown('5'));
        // The literal is split because "\15" would be read as one octal escape, character 13, and
        // not as code 1 followed by '5'.
        EXPECT_EQ(keys(), "\1" "5");

        // The stick: down past half way is one press of code 4, held while it
        // stays beyond a quarter; flung straight up, code 3.
        SDL_GameControllerButtonBind y = SDL_GameControllerGetBindForAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        ASSERT_EQ(y.bindType, SDL_CONTROLLER_BINDTYPE_AXIS);
        // Full travel is 32767, so half is about 16384 and a quarter about 8192. 20000 presses,
        // 30000 must not press again, and 10000 is under half but over a quarter, so code 4 stays
        // down.
        for (int value : {20000, 30000, 10000}) {
            SDL_JoystickSetVirtualAxis(stick, y.value.axis, static_cast<Sint16>(value));
            pump();
        }
        EXPECT_TRUE(m_vp->keyDown(4));
        // One event has to release code 4 and press code 3, with no stop in the middle. -32768 is
        // the lowest Sint16, and its magnitude does not fit in that type.
        SDL_JoystickSetVirtualAxis(stick, y.value.axis, -32768);
        pump();
        EXPECT_FALSE(m_vp->keyDown(4));
        EXPECT_TRUE(m_vp->keyDown(3));
        SDL_JoystickSetVirtualAxis(stick, y.value.axis, 0);
        pump();
        EXPECT_FALSE(m_vp->keyDown(3));
        // Five stick positions gave just two presses; neither staying down nor returning to 0 adds
        // a code.
        EXPECT_EQ(keys(), "\4\3");
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        pump();
        EXPECT_FALSE(m_vp->keyDown('5')) << "a button held when the controller left stays down";
        EXPECT_EQ(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(stick)), nullptr) << "not closed";
    }
}

// A home folder of its own for each case.
class PicturesFolder : public ::testing::Test {
protected:
    // Only .config is made. The first check in the test relies on there being no Pictures folder
    // yet.
    void SetUp() override { fs::create_directories(m_home / ".config"); }
    void userDirs(const std::string& text, const fs::path& config) {
        fs::create_directories(config);
        // Opening the file this way replaces its earlier content, and the temporary stream closes
        // at the end of the statement, so the text is on disk before pictures() reads it.
        std::ofstream(config / "user-dirs.dirs") << text;
    }
    std::string pictures(const std::string& configHome = "") {
        return DesktopFolders::picturesFolder(m_home.string(), configHome);
    }
    test_support::TempFolder m_folder{"golf_home"};
    const fs::path& m_home = m_folder.path();
};

// The steps build on each other: folders made early stay, so later results also show which of
// several existing folders wins.
TEST_F(PicturesFolder, FollowsTheUserFoldersFileElsePictures) {
    EXPECT_EQ(pictures(), "") << "no folders file and no ~/Pictures";
    fs::create_directories(m_home / "Pictures");
    EXPECT_EQ(pictures(), (m_home / "Pictures").string());

    fs::create_directories(m_home / "Bilder");
    // The comment and the desktop entry must be passed over, and $HOME must become the home folder
    // given as argument. Pictures still exists here, so the file's entry takes precedence over it.
    userDirs("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
             m_home / ".config");
    EXPECT_EQ(pictures(), (m_home / "Bilder").string());

    fs::path elsewhere = m_home / "elsewhere";
    userDirs("XDG_PICTURES_DIR=\"" + (m_home / "shots").string() + "\"\n", elsewhere);
    // Pictures and Bilder both exist by now, yet neither is used: an entry naming an absent folder
    // gives an empty result, not a fallback.
    EXPECT_EQ(pictures(elsewhere.string()), "") << "a named folder that does not exist";
    fs::create_directories(m_home / "shots");
    EXPECT_EQ(pictures(elsewhere.string()), (m_home / "shots").string()) << "$XDG_CONFIG_HOME, absolute path";

    userDirs("XDG_PICTURES_DIR=\"$HOME/\"\n", m_home / ".config");
    EXPECT_EQ(pictures(), "") << "the home folder itself: the user has no pictures folder";
    // Without its closing quote the entry is ignored as if absent, so the answer is Pictures
    // although Bilder exists.
    userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\n", m_home / ".config");
    EXPECT_EQ(pictures(), (m_home / "Pictures").string()) << "an unfinished line counts for nothing";
}

// F12 on SDL's invisible video driver: a folder that holds golf-001.png from
// an earlier run gets golf-002.png, and the old file stays as it was.
TEST(Screenshots, EarlierScreenshotsAreNotWrittenOver) {
    // SDL picks its video driver during initialisation, so the variable has to be set first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    test_support::TempFolder folder("golf_shots");
    const fs::path& dir = folder.path();
    std::ofstream(dir / "golf-001.png") << "earlier";
    SDL_Window* window = SDL_CreateWindow("shots", 0, 0, 40, 20, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The block ends the view and the viewport before the renderer and window they draw with
        // are destroyed.
        MyView view(window, renderer, 2, dir.string());
        ref<Viewport> vp = new Viewport();
        vp->setWidthHeight(view.boundsWidth(), view.boundsHeight());
        vp->m_presenter = &view;
        view.setViewport(vp.get());
        // The redraw is requested from a second thread, as the game does it, and answered on this
        // one. The loop drops SDL's own events, whose types lie below SDL_USEREVENT, and join()
        // comes only after the request has been handled.
        std::thread game([&view] { view.redrawAll(); });
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 2000) && e.type < SDL_USEREVENT) {
        }
        view.handleEvent(e);
        game.join();
        SDL_Event f12{};
        f12.type = SDL_KEYDOWN;
        f12.key.keysym.sym = SDLK_F12;
        view.handleEvent(f12);
    }
    std::ifstream earlier(dir / "golf-001.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
    EXPECT_TRUE(fs::exists(dir / "golf-002.png"));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

// The program's first line of output and its exit status.
std::pair<std::string, int> run(const std::string& args) {
    // Standard error is merged in, so messages count as output whichever stream they are written
    // to.
    std::string command = std::string(GOLF_BINARY) + " " + args + " 2>&1";
    std::string first;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {"", -1};
    char line[256];
    if (fgets(line, sizeof line, p)) first = line;
    // The rest is read and dropped so that the program can finish writing; closing the pipe early
    // could end it with a signal and spoil the exit status.
    while (fgets(line, sizeof line, p)) {
    }
    int status = pclose(p);
    // A program ended by a signal gives -1, which matches none of the statuses expected below.
    return {first, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(CommandLine, UnknownOptionsGetAOneLineHint) {
    EXPECT_EQ(run("--x"), std::make_pair(std::string("golf: unknown option --x (try --help)\n"), 2));
    EXPECT_EQ(run("--scale 0"),
              std::make_pair(std::string("golf: --scale needs a whole number from 1 to 16, or auto (try --help)\n"), 2));
    auto [version, status] = run("--version");
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // version number free.
    EXPECT_EQ(version.rfind("Brambleton Golf ", 0), 0u) << version;
    EXPECT_EQ(status, 0);
}

// A script that is no file stops the run before it starts.
TEST(CommandLine, ScriptThatIsNoFileIsNamed) {
    // Both paths exist, so a check for existence would not be enough: one is a folder, and the
    // other is a device whose data never ends.
    for (const char* script : {"/", "/dev/zero"}) {
        EXPECT_EQ(run(std::string("--headless --script ") + script),
                  std::make_pair(std::string(script) + ": not a regular file\n", 2));
    }
}

// The game's own folder: an empty or relative XDG_DATA_HOME counts as unset.
TEST(GameFolder, FollowsTheXdgRules) {
    // With an absolute data folder the home does not matter, even when empty. With neither usable
    // the result is empty, and otherwise it ends in a slash.
    struct Case {
        const char *dataHome, *home, *folder;
    } cases[] = {
        {"/data", "/home/u", "/data/Brambleton/Golf/"},
        {"", "/home/u", "/home/u/.local/share/Brambleton/Golf/"},
        {"data", "/home/u", "/home/u/.local/share/Brambleton/Golf/"},
        {"/data", "", "/data/Brambleton/Golf/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopFolders::gameFolder(c.dataHome, c.home), c.folder) << c.dataHome << " | " << c.home;
    }
}

// Where the environment is as usual, the folder is the one SDL names.
TEST(GameFolder, MatchesSdlsFolderAndIsMadeForTheUserAlone) {
    test_support::TempFolder folder("golf_xdg");
    const fs::path& home = folder.path();
    std::string saved = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (bool withDataHome : {true, false}) {
        if (withDataHome) {
            setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", home.c_str(), 1);
        std::string ours = DesktopFolders::gameFolder();
        ASSERT_TRUE(DesktopFolders::makeFolders(ours)) << ours;
        // The permissions are checked before SDL_GetPrefPath is called, because that function
        // creates the folder itself when it is missing. The expected mode is 0700.
        EXPECT_EQ(fs::status(ours).permissions() & fs::perms::all, fs::perms::owner_all) << ours;
        char* sdl = SDL_GetPrefPath("Brambleton", "Golf");
        ASSERT_TRUE(sdl);
        EXPECT_EQ(ours, sdl);
        SDL_free(sdl);
    }
    if (saved.empty()) {
        unsetenv("XDG_DATA_HOME");
    } else {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    setenv("HOME", savedHome.c_str(), 1);
}

// The whole output and the exit status of a headless run with the environment given.
std::pair<std::string, int> runWith(const std::string& env, const fs::path& dir) {
    // The script ends the run at time 0, so what is tested is the start, where the preferences
    // folder is chosen and made.
    std::ofstream(dir / "script.txt") << "at 0 end\n";
    std::string command = "env " + env + " " + GOLF_BINARY + " --headless --script " + (dir / "script.txt").string() +
                          " --shots " + dir.string();
    std::string out;
    int status = test_support::runCommand(command, dir / "out.txt", out);
    return {out, status};
}

TEST(GameFolder, EmptyDataHomeMeansTheHomeAndNoHomeIsOneLine) {
    test_support::TempFolder folder("golf_nohome");
    const fs::path& dir = folder.path();
    auto [out, status] = runWith("XDG_DATA_HOME= HOME=" + dir.string(), dir);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::is_directory(dir / ".local/share/Brambleton/Golf")) << out;
    // These are the ways to have neither variable usable: unset and empty, both unset, and empty
    // and unset. The whole output is compared, so even one extra line fails. The status is 1 here,
    // while the command line mistakes above give 2.
    for (const char* env : {"-u XDG_DATA_HOME HOME=", "-u XDG_DATA_HOME -u HOME", "-u HOME XDG_DATA_HOME="}) {
        EXPECT_EQ(runWith(env, dir),
                  std::make_pair(std::string("golf: HOME is not set, so there is no folder for the preferences "
                                             "(use --prefs DIR)\n"),
                                 1))
            << env;
    }
}

}  // namespace
