// The headless host: its scripts, its options, the frame handshake and the
// keys it feeds a game on the virtual clock, and a whole run of the program.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "HeadlessHost.h"
#include "HeadlessScript.h"
#include "HeadlessView.h"
#include "Host.h"
#include "HostOptions.h"
#include "Programs.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace fs = std::filesystem;

namespace {

// Parses a script that is meant to be well formed. A failure is recorded with the parser's message
// but does not stop the test; the name s.txt serves only as the file name in such messages.
HeadlessScript parsed(const std::string& text) {
    HeadlessScript script;
    std::istringstream in(text);
    EXPECT_TRUE(script.parse(in, "s.txt")) << script.m_error;
    return script;
}

// The comment and the blank line must yield no event, so the 16 lines of text become 14 events in
// the order written. Extra spaces between words and equal times on neighbouring lines are
// accepted.
TEST(HeadlessScript, ReadsEveryCommand) {
    HeadlessScript s = parsed(
        "# a comment\n"
        "\n"
        "at 0 tap 1 2\n"
        "at 5   down 3 4\n"
        "at 5 move 5 6\n"
        "at 9 up 7 8\n"
        "at 10 key 5\n"
        "at 11 press n\n"
        "at 12 release code 7\n"
        "at 13 key left\n"
        "at 13 key space\n"
        "at 14 pinch in\n"
        "at 14 pinch out\n"
        "at 15 shot a.png\n"
        "at 16 resize 320 480\n"
        "at 99 end\n");
    using K = ScriptEvent::Kind;
    // One expected event. x and y hold a position, or the new size for a resize; key holds the
    // character the game will get: 'n' becomes 'N', 'code 7' the raw value 7, 'left' the value 1,
    // and a pinch '-' or '+'. Fields a command does not use stay 0.
    struct Want {
        int64_t at;
        K kind;
        int x, y;
        char key;
    } want[] = {{0, K::Tap, 1, 2, 0},       {5, K::Down, 3, 4, 0},     {5, K::Move, 5, 6, 0},
                {9, K::Up, 7, 8, 0},        {10, K::Key, 0, 0, '5'},   {11, K::Press, 0, 0, 'N'},
                {12, K::Release, 0, 0, 7},  {13, K::Key, 0, 0, 1},     {13, K::Key, 0, 0, ' '},
                {14, K::Pinch, 0, 0, '-'},  {14, K::Pinch, 0, 0, '+'}, {15, K::Shot, 0, 0, 0},
                {16, K::Resize, 320, 480, 0}, {99, K::End, 0, 0, 0}};
    // Must stop the test on a mismatch, because the loop below indexes m_events by the length of
    // want and would read past the end of a shorter list.
    ASSERT_EQ(s.m_events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); i++) {
        const ScriptEvent& e = s.m_events[i];
        EXPECT_EQ(e.m_at, want[i].at) << i;
        EXPECT_EQ(e.m_kind, want[i].kind) << i;
        EXPECT_EQ(e.m_x, want[i].x) << i;
        EXPECT_EQ(e.m_y, want[i].y) << i;
        EXPECT_EQ(e.m_key, want[i].key) << i;
    }
    EXPECT_EQ(s.m_events[11].m_file, "a.png");
}

