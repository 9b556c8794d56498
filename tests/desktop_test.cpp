// The desktop host: the keyboard's key codes, SDL_mixer, and the window
// under a real X server (Xvfb) answering keys, clicks and resizing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "MixerSound.h"
#include "GameCodes.h"
#include "MyView.h"
#include "WindowFit.h"
#include "Programs.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace fs = std::filesystem;
using test_support::onPath;
using test_support::pause;
using test_support::spawn;

namespace {

TEST(DesktopKeys, KeyboardGivesTheGameItsCodes) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        char code;
    } cases[] = {
        {SDLK_0, 0, '0'},          {SDLK_9, 0, '9'},          {SDLK_KP_0, 0, '0'},         {SDLK_KP_5, 0, '5'},
        {SDLK_KP_9, 0, '9'},       {SDLK_8, KMOD_LSHIFT, '*'}, {SDLK_3, KMOD_RSHIFT, '#'}, {SDLK_KP_MULTIPLY, 0, '*'},
        {SDLK_HASH, 0, '#'},       {SDLK_n, 0, 'N'},          {SDLK_b, KMOD_LSHIFT, 'B'},  {SDLK_LEFT, 0, 1},
        {SDLK_RIGHT, 0, 2},        {SDLK_UP, 0, 3},           {SDLK_DOWN, 0, 4},           {SDLK_RETURN, 0, '\n'},
        {SDLK_KP_ENTER, 0, '\n'},  {SDLK_SPACE, 0, ' '},      {SDLK_ESCAPE, 0, 7},         {SDLK_BACKSPACE, 0, 6},
        {SDLK_F1, 0, 0},           {SDLK_LSHIFT, 0, 0},       {SDLK_TAB, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MyView::keyCode(c.sym, c.mod), c.code) << SDL_GetKeyName(c.sym);
}

// A second of 16-bit mono silence at 22050 Hz as a ".wav" file.
void writeWav(const fs::path& path) {
    const uint32_t rate = 22050, bytes = rate * 2;
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o << "RIFF";
    u32(o, 36 + bytes);
    o << "WAVEfmt ";
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o << "data";
    u32(o, bytes);
    o << std::string(bytes, '\0');
}

// SDL_mixer on SDL's silent audio driver: each name's chunk loads once and
// every play takes a free channel, so a sound can overlap itself.
TEST(DesktopSound, ChunksLoadOncePerNameAndPlayOnFreeChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test_support::TempFolder folder("golf_mixer");
    const fs::path& dir = folder.path();
    writeWav(dir / "swing.wav");
    std::string savedDir = InputStream::m_resourceDir;
    InputStream::m_resourceDir = dir.string();
    {
        MixerSound mixer;
        ASSERT_TRUE(mixer.open()) << SDL_GetError();
        EXPECT_EQ(mixer.load((dir / "missing.wav").string(), "missing"), -1);
        Vdisplay::forgetSounds();
        Vdisplay::m_player = &mixer;
        ref<Vdisplay> display = new Vdisplay();
        ref<String> swing = String::intern("swing");
        EXPECT_TRUE(display->audio(swing));
        EXPECT_TRUE(display->audio(swing));
        EXPECT_FALSE(display->audio(String::intern("water")));
        EXPECT_EQ(Mix_Playing(-1), 2);
        ASSERT_NE(g_audio, nullptr);
        EXPECT_EQ(g_audio->m_next, nullptr);
        Vdisplay::m_player = nullptr;
        Vdisplay::forgetSounds();
    }
    unsetenv("SDL_AUDIODRIVER");
    InputStream::m_resourceDir = savedDir;
}


struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    unsigned at(int x, int y) const {
        const unsigned char* p = &bytes[(static_cast<size_t>(y) * width + x) * 3];
        return static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

Rgb readPng(const fs::path& path) {
    Rgb img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return img;
    png.format = PNG_FORMAT_RGB;
    img.bytes.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, img.bytes.data(), 0, nullptr)) {
        img.width = static_cast<int>(png.width);
        img.height = static_cast<int>(png.height);
    }
    png_image_free(&png);
    return img;
}

int differing(const Rgb& a, const Rgb& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) n += a.at(x, y) != b.at(x, y);
    }
    return n;
}

