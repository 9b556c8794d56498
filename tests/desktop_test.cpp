// The desktop host: the keyboard's key codes, and the window under a real
// X server (Xvfb) reacting to a click and to keys.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "MixerSound.h"
#include "MyView.h"

namespace fs = std::filesystem;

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
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = fs::temp_directory_path() / ("golf_mixer_" + std::to_string(getpid()));
    fs::create_directories(dir);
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
    InputStream::m_resourceDir = savedDir;
    fs::remove_all(dir);
}

bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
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

// Starts the first hole in a fresh X server, waits for its window, saves a
// screenshot (F12), clicks at window pixel (240, 400), which is game pixel
// (120, 200) at scale 2 (left of the ball: aim left), presses 7 (the
// overhead map), saves another,
// makes the window 640 x 480 (the screen turns to 320 x 240), saves a third,
// goes full screen on the 1280 x 1024 display (640 x 512) and back (F11),
// saving both, and ends the game as the desktop does (SIGTERM closes the
// window).
const char* kSmoke = R"(#!/bin/sh
golf=$1 dir=$2
SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 "$golf" --course 1 --prefs "$dir/prefs" --shots "$dir" \
    --data "$3" > "$dir/golf.log" 2>&1 &
pid=$!
win=""
for i in $(seq 1 200); do
    win=$(xdotool search --onlyvisible --name "Brambleton Golf" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
if [ -z "$win" ]; then kill $pid; echo "no window"; exit 3; fi
xdotool windowfocus --sync "$win"
sleep 0.5
xdotool key F12
sleep 0.5
xdotool mousemove --window "$win" 240 400 click 1
sleep 0.5
xdotool key 7
sleep 0.5
xdotool key F12
sleep 0.5
xdotool windowsize "$win" 640 480
sleep 1
xdotool key F12
sleep 0.5
xdotool key F11
sleep 1.5
xdotool key F12
sleep 0.5
xdotool key F11
sleep 1.5
xdotool key F12
sleep 0.5
kill -TERM $pid
wait $pid
)";

TEST(DesktopWindow, OpensUnderXvfbAndReactsToClicksKeysResizingAndFullScreen) {
    if (!onPath("xvfb-run") || !onPath("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is missing";
    fs::path dir = fs::temp_directory_path() / ("golf_desktop_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "smoke.sh") << kSmoke;
    std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh " + (dir / "smoke.sh").string() +
                          " " + GOLF_BINARY + " " + dir.string() + " " + GOLF_DATA_DIR;
    int status = std::system(command.c_str());
    std::ifstream log(dir / "golf.log");
    std::string output((std::istreambuf_iterator<char>(log)), {});
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    Rgb before = readPng(dir / "golf-001.png"), after = readPng(dir / "golf-002.png");
    ASSERT_EQ(before.width, 480) << output;
    ASSERT_EQ(before.height, 320);
    ASSERT_EQ(after.width, 480) << output;
    // The overhead map replaced the view behind the ball.
    int moved = 0;
    for (int y = 0; y < 320; y++) {
        for (int x = 0; x < 480; x++) moved += before.at(x, y) != after.at(x, y);
    }
    EXPECT_GT(moved, 480 * 320 / 2);
    struct Size {
        const char* shot;
        int width, height;
    } sizes[] = {{"golf-003.png", 320, 240}, {"golf-004.png", 640, 512}, {"golf-005.png", 320, 240}};
    for (const Size& size : sizes) {
        Rgb shot = readPng(dir / size.shot);
        EXPECT_EQ(shot.width, size.width) << size.shot << output;
        EXPECT_EQ(shot.height, size.height) << size.shot;
    }
    fs::remove_all(dir);
}

}  // namespace