TEST(HeadlessScript, MalformedLinesNameFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1 2\n", "s.txt:1: expected 'at MS COMMAND'"},
        {"at 10\n", "s.txt:1: expected 'at MS COMMAND'"},
        {"# fine\nat -5 tap 1 2\n", "s.txt:2: time '-5' is not a number of milliseconds"},
        {"at 1e3 tap 1 2\n", "s.txt:1: time '1e3' is not a number of milliseconds"},
        {"at 20 tap 1 2\nat 10 tap 1 2\n", "s.txt:2: time 10 is earlier than the previous 20"},
        {"at 0 jump\n", "s.txt:1: unknown command 'jump'"},
        {"at 0 tap 1\n", "s.txt:1: 'tap' needs two numbers"},
        {"at 0 move 1 2 3\n", "s.txt:1: 'move' needs two numbers"},
        {"at 0 down x 2\n", "s.txt:1: 'down' needs two numbers from 0 to 65535"},
        {"at 0 key\n", "s.txt:1: missing key"},
        {"at 0 key shift\n", "s.txt:1: unknown key 'shift'"},
        {"at 0 press 5 6\n", "s.txt:1: extra text after the key"},
        {"at 0 key code 0\n", "s.txt:1: 'code' needs a number from 1 to 127"},
        {"at 0 key code 200\n", "s.txt:1: 'code' needs a number from 1 to 127"},
        {"at 0 pinch sideways\n", "s.txt:1: 'pinch' needs in or out"},
        {"at 0 shot a.jpg\n", "s.txt:1: 'shot' needs a file name ending in .png, without a folder"},
        {"at 0 shot ../a.png\n", "s.txt:1: 'shot' needs a file name ending in .png, without a folder"},
        {"at 0 resize 0 10\n", "s.txt:1: 'resize' needs a size of at least 1 x 1"},
        {"at 0 end now\n", "s.txt:1: extra text after 'end'"},
        {"at 0 end\nat 5 tap 1 1\n", "s.txt:2: nothing may follow 'end'"},
    };
    for (const Case& c : cases) {
        HeadlessScript script;
        std::istringstream in(c.text);
        EXPECT_FALSE(script.parse(in, "s.txt")) << c.text;
        EXPECT_EQ(script.m_error, c.error) << c.text;
        // A failed parse leaves no events behind, even when earlier lines were good: with times 20
        // then 10, the valid tap at 20 must be gone as well.
        EXPECT_TRUE(script.m_events.empty());
    }
}