// The view on SDL's invisible video driver, fed its events by hand: a
// window of 200 x 100 window pixels at scale 2 is a screen of 100 x 50.
class DesktopView : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_window = SDL_CreateWindow("view", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(m_window) << SDL_GetError();
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(m_renderer) << SDL_GetError();
        m_view = std::make_unique<MyView>(m_window, m_renderer, 2, m_dir.string());
        m_vp = new Viewport();
        m_vp->setWidthHeight(m_view->boundsWidth(), m_view->boundsHeight());
        m_vp->m_rectsUsed = 0;
        m_vp->m_presenter = m_view.get();
        m_view->setViewport(m_vp.get());
    }
    void TearDown() override {
        m_view.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }

    void fill(int color) { std::fill(m_vp->m_pixels.a, m_vp->m_pixels.a + m_vp->m_pixels.length, color); }
    void setRects(const std::vector<int>& rects) {
        std::copy(rects.begin(), rects.end(), m_vp->m_rects.a);
        m_vp->m_rectsUsed = static_cast<int>(rects.size());
    }
    // A frame request of the game thread, answered here on the interface thread.
    void present(const std::function<void()>& request) {
        std::thread game(request);
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 2000) && e.type < SDL_USEREVENT) {
        }
        m_view->handleEvent(e);
        game.join();
        EXPECT_TRUE(m_view->getPaint());
    }
    // What the window shows (F12).
    Rgb screen() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        m_view->handleEvent(e);
        char name[32];
        snprintf(name, sizeof name, "golf-%03d.png", ++m_shots);
        return readPng(m_dir / name);
    }
    void send(Uint32 type, const std::function<void(SDL_Event&)>& set) {
        SDL_Event e{};
        e.type = type;
        set(e);
        m_view->handleEvent(e);
    }
    void key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, Uint8 repeat = 0) {
        send(type, [&](SDL_Event& e) {
            e.key.type = type;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = scancode;
            e.key.keysym.mod = mod;
            e.key.repeat = repeat;
        });
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        send(type, [&](SDL_Event& e) {
            e.tfinger.type = type;
            e.tfinger.fingerId = id;
            e.tfinger.x = x;
            e.tfinger.y = y;
        });
    }
    std::string keys() {
        std::string taken;
        for (char k = m_vp->keyGet(); k != 0; k = m_vp->keyGet()) taken += k;
        return taken;
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    test_support::TempFolder m_folder{"golf_view"};
    const fs::path& m_dir = m_folder.path();
    std::unique_ptr<MyView> m_view;
    ref<Viewport> m_vp;
    int m_shots = 0;
};

// Only the changed rectangles reach the window, each clipped to the screen;
// the first frame copies everything.
TEST_F(DesktopView, PresentsTheChangedRectanglesClippedToTheScreen) {
    const unsigned kA = 0x112233, kB = 0x445566, kC = 0x778899;
    fill(static_cast<int>(0xFF000000 | kA));
    setRects({0, 0, 10, 10});
    present([this] { m_view->redrawAll(); });
    fill(static_cast<int>(kB));  // the depth byte is not shown
    setRects({5, 5, 10, 10, 95, 45, 120, 70});
    present([this] { m_view->redrawAll(); });
    fill(static_cast<int>(kC));
    present([this] { m_view->redraw(-5, 48, 30, 60); });
    Rgb shown = screen();
    ASSERT_EQ(shown.width, 100);
    ASSERT_EQ(shown.height, 50);
    for (int y = 0; y < 50; y++) {
        for (int x = 0; x < 100; x++) {
            bool b = (x >= 5 && x < 10 && y >= 5 && y < 10) || (x >= 95 && y >= 45);
            bool c = x < 30 && y >= 48;
            unsigned want = c ? kC : b ? kB : kA;
            ASSERT_EQ(shown.at(x, y), want) << x << "," << y;
        }
    }
}

// Settings moved the map to Z: Z gives the map's code and comes up with its
// key; other keys are as before.
TEST_F(DesktopView, MovedKeyGivesItsActionsCode) {
    char codes[kKeyCodes];
    for (int k = 0; k < kKeyCodes; k++) codes[k] = static_cast<char>(k);
    codes['Z'] = Key::Map;
    m_view->setKeyMap(codes);
    key(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z, 0);
    EXPECT_TRUE(m_vp->keyDown(Key::Map));
    key(SDL_KEYUP, SDLK_z, SDL_SCANCODE_Z, 0);
    EXPECT_FALSE(m_vp->keyDown(Key::Map));
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0);
    key(SDL_KEYDOWN, SDLK_7, SDL_SCANCODE_7, 0);
    EXPECT_EQ(keys(), "7A7");
}

// A request of the game thread changes the scale on the interface thread;
// the screen keeps its 100 x 50 game pixels and Auto is the largest scale
// up to 4 that fits the display.
TEST_F(DesktopView, WindowRequestsTakeTheScale) {
    for (int scale : {3, 0}) {
        m_view->setWindow(false, scale);
        SDL_Event e;
        bool applied = false;
        SDL_Point size = {0, 0};
        while (!applied && SDL_WaitEventTimeout(&e, 2000)) applied = m_view->applyWindowRequest(e, size);
        ASSERT_TRUE(applied);
        SDL_Rect usable;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        int want = scale != 0 ? scale : WindowFit::autoScale(100, 50, usable.w, usable.h);
        EXPECT_EQ(m_view->scale(), want);
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        EXPECT_EQ(w, 100 * want);
        EXPECT_EQ(h, 50 * want);
        EXPECT_EQ(size.x, w);
        EXPECT_EQ(size.y, h);
        EXPECT_FALSE(m_view->changesScreen(w, h));
    }
}

// Mouse, wheel, fingers and keyboard, at scale 2.
TEST_F(DesktopView, InputBecomesTouchesAndKeyCodes) {
    auto button = [this](Uint32 type, Uint8 which, int x, int y) {
        send(type, [&](SDL_Event& e) {
            e.button.button = which;
            e.button.x = x;
            e.button.y = y;
        });
    };
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 21, 41);
    EXPECT_EQ(m_vp->m_touchX, 10);
    EXPECT_EQ(m_vp->m_touchY, 20);
    EXPECT_TRUE(m_vp->keyDown(5));
    send(SDL_MOUSEMOTION, [](SDL_Event& e) {
        e.motion.x = 31;
        e.motion.y = 45;
    });
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 33, 47);
    EXPECT_EQ(m_vp->m_dragX, 5);
    EXPECT_EQ(m_vp->m_dragY, 2);
    EXPECT_EQ(m_vp->m_touchX, 16);
    EXPECT_EQ(m_vp->m_touchY, 23);
    EXPECT_FALSE(m_vp->keyDown(5));
    send(SDL_MOUSEMOTION, [](SDL_Event& e) { e.motion.x = 99; });  // no button held: no drag
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);
    EXPECT_EQ(m_vp->m_dragX, 5);
    EXPECT_EQ(keys(), "\5");

    send(SDL_MOUSEWHEEL, [](SDL_Event& e) { e.wheel.y = 1; });
    send(SDL_MOUSEWHEEL, [](SDL_Event& e) { e.wheel.y = -2; });
    EXPECT_EQ(keys(), "+-");

    // Fingers at (10, 25) and (50, 25), then the second one spreads to 70
    // (squared distance 3600 from 1600: spread) and comes back to 30 (400: pinch).
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f);
    finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 2, 0.7f, 0.5f);
    finger(SDL_FINGERMOTION, 2, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 2, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 1, 0.2f, 0.5f);
    EXPECT_EQ(m_vp->m_touchX, 20);
    EXPECT_EQ(keys(), "\5\5+-");  // each touch taken with where it went down
    EXPECT_EQ(m_vp->m_touchX, 50);
    EXPECT_EQ(m_vp->m_dragX, 5);

    // Shift+8 is '*' and is released with its key, whatever happened to Shift;
    // a repeat is no new press; keys and the button held when the window
    // loses focus come up.
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    key(SDL_KEYDOWN, SDLK_8, SDL_SCANCODE_8, KMOD_LSHIFT);
    key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0);
    EXPECT_TRUE(m_vp->keyDown('*'));
    key(SDL_KEYUP, SDLK_8, SDL_SCANCODE_8, 0);
    EXPECT_FALSE(m_vp->keyDown('*'));
    EXPECT_FALSE(m_vp->keyDown('8'));
    key(SDL_KEYDOWN, SDLK_4, SDL_SCANCODE_4, 0);
    key(SDL_KEYDOWN, SDLK_4, SDL_SCANCODE_4, 0, 1);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 61, 41);
    EXPECT_TRUE(m_vp->keyDown('4'));
    EXPECT_TRUE(m_vp->keyDown(5));
    send(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; });
    EXPECT_FALSE(m_vp->keyDown('4'));
    EXPECT_FALSE(m_vp->keyDown(5));
    EXPECT_EQ(m_vp->m_touchX, 30);
    EXPECT_EQ(keys(), "*4\5");
}