// Checks first that one command line sets each option's field, then that each bad command line
// gives its exact message. A rule set named on the command line is stored as a number,
// championship as 1, while -1 means that none was given.
TEST(HostOptions, ParsesTheCommandLine) {
    HostOptions o;
    std::string error;
    const char* argv[] = {"golf", "--headless", "--size", "320x480", "--script", "s", "--shots", "d",
                          "--data", "x", "--prefs", "p", "--scale", "3", "--rules", "championship"};
    ASSERT_TRUE(o.parse(static_cast<int>(std::size(argv)), argv, error)) << error;
    EXPECT_TRUE(o.m_headless);
    EXPECT_EQ(o.m_width, 320);
    EXPECT_EQ(o.m_height, 480);
    EXPECT_EQ(o.m_scale, 3);
    EXPECT_EQ(o.m_script, "s");
    EXPECT_EQ(o.m_shots, "d");
    EXPECT_EQ(o.m_data, "x");
    EXPECT_EQ(o.m_prefs, "p");
    EXPECT_EQ(o.m_rules, 1);
    EXPECT_EQ(HostOptions().m_rules, -1);  // as chosen in New Game

    struct Case {
        std::vector<const char*> args;
        const char* error;
    } bad[] = {{{"--size", "480"}, "--size needs WxH, for example 480x320"},
               {{"--size", "0x10"}, "--size needs WxH, for example 480x320"},
               {{"--size", "10x10x"}, "--size needs WxH, for example 480x320"},
               {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, or auto"},
               {{"--data"}, "--data needs a value"},
               {{"--headless"}, "--headless needs --script FILE"},
               {{"--rules", "Classic"}, "--rules needs classic or championship"},
               {{"--fast"}, "unknown option --fast"},
               {{"--demo", "--skill", "pro"}, "--skill needs expert, amateur or novice"},
               {{"--demo", "--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
               {{"--demo", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
               {{"--skill", "expert"}, "--skill and --seed go with --autoplay or --demo"},
               {{"--headless", "--script", "s", "--seed", "3"}, "--skill and --seed go with --autoplay or --demo"}};
    for (Case& c : bad) {
        // parse expects the program's name in front, as main receives it. The loop takes the case
        // by reference because this changes its argument list.
        c.args.insert(c.args.begin(), "golf");
        // Fresh options for each case, so that a --demo or --script accepted earlier cannot make a
        // later case valid. The error string is shared instead, so parse has to replace the old
        // message, not add to it.
        HostOptions options;
        EXPECT_FALSE(options.parse(static_cast<int>(c.args.size()), c.args.data(), error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The seed covers the full range of 32 bits, and 0 is a seed like any other, not a sign for 'not
// given'. Without the options, the golfer is an amateur with kGolferSeed.
TEST(HostOptions, TheGolfersStrengthAndSeed) {
    struct Case {
        std::vector<const char*> args;
        GolferSkill skill;
        uint32_t seed;
    } cases[] = {{{"--demo"}, GolferSkill::Amateur, kGolferSeed},
                 {{"--headless", "--autoplay", "--skill", "expert", "--seed", "0"}, GolferSkill::Expert, 0},
                 {{"--demo", "--seed", "4294967295", "--skill", "novice"}, GolferSkill::Novice, 4294967295u},
                 {{"--demo", "--skill", "amateur"}, GolferSkill::Amateur, kGolferSeed}};
    for (Case& c : cases) {
        c.args.insert(c.args.begin(), "golf");
        HostOptions o;
        std::string error;
        ASSERT_TRUE(o.parse(static_cast<int>(c.args.size()), c.args.data(), error)) << error;
        EXPECT_EQ(o.m_skill, c.skill) << c.args[1];
        EXPECT_EQ(o.m_seed, c.seed) << c.args[1];
    }
}

// A frame request while the screen turns returns at once, drawing nothing.
TEST(HeadlessView, FrameRequestsDuringRotationReturnAtOnce) {
    HeadlessView view(40, 30);
    ref<Viewport> vp = new Viewport();
    vp->init(new Vdisplay());
    vp->setWidthHeight(view.boundsWidth(), view.boundsHeight());
    vp->m_presenter = &view;
    view.setViewport(vp.get());
    // From here three requests arrive by different ways: render, redraw on the viewport and redraw
    // on the view itself. None of them may wait for the turn to end or count as a frame.
    vp->m_rotating = true;
    vp->render();
    vp->redraw(0, 0, 10, 10);
    view.redraw(0, 0, 10, 10);
    EXPECT_EQ(view.m_frames, 0);
    vp->m_rotating = false;
    // One render after the turn gives exactly one frame: the requests refused during the turn were
    // dropped, not queued up to be drawn now.
    vp->render();
    EXPECT_EQ(view.m_frames, 1);
    EXPECT_TRUE(view.getPaint());
    // No rectangle is left waiting after the frame, neither from the redraw calls during the turn
    // nor from this render.
    EXPECT_EQ(vp->m_rectsUsed, 0);
}

// Two fingers: the squared distance between them changing by more than
// 1024 between two moves gives '+' (spread) or '-' (pinch), queued once and
// not held; a touch-down starts the distance again from 0.
TEST(TouchView, TwoFingersSpreadAndPinch) {
    HeadlessView view(100, 100);
    ref<Viewport> vp = new Viewport();
    view.setViewport(vp.get());
    view.touchBegan(0, 0);
    view.twoFingersMoved(0, 0, 40, 0);   // 1600: the first move after a touch-down
    view.twoFingersMoved(0, 0, 38, 14);  // 1640: grew by 40
    view.twoFingersMoved(0, 0, 50, 0);   // 2500: grew by 860
    view.twoFingersMoved(0, 0, 20, 0);   // 400: shrank by 2100
    view.touchBegan(5, 5);
    view.twoFingersMoved(0, 0, 30, 0);   // 900 from 0: too close for a key
    // Each move is compared with the move before it, not with the last key or the touch-down: 1300
    // less 900 is 400, so no key comes, though 1300 measured from 0 would have passed 1024.
    view.twoFingersMoved(10, 10, 40, 30);  // 1300: grew by 400
    std::string keys;
    for (char k = vp->keyGet(); k != 0; k = vp->keyGet()) keys += k;
    // Key 5 is queued by each touch-down. The '+' comes from the very first move, since 1600
    // measured from 0 is over 1024, and the '-' from the drop of 2100; the four other moves add
    // nothing.
    EXPECT_EQ(keys, "\5+-\5");
    EXPECT_FALSE(vp->keyDown('+'));
    EXPECT_FALSE(vp->keyDown('-'));
    // Key 5 is still held because the second touch-down was never followed by touchEnded.
    EXPECT_TRUE(vp->keyDown(5));
}

// Fingers by id: one drags; with a second down, the pinch starts from the
// distance of the two (a first move closer is already a pinch), and a lifted
// finger leaves the other to drag again.
TEST(TouchView, FingersByIdPinchFromWhereTheyWentDown) {
    HeadlessView view(100, 100);
    ref<Viewport> vp = new Viewport();
    view.setViewport(vp.get());
    view.fingerDown(7, 10, 10);
    view.fingerMoved(7, 14, 10);
    view.fingerDown(9, 50, 10);   // 1600 apart
    view.fingerMoved(9, 30, 10);  // 256: shrank by 1344
    view.fingerMoved(9, 80, 10);  // 4356: grew by 4100
    view.fingerUp(9, 80, 10);
    view.fingerMoved(7, 20, 12);
    std::string keys;
    for (char k = vp->keyGet(); k != 0; k = vp->keyGet()) keys += k;
    EXPECT_EQ(keys, "\5\5-+");
    EXPECT_EQ(vp->m_dragX, 4 + 6);
    EXPECT_EQ(vp->m_dragY, 2);
}

// One finger: the drag adds up, the touch position stays where the finger
// went down until it lifts.
TEST(TouchView, DragAddsUpAndTouchKeepsThePressPosition) {
    HeadlessView view(100, 100);
    ref<Viewport> vp = new Viewport();
    view.touchMoved(50, 50);  // no viewport yet: ignored
    view.setViewport(vp.get());
    view.touchBegan(20, 30);
    view.touchMoved(25, 30);
    view.touchMoved(30, 28);
    // The sum of the steps since the press: 5 and 5 across, 0 and -2 down. The move to 50, 50 made
    // before the view had a viewport must not show up in it.
    EXPECT_EQ(vp->m_dragX, 10);
    EXPECT_EQ(vp->m_dragY, -2);
    EXPECT_EQ(vp->m_touchX, 20);
    EXPECT_EQ(vp->m_touchY, 30);
    view.touchEnded(31, 29);
    // Lifting the finger is what moves the touch position, from the press at 20, 30 to the point
    // of release, and it also lets go of key 5.
    EXPECT_EQ(vp->m_touchX, 31);
    EXPECT_EQ(vp->m_touchY, 29);
    EXPECT_FALSE(vp->keyDown(5));
}

// One key taken from the queue: the milliseconds since the game began, the key, and the touch
// position at the moment it was read. The defaulted comparison lets a whole log be checked with
// one EXPECT_EQ.
struct Seen {
    int64_t at;
    char key;
    int x, y;
    bool operator==(const Seen&) const = default;
};

// A small game on the headless host: a sprite that changes every frame (so
// every frame is presented) and a log of the keys it takes.
struct Probe {
    // Runs as the game under the host: draw, take the keys, wait 32 ms, until the viewport stops
    // running. The reference cast throws if the host passes another kind of view, so the probe
    // never runs without the frame counter it reads.
    void operator()(GameView& iview) {
        HeadlessView& view = dynamic_cast<HeadlessView&>(iview);
        ref<Viewport> vp = new Viewport();
        ref<Vsprite> box = new Vsprite(0, 0, 4, 4, static_cast<int>(0xFF000000));
        vp->add(box);
        vp->init(new Vdisplay());
        vp->setWidthHeight(view.boundsWidth(), view.boundsHeight());
        vp->m_presenter = &view;
        view.setViewport(vp.get());
        // Times are logged relative to this moment, so the expected values do not depend on where
        // the virtual clock stands when the game starts.
        int64_t start = Vclock::now();
        while (vp->isRunning()) {
            // The count goes into the low bits under an opaque alpha: the fourth pass, with
            // renders at 3, gives 0xFF000003. A colour equal to the last one could leave nothing
            // to redraw and so break the frame count.
            box->setColor(static_cast<int>(0xFF000000) | renders);
            vp->render();
            renders++;
            // Checked straight after render, so the frame must have been presented before render
            // returned. Once false the flag stays false, and one late or missing frame is enough
            // to fail the test.
            allPresented = allPresented && view.m_frames == renders && view.getPaint();
            int64_t t = Vclock::now() - start;
            // Empties the queue in each frame, since several scripted events can fall into one
            // wait of 32 ms; keyGet gives 0 when nothing is left.
            for (char k = vp->keyGet(); k != 0; k = vp->keyGet()) seen.push_back({t, k, vp->m_touchX, vp->m_touchY});
            // Asks whether the touch is down now, not whether it was pressed. A tap that began and
            // ended within one wait has left a key in the queue but is no longer held here.
            if (vp->keyDown(5)) held5.push_back(t);
            vp->waitMs(32);
            // The script's end can come during the wait. That last, cut-off wait is not a frame
            // time and is left out, so there is one entry fewer than there are renders.
            if (vp->isRunning()) frameMs.push_back(vp->m_frameMs);
            width = vp->m_width;
        }
        drag = {vp->m_dragX, vp->m_dragY};
        vp->removeAllStar();
    }
    int renders = 0;
    bool allPresented = true;
    std::vector<Seen> seen;
    std::vector<int64_t> held5;
    std::vector<int> frameMs;
    std::pair<int, int> drag;
    int width = 0;
};

// The game looks at its input every 32 ms, so an event is seen in the first frame after its time:
// the tap at 40 in the frame at 64, the touch at 100 at 128, the keys at 200 at 224.
TEST(HeadlessHost, ScriptedInputReachesTheGameInTheFrameAfterItsTime) {
    HeadlessScript script = parsed(
        "at 40 tap 10 20\n"
        "at 100 down 30 40\n"
        "at 110 move 35 42\n"
        "at 150 up 36 44\n"
        "at 200 pinch out\n"
        "at 200 key n\n"
        "at 300 press left\n"
        "at 300 tap 1 1\n"
        "at 330 release left\n"
        "at 400 resize 200 100\n"
        "at 500 end\n");
    Probe probe;
    HeadlessHost host(script, 480, 320, ".");
    // std::ref hands over the probe itself. If the host kept a copy instead, the counts and logs
    // would be filled in there and the checks below would see an empty probe.
    EXPECT_EQ(host.run(std::ref(probe)), 0);

    // Frames at 0, 32, ..., 480: each presented at once and 32 ms apart.
    EXPECT_EQ(probe.renders, 16);
    EXPECT_TRUE(probe.allPresented);
    // Sixteen frames have fifteen full waits between them; the wait after the frame at 480 is cut
    // short by the end at 500.
    EXPECT_EQ(probe.frameMs, std::vector<int>(15, 32));
    // The touch while the left arrow is held is part of that press.
    std::vector<Seen> want = {{64, 5, 10, 20}, {128, 5, 30, 40}, {224, '+', 36, 44}, {224, 'N', 36, 44}, {320, 1, 1, 1}};
    // The two events at 200 arrive in one frame in script order, both with 36, 44, where the
    // finger last lifted. The tap at 300 moves the touch position to 1, 1 but adds no key 5 of its
    // own.
    EXPECT_EQ(probe.seen, want);
    // Only the touch from 100 to 150 spans a frame, the one at 128. It is up again by 160, and the
    // tap at 40 is over before the frame at 64.
    EXPECT_EQ(probe.held5, (std::vector<int64_t>{128}));
    // From 30, 40 to 35, 42. Neither the lift at 36, 44 nor the later tap changes the sum.
    EXPECT_EQ(probe.drag, std::make_pair(5, 2));
    EXPECT_EQ(probe.width, 200);
}

// ---- A whole run of the program ----

struct Image {
    // Both stay 0 when the picture could not be read, so a test that checks the size first also
    // learns whether the file was there.
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Gives the colour as 0xRRGGBB. Rows lie one after another without padding, three bytes a
    // pixel: in a picture 480 wide, pixel 1, 2 starts at byte (2 * 480 + 1) * 3 = 2883. Nothing is
    // checked, so x and y must lie inside the picture.
    unsigned pixel(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

Image readPng(const fs::path& path) {
    Image img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return img;
    // Has to be set before the buffer is sized, because PNG_IMAGE_SIZE counts the bytes of the
    // chosen output format: 480 x 320 in RGB takes 460800. libpng converts whatever the file holds
    // to it.
    png.format = PNG_FORMAT_RGB;
    img.rgb.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for rows packed tightly, which pixel() relies on. The size is filled
    // in only after the whole picture has been decoded.
    if (png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr)) {
        img.width = static_cast<int>(png.width);
        img.height = static_cast<int>(png.height);
    }
    png_image_free(&png);
    return img;
}

class GolfRun : public ::testing::Test {
protected:
    // Runs the game on a script; the exit status, with its output in m_output.
    int golf(const std::string& script, const std::string& shots, const std::string& data = GOLF_DATA_DIR,
             const std::string& prefs = "") {
        std::ofstream(m_dir / "script.txt") << script;
        std::string command = std::string(GOLF_BINARY) + " --headless --size 480x320 --script " +
                              (m_dir / "script.txt").string() + " --shots " + (m_dir / shots).string() + " --data " +
                              data + " --prefs " + (prefs.empty() ? (m_dir / "prefs").string() : prefs);
        return test_support::runCommand(command, m_dir / "out.txt", m_output);
    }

    // Must stay declared before m_dir: members are initialised in this order, and m_dir is taken
    // from this folder's path.
    test_support::TempFolder m_folder{"golf_headless"};
    const fs::path& m_dir = m_folder.path();
    std::string m_output;
};

// The title screen opens on the sky gradient; the main menu follows; the
// same script gives the same pictures byte for byte.
TEST_F(GolfRun, TitleThenMenuRunsRepeatExactly) {
    const char* script =
        "at 100 shot title.png\n"
        "at 3000 shot menu.png\n"
        "at 3100 key down\n"
        "at 3300 shot moved.png\n"
        "at 3400 end\n";
    ASSERT_EQ(golf(script, "a"), 0) << m_output;
    ASSERT_EQ(golf(script, "b"), 0) << m_output;
    Image title = readPng(m_dir / "a/title.png"), menu = readPng(m_dir / "a/menu.png");
    Image moved = readPng(m_dir / "a/moved.png");
    ASSERT_EQ(title.width, 480);
    ASSERT_EQ(title.height, 320);
    EXPECT_EQ(title.pixel(0, 0), 0x005995u);  // the top row of the sky
    int changed = 0;
    for (int y = 0; y < 320; y++) {
        for (int x = 0; x < 480; x++) changed += menu.pixel(x, y) != moved.pixel(x, y);
    }
    EXPECT_GT(changed, 100);  // the selection moved down one entry
    changed = 0;
    for (int y = 0; y < 320; y++) {
        for (int x = 0; x < 480; x++) changed += title.pixel(x, y) != menu.pixel(x, y);
    }
    EXPECT_GT(changed, 480 * 320 / 2);  // the hole behind the menu replaced the title
    for (const char* shot : {"title.png", "menu.png", "moved.png"}) {
        std::ifstream a(m_dir / "a" / shot, std::ios::binary), b(m_dir / "b" / shot, std::ios::binary);
        // The files themselves are compared, not the decoded pixels, so the PNG encoding has to
        // repeat as well as the drawing.
        std::string bytesA((std::istreambuf_iterator<char>(a)), {}), bytesB((std::istreambuf_iterator<char>(b)), {});
        EXPECT_EQ(bytesA, bytesB) << shot;
    }
}

// A saved record of the wrong size is kept aside with its bytes, not saved
// over, and the player sees a notice at the top of the menu.
TEST_F(GolfRun, DamagedRecordIsKeptAsideAndTheNoticeShows) {
    const char* script = "at 3000 shot menu.png\nat 3100 end\n";
    ASSERT_EQ(golf(script, "plain"), 0) << m_output;
    // Clears what the first run may have stored, so that the file written below is the only record
    // the second run finds.
    fs::remove_all(m_dir / "prefs");
    fs::create_directories(m_dir / "prefs");
    std::ofstream(m_dir / "prefs/brambletongolf", std::ios::binary) << "seventeen bytes!!";
    ASSERT_EQ(golf(script, "told"), 0) << m_output;
    EXPECT_NE(m_output.find("brambletongolf: 17 bytes, not 40; kept as " + (m_dir / "prefs/brambletongolf.damaged").string()),
              std::string::npos)
        << m_output;
    std::ifstream kept(m_dir / "prefs/brambletongolf.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "seventeen bytes!!");
    Image plain = readPng(m_dir / "plain/menu.png"), told = readPng(m_dir / "told/menu.png");
    ASSERT_EQ(told.width, 480);
    int changed = 0, changedBelow = 0;
    for (int y = 0; y < 320; y++) {
        // The row picks the counter: rows 0 to 39 go to changed, the rest to changedBelow. The
        // notice must alter the top band, while everything under it matches the undamaged run
        // pixel for pixel.
        for (int x = 0; x < 480; x++) (y < 40 ? changed : changedBelow) += plain.pixel(x, y) != told.pixel(x, y);
    }
    EXPECT_GT(changed, 2000);  // the notice's panel and lines at the top
    EXPECT_EQ(changedBelow, 0);
}

// A folder where no file can be made: each sound switch saves and fails; the
// first failure is told in one line and a notice, the later ones not again.
TEST_F(GolfRun, FailedSavesAreToldOnce) {
    const char* script =
        "at 3000 key down\nat 3050 key down\nat 3100 key enter\nat 3200 key enter\nat 3400 shot menu.png\nat 3500 end\n";
    ASSERT_EQ(golf(script, "saved"), 0) << m_output;
    // Files cannot be created in /proc/self even by root, whereas a folder with its write
    // permission removed would not stop a test that runs as root.
    ASSERT_EQ(golf(script, "failed", GOLF_DATA_DIR, "/proc/self"), 0) << m_output;
    // The whole output is compared, so a second message from the second press of enter would fail
    // the test.
    EXPECT_EQ(m_output,
              "sound music\ngolf: /proc/self/brambletongolf: cannot be saved (No such file or directory); rounds and "
              "best scores are not kept\n");
    Image saved = readPng(m_dir / "saved/menu.png"), failed = readPng(m_dir / "failed/menu.png");
    ASSERT_EQ(failed.width, 480);
    int changed = 0;
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 480; x++) changed += saved.pixel(x, y) != failed.pixel(x, y);
    }
    EXPECT_GT(changed, 2000);  // the notice at the top
}

// The exit status is 1 here and 2 for a malformed script, so a caller can tell the two failures
// apart.
TEST_F(GolfRun, MissingDataFolderIsNamed) {
    std::string missing = (m_dir / "nowhere").string();
    EXPECT_EQ(golf("at 0 end\n", "f", missing), 1);
    EXPECT_EQ(m_output, "golf: the data folder " + missing + " does not exist (use --data DIR)\n");
}

// The first line is valid and asks for a shot at time 0. That the picture is missing shows that
// the whole script is read before the game starts, not line by line as it runs.
TEST_F(GolfRun, MalformedScriptStopsBeforeTheStart) {
    EXPECT_EQ(golf("at 0 shot a.png\nat 10 tap 5\n", "c"), 2);
    EXPECT_EQ(m_output, (m_dir / "script.txt").string() + ":2: 'tap' needs two numbers\n");
    EXPECT_FALSE(fs::exists(m_dir / "c/a.png"));
}

}  // namespace

namespace {

// Quit in the main menu ends the run cleanly before its script does: the
// later screenshot is never taken.
TEST_F(GolfRun, QuitFromTheMainMenuEndsTheRunBeforeItsScript) {
    // The status is 0 although the script's own end at 6000 was never reached.
    ASSERT_EQ(golf("at 1000 key Q\nat 5000 shot late.png\nat 6000 end\n", "q"), 0) << m_output;
    EXPECT_FALSE(fs::exists(m_dir / "q/late.png"));
    EXPECT_TRUE(fs::exists(m_dir / "prefs/brambletongolf"));
}

// The computer golfer plays on a record of its own, in a temporary folder
// removed at the end: the player's round and best rounds stay byte for byte.
TEST_F(GolfRun, AutoplayLeavesThePlayersRecordAlone) {
    fs::path game = m_dir / "data-home" / "Brambleton" / "Golf";
    fs::create_directories(game);
    fs::create_directories(m_dir / "tmp");
    // 40 bytes is the size the game accepts for a record. Building it as a std::string lets the
    // stream below write all of them; a plain C string would stop at its first zero byte.
    std::string record(40, '\0');
    record[0] = 17;  // hole 18 next, 60 strokes, best rounds 75 and 80
    record[2] = 60;
    record[12] = 75;
    record[16] = 80;
    std::ofstream(game / "brambletongolf", std::ios::binary) << record;
    // Built by hand because golf() passes --prefs, and this test needs the place the game picks by
    // itself. HOME, XDG_DATA_HOME and TMPDIR all point into the test's folder, so the run stays
    // away from the record of whoever runs the tests.
    std::string command = "HOME=" + (m_dir / "home").string() + " XDG_DATA_HOME=" + (m_dir / "data-home").string() +
                          " TMPDIR=" + (m_dir / "tmp").string() + " " + GOLF_BINARY +
                          " --headless --autoplay --holes 18 --data " + GOLF_DATA_DIR + " > " +
                          (m_dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(game / "brambletongolf", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), record);
    // Since TMPDIR led here, anything the computer golfer's own record left behind would still be
    // in this folder.
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

}  // namespace