// Waits at most timeoutMs for the process to end; its exit status, or -1.
int finished(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pause(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// The game in a window of its own X server, driven by xdotool. Screenshots
// (F12) are taken until the screen shows what a step should give, so that
// a slow machine only makes the test slower.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
        ASSERT_TRUE(startServer());
        m_golf = spawn({GOLF_BINARY, "--prefs", (m_dir / "prefs").string(), "--shots", m_dir.string(), "--data",
                        GOLF_DATA_DIR},
                       {"DISPLAY=" + m_display, "SDL_RENDER_DRIVER=software", "ASAN_OPTIONS=detect_leaks=0"},
                       m_dir / "golf.log");
        ASSERT_GT(m_golf, 0);
        for (int i = 0; i < 400 && m_window.empty(); i++, pause(50)) {
            m_window = output("xdotool search --onlyvisible --name 'Brambleton Golf' 2>/dev/null | head -1");
        }
        ASSERT_FALSE(m_window.empty()) << log();
        xdotool("windowfocus --sync " + m_window);
    }
    void TearDown() override {
        if (m_golf > 0) finished(m_golf, 0);
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            finished(m_server, 5000);
        }
    }

    // Xvfb picks a free display and writes its number once it is ready.
    bool startServer() {
        int ready[2];
        if (pipe(ready) != 0) return false;
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                          "tcp"},
                         {}, m_dir / "xvfb.log");
        close(ready[1]);
        char number[16] = {};
        ssize_t n = m_server > 0 ? read(ready[0], number, sizeof number - 1) : 0;
        close(ready[0]);
        if (n <= 0) return false;
        m_display = ":" + std::to_string(atoi(number));
        return true;
    }

    std::string output(const std::string& command) {
        std::string line;
        if (FILE* p = popen(("DISPLAY=" + m_display + " " + command).c_str(), "r")) {
            char buf[64];
            if (fgets(buf, sizeof buf, p)) line = buf;
            pclose(p);
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
        return line;
    }
    void xdotool(const std::string& args) {
        std::string command = "DISPLAY=" + m_display + " xdotool " + args;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::string log() {
        std::ifstream in(m_dir / "golf.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    // The next screenshot, once its file is complete.
    Rgb shot() {
        char name[32];
        snprintf(name, sizeof name, "golf-%03d.png", ++m_shots);
        xdotool("key F12");
        Rgb img;
        for (int i = 0; i < 100 && img.width == 0; i++, pause(50)) img = readPng(m_dir / name);
        return img;
    }
    // Screenshots until one satisfies the wish, for at most about 20 s.
    Rgb shotWhen(const std::function<bool(const Rgb&)>& wish) {
        Rgb img = shot();
        for (int i = 0; i < 40 && !wish(img); i++, pause(500)) img = shot();
        return img;
    }
    // The screen once it shows what is wished for and two screenshots in a
    // row are the same.
    Rgb settled(const std::function<bool(const Rgb&)>& wish) {
        Rgb last = shot();
        return shotWhen([&last, &wish](const Rgb& img) {
            bool same = differing(img, last) == 0;
            last = img;
            return same && wish(img);
        });
    }

    test_support::TempFolder m_folder{"golf_desktop"};
    const fs::path& m_dir = m_folder.path();
    std::string m_display;
    std::string m_window;
    pid_t m_server = -1;
    pid_t m_golf = -1;
    int m_shots = 0;
};

// From the main menu: the down arrow moves its highlight; a click at window
// pixel (480, 354), which is game pixel (240, 177) at scale 2, opens Help
// over most of the screen; a 640 x 480 window turns the screen to 320 x 240;
// F11 goes full screen on the 1280 x 1024 display (640 x 512) and back; and
// SIGTERM, the desktop's way to close a program, ends the game cleanly.
TEST_F(DesktopWindow, AnswersKeysClicksResizingAndFullScreen) {
    // The menu stands over the hole's grass; the title screen before it is blue.
    Rgb menu = settled([](const Rgb& img) {
        unsigned p = img.width > 0 ? img.at(4, img.height - 4) : 0;
        unsigned r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
        return g > r && g > b;
    });
    ASSERT_EQ(menu.width, 480) << log();
    ASSERT_EQ(menu.height, 320);

    xdotool("key Down");
    Rgb moved = shotWhen([&menu](const Rgb& img) { return differing(menu, img) > 0; });
    EXPECT_GT(differing(menu, moved), 0) << "the key did not reach the game";

    xdotool("mousemove --window " + m_window + " 480 388 click 1");
    Rgb help = shotWhen([&moved](const Rgb& img) { return differing(moved, img) > 480 * 320 / 4; });
    EXPECT_GT(differing(moved, help), 480 * 320 / 4) << "the click did not open Help";

    auto sized = [](int w, int h) { return [w, h](const Rgb& img) { return img.width == w && img.height == h; }; };
    xdotool("windowsize " + m_window + " 640 480");
    Rgb turned = shotWhen(sized(320, 240));
    EXPECT_EQ(turned.width, 320);
    EXPECT_EQ(turned.height, 240);
    xdotool("key F11");
    Rgb full = shotWhen(sized(640, 512));
    EXPECT_EQ(full.width, 640);
    EXPECT_EQ(full.height, 512);
    xdotool("key F11");
    Rgb back = shotWhen(sized(320, 240));
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 240);

    kill(m_golf, SIGTERM);
    EXPECT_EQ(finished(m_golf, 20000), 0) << log();
    m_golf = -1;
}

}  // namespace
