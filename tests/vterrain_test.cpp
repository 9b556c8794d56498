#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <filesystem>

#include "Host.h"
#include "TerrainFixture.h"
#include "Vswf.h"
#include "Vterrain.h"

namespace {

constexpr int PX = 32768;  // one map pixel
constexpr int W = 480, H = 320;
constexpr int SKY_TOP = 0x3060C0, SKY_BOTTOM = 0xC0D8F0;

int depthOf(int pixel) { return static_cast<int>(static_cast<uint32_t>(pixel) >> 24); }

// A flat map of one class at the given height value.
ref<VpolyTerrain> flatMap(ref<Vilib> lib, int height) {
    ref<VpolyTerrain> map = new VpolyTerrain();
    map->init(512, 512, 2048, 4);
    map->finish();
    map->setColor(0, height);
    map->setTexture(0, lib, 2);
    map->makeHeight();
    return map;
}

// Counts the ground renders.
class CountingTerrain : public Vterrain {
public:
    CountingTerrain(int w, int h) : Vterrain(w, h, true) {}
    void drawTerrain(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) override {
        m_renders.push_back({left, top, right, bottom});
        Vterrain::drawTerrain(frame, stride, rows, left, top, right, bottom);
    }
    std::vector<std::vector<int>> m_renders;
};

class VterrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedThreads = Vterrain::m_threads;
        m_savedLanes = Vterrain::m_vectorPaint;
        Vterrain::m_threads = 1;
        m_lib = terrain_fixture::memoryLibrary();
    }
    void TearDown() override {
        Vterrain::m_threads = m_savedThreads;
        Vterrain::m_vectorPaint = m_savedLanes;
    }

    ref<Vterrain> view(ref<VpolyTerrain> map, bool ownBuffer = true) {
        ref<Vterrain> v = new Vterrain(W, H, ownBuffer);
        v->m_ground = map;
        v->m_texLib = m_lib;
        v->m_waterIndex = terrain_fixture::WATER;
        v->setHorizon(100);
        v->setSkyGradient(SKY_TOP, SKY_BOTTOM);
        return v;
    }
    // A view that counts its renders, over the hilly map, on a screen of its size.
    ref<CountingTerrain> countingViewOn(ref<Viewport> screen) {
        screen->setWidthHeight(W, H);
        ref<CountingTerrain> v = new CountingTerrain(W, H);
        v->m_ground = terrain_fixture::hillyMap(m_lib);
        v->m_texLib = m_lib;
        v->setHorizon(100);
        v->setSkyGradient(SKY_TOP, SKY_BOTTOM);
        v->setWxhz(256 * PX, 6 * PX, 460 * PX);
        screen->add(v.get());
        return v;
    }
    // The whole view rendered into its own buffer, its rows W pixels apart.
    Array<int> render(ref<Vterrain> v) {
        v->m_dirty = true;
        v->renderTerrain();
        Array<int> px(W * H);
        for (int y = 0; y < H; y++) std::copy_n(v->m_pixels.a + y * v->ownStride(), W, px.a + y * W);
        return px;
    }
    // The same from a cleared buffer and cleared column tops.
    std::vector<int> freshRender(ref<Vterrain> v) {
        std::fill(v->m_colTop.a, v->m_colTop.a + v->m_colTop.length, 0);
        std::fill(v->m_pixels.a, v->m_pixels.a + v->m_pixels.length, 0);
        Array<int> px = render(v);
        std::vector<int> out(px.a, px.a + px.length);
        out.insert(out.end(), v->m_colTop.a, v->m_colTop.a + v->m_colTop.length);
        return out;
    }

    // A render one column and one pixel at a time, then the same with the
    // columns over threads and the pixels eight at a time: the same pixels.
    void expectEveryWayAlike(ref<Vterrain> v, const std::string& what) {
        Vterrain::m_threads = 1;
        Vterrain::m_vectorPaint = false;
        std::vector<int> single = freshRender(v);
        struct Way {
            int threads;
            bool lanes;
        };
        for (Way way : {Way{1, true}, Way{2, true}, Way{3, false}}) {
            // Without the eight-at-a-time path that would be the first render again.
            if (way.threads == 1 && !Vterrain::vectorPaintAvailable()) continue;
            Vterrain::m_threads = way.threads;
            Vterrain::m_vectorPaint = way.lanes;
            ASSERT_EQ(freshRender(v), single) << what << ": " << way.threads << " threads, lanes " << way.lanes;
        }
    }

    // Ends a test of the lanes where this build or processor has none.
    void skipWithoutLanes() {
        if (!Vterrain::vectorPaintAvailable()) GTEST_SKIP() << "no AVX2: eight pixels at a time not compared, threads were";
    }

    int m_savedThreads = 1;
    bool m_savedLanes = true;
    ref<Vilib> m_lib;
};

TEST_F(VterrainTest, SkyGradientRunsToTenRowsBelowTheHorizon) {
    ref<Vterrain> v = view(nullptr);
    EXPECT_EQ(v->m_sky.length, H);
    EXPECT_EQ(v->m_colTop.length, W);
    EXPECT_EQ(v->m_sky[0], static_cast<int>(0xFF000000u | SKY_TOP));
    // Row 109: f = 109 * (32768 / 110); each channel top + (bottom - top) * f >> 15.
    int f = 109 * (32768 / 110), rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int a = (SKY_TOP >> shift) & 255, b = (SKY_BOTTOM >> shift) & 255;
        rgb |= (a + (((b - a) * f) >> 15)) << shift;
    }
    EXPECT_EQ(v->m_sky[109], static_cast<int>(0xFF000000u | rgb));
    for (int r = 110; r < H; r++) ASSERT_EQ(v->m_sky[r], SKY_BOTTOM) << r;

    v->setSkyGradient(0x123456, 0x123456);
    for (int r = 0; r < H; r++) ASSERT_EQ(v->m_sky[r], 0x123456) << r;
}

TEST_F(VterrainTest, FlatGroundMeetsEachRowWhereItsRayDoes) {
    ref<Vterrain> v = view(flatMap(m_lib, 50));
    v->setWxhz(256 * PX, 3 * PX, 400 * PX);
    Array<int> px = render(v);
    int x = W / 2;
    // The ray of row r meets the ground 1536 / (r - 100) map pixels ahead;
    // it paints row r - 1 with half that distance as its depth, also in the
    // rows from 292 on, whose ground lies nearer than the ray's start.
    for (int r = 104; r < H; r++) {
        int depth = depthOf(px[(r - 1) * W + x]);
        int expected = 1536 / (r - 100) / 2;
        ASSERT_NEAR(depth, expected, 1 + expected / 8) << r;
    }
    // Level and rising rays see sky; the distance counter ends the others
    // near 511 map pixels (the steps it counts run a little short of the ray).
    for (int r = 0; r <= 100; r++) ASSERT_EQ(px[r * W + x], v->m_sky[r]) << r;
    EXPECT_GE(v->m_colTop[x], 101);
    EXPECT_LE(v->m_colTop[x], 103);
}

TEST_F(VterrainTest, RaysAboveTheGroundPaintOnlySky) {
    ref<Vterrain> v = view(flatMap(m_lib, 50));
    v->setHorizon(H);  // every row looks upwards
    v->setSkyGradient(SKY_TOP, SKY_BOTTOM);
    v->setWxhz(256 * PX, 3 * PX, 256 * PX);
    Array<int> px = render(v);
    for (int r = 0; r < H; r++) ASSERT_EQ(px[r * W + 17], v->m_sky[r]) << r;
    EXPECT_EQ(v->m_colTop[17], H);
}

TEST_F(VterrainTest, OffTheMapTheGroundIsWater) {
    ref<Vterrain> v = view(flatMap(m_lib, 50));
    v->m_ground->setTexture(1, m_lib, 6);
    v->m_waterIndex = 1;
    // Standing at the map's southern edge looking south: all ground off the map.
    v->setWxhz(256 * PX, 3 * PX, 511 * PX + PX / 2);
    v->setHeading(16384);
    Array<int> px = render(v);
    int x = W / 2, r = 200;
    int texel = px[r * W + x] & 0xFFFFFF;
    bool fromWater = false;
    ref<Vpicture> water = m_lib->loadPicture(6);
    for (int i = 0; i < 64 * 64; i++) fromWater |= (water->m_pixels[i] & 0xFFFFFF) == texel;
    EXPECT_TRUE(fromWater);
}

TEST_F(VterrainTest, ProjectsByFocalLengthAndHidesTheNearAndBehind) {
    ref<Vterrain> v = view(flatMap(m_lib, 0));
    v->setWxyz(200 * PX, 0, 300 * PX);
    ref<Vsprite> s = new Vsprite(0, 0, 1, 1, 0);
    struct Case {
        int ahead, right;
        bool shown;
        int x, scale;
    } cases[] = {
        {100, 10, true, W * 16384 + 1677720, 167772},  // 51.2 pixels right of the centre
        {256, 0, true, W * 16384, 65536},            // scale 1 drawn at scale 2
        {9, 0, true, W * 16384, 1864135},
        {7, 0, false, 0, 0},
        {-50, 0, false, 0, 0},
        {8200, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        s->setExtent(1, 1, 2, 2);
        s->setWxyz(200 * PX + c.right * PX, 0, 300 * PX - c.ahead * PX);
        v->setScreenCoords(s);
        if (!c.shown) {
            EXPECT_EQ(s->m_x0 | s->m_y0 | s->m_x1 | s->m_y1, 0) << c.ahead;
            continue;
        }
        EXPECT_EQ(s->m_left, c.x) << c.ahead;
        EXPECT_EQ(s->m_scaleNow, c.scale) << c.ahead;
        EXPECT_EQ(s->m_top, 100 * 32768) << c.ahead;
        EXPECT_EQ(s->m_z, (c.ahead * PX >> 1) - 32768) << c.ahead;
    }
}

TEST_F(VterrainTest, HeadingsTurnTheProjection) {
    ref<Vterrain> v = view(flatMap(m_lib, 0));
    v->setWxyz(200 * PX, 0, 200 * PX);
    v->lookAt(300 * PX, 200 * PX);  // due east
    EXPECT_EQ(v->getHeading(), 8192);
    EXPECT_NEAR(v->rotateZ(100 * PX, 0), 100 * PX, 200);
    EXPECT_NEAR(v->rotateX(0, -10 * PX), 10 * PX, 20);  // south is to the right
    v->move(10 * PX);
    EXPECT_NEAR(v->m_wx, 210 * PX, 20);
    EXPECT_NEAR(v->m_wz, 200 * PX, 20);
    v->setHeading(32768 + 16384);
    EXPECT_EQ(v->getHeading(), 16384);
    EXPECT_EQ(v->m_cos, V::fcos(16384));
}

TEST_F(VterrainTest, CameraHeightsFollowTheGround) {
    ref<Vterrain> v = view(flatMap(m_lib, 50));
    v->setWxhz(100 * PX, 2 * PX, 100 * PX);
    EXPECT_EQ(v->m_wy, 50 * 4096 + 2 * PX);
    v->setAboveGround();
    EXPECT_EQ(v->m_wy, 50 * 4096 + 4 * PX);
    v->setHeight(10 * PX);
    EXPECT_EQ(v->m_wy, 50 * 4096 + 10 * PX);
    v->setAboveGround();
    EXPECT_EQ(v->m_wy, 50 * 4096 + 10 * PX);
}

TEST_F(VterrainTest, PartialRendersReadColumnTopsAndRewriteThemOnlyFromRowZero) {
    ref<Vterrain> v = view(terrain_fixture::hillyMap(m_lib));
    v->setWxhz(256 * PX, 6 * PX, 460 * PX);
    Array<int> px = render(v);
    std::vector<short> tops(v->m_colTop.a, v->m_colTop.a + W);
    std::vector<int> full(px.a, px.a + W * H);

    // A rectangle wholly above the ground: nothing to march, the own buffer's sky stays.
    int skyBottom = *std::min_element(tops.begin(), tops.end()) - 3;
    ASSERT_GT(skyBottom, 20);
    std::fill(px.a, px.a + W * H, 0x01020304);
    v->drawTerrain(px, W, H, 0, 10, W, skyBottom);
    for (int i = 0; i < W * H; i++) ASSERT_EQ(px[i], 0x01020304) << i;
    EXPECT_EQ(std::vector<short>(v->m_colTop.a, v->m_colTop.a + W), tops);

    // The same without an own buffer paints the sky rows of the rectangle.
    ref<Vterrain> direct = view(v->m_ground, false);
    direct->setWxyz(v->m_wx, v->m_wy, v->m_wz);
    Array<int> frame(W * H);
    direct->drawTerrain(frame, W, H, 0, 0, W, H);
    std::fill(frame.a, frame.a + W * H, 0);
    direct->drawTerrain(frame, W, H, 0, 10, W, skyBottom);
    EXPECT_EQ(frame[9 * W + 5], 0);
    EXPECT_EQ(frame[10 * W + 5], direct->m_sky[10]);
    EXPECT_EQ(frame[(skyBottom - 1) * W + 5], direct->m_sky[skyBottom - 1]);
    EXPECT_EQ(frame[skyBottom * W + 5], 0);

    // Ground rows from below with top > 0: tops unchanged, pixels above top untouched.
    std::copy(full.begin(), full.end(), px.a);
    v->drawTerrain(px, W, H, 100, 150, 300, H);
    EXPECT_EQ(std::vector<short>(v->m_colTop.a, v->m_colTop.a + W), tops);
    for (int x = 100; x < 300; x++) ASSERT_EQ(px[149 * W + x], full[149 * W + x]);

    // A thin strip at the bottom: samples fill the columns up to its top and
    // keep their own colours and depths.
    std::fill(px.a, px.a + W * H, 0);
    v->drawTerrain(px, W, H, 0, H - 6, W, H);
    for (int i = (H - 6) * W; i < W * H; i++) ASSERT_EQ(px[i], full[i]) << i;

    // From row 0 the tops of the rectangle's columns are remade.
    std::fill(v->m_colTop.a, v->m_colTop.a + W, 0);
    v->drawTerrain(px, W, H, 100, 0, 300, H);
    for (int x = 0; x < W; x++) ASSERT_EQ(v->m_colTop[x], x >= 100 && x < 300 ? tops[x] : 0) << x;
}

TEST_F(VterrainTest, ObjectMovesRedrawTwoRectanglesAndCameraTurnsRenderOnce) {
    ref<Viewport> screen = new Viewport();
    ref<CountingTerrain> v = countingViewOn(screen);
    ref<Vsprite> ball = new Vsprite(v.get(), m_lib, terrain_fixture::BALL_PICTURE, 0, 0);
    ball->setWxyz(250 * PX, v->m_ground->getHeight(250 * PX, 400 * PX), 400 * PX);
    screen->render();
    ASSERT_EQ(v->m_renders.size(), 1u);
    EXPECT_EQ(v->m_renders[0], (std::vector<int>{0, 0, W, H}));
    EXPECT_FALSE(v->m_dirty);

    ball->addWxyz(20 * PX, 0, 0);
    screen->renderChangeDetect(0, 0, 32768);
    EXPECT_EQ(screen->m_rectsUsed, 8);
    screen->render();
    EXPECT_EQ(v->m_renders.size(), 1u);

    v->setHeading(1);
    screen->render();
    ASSERT_EQ(v->m_renders.size(), 2u);
    EXPECT_EQ(v->m_renders[1], (std::vector<int>{0, 0, W, H}));
    screen->render();
    EXPECT_EQ(v->m_renders.size(), 2u);
    screen->removeAllStar();
}

TEST_F(VterrainTest, ObjectsHideBehindHillsAndCastShadows) {
    ref<Viewport> screen = new Viewport();
    screen->setWidthHeight(W, H);
    ref<Vterrain> v = view(terrain_fixture::hillyMap(m_lib));
    v->setWxhz(256 * PX, 6 * PX, 300 * PX);
    screen->add(v.get());
    // A ball on the ground near the camera, one far behind the northern ridge.
    ref<Vsprite> nearBall = new Vsprite(v.get(), m_lib, terrain_fixture::BALL_PICTURE, 0, 0);
    nearBall->setWxyz(256 * PX, v->m_ground->getHeight(256 * PX, 250 * PX) + 4 * PX, 250 * PX);
    nearBall->m_shadow = true;
    ref<Vsprite> hidden = new Vsprite(v.get(), m_lib, terrain_fixture::BALL_PICTURE, 0, 0);
    hidden->setWxyz(256 * PX, v->m_ground->getHeight(256 * PX, 20 * PX), 20 * PX);
    screen->render();
    EXPECT_GT(nearBall->m_x1, nearBall->m_x0);
    EXPECT_EQ(nearBall->m_hidden, 0);
    int cx = (nearBall->m_x0 + nearBall->m_x1) / 2, cy = (nearBall->m_y0 + nearBall->m_y1) / 2;
    EXPECT_EQ(screen->m_pixels[cy * W + cx] & 0xFFFFFF, 0xF4F4F0);
    EXPECT_GT(hidden->m_x1, hidden->m_x0);
    EXPECT_GT(hidden->m_hidden, 0);
    // The own buffer keeps the ground only.
    EXPECT_NE(v->m_pixels[cy * v->ownStride() + cx] & 0xFFFFFF, 0xF4F4F0);
    // The shadow darkens the ground at the foot of the ball, to its left.
    int darker = 0;
    for (int y = nearBall->m_y1 - 4; y < nearBall->m_y1; y++) {
        for (int x = nearBall->m_x0; x < cx; x++) {
            int shown = screen->m_pixels[y * W + x] & 0xFF, ground = v->m_pixels[y * v->ownStride() + x] & 0xFF;
            darker += shown < ground;
        }
    }
    EXPECT_GT(darker, 0);
    screen->removeAllStar();
}

TEST_F(VterrainTest, ThreadsAndLanesGiveTheSamePixels) {
    ref<Vterrain> v = view(terrain_fixture::hillyMap(m_lib));
    // In the middle, and at the map's corner looking out over the water.
    struct Camera {
        int x, z;
    };
    for (Camera c : {Camera{256, 300}, Camera{500, 20}}) {
        v->setWxhz(c.x * PX, 5 * PX, c.z * PX);
        for (int heading : {0, 3000, 9000, 20000, 27000}) {
            v->setHeading(heading);
            expectEveryWayAlike(v, std::to_string(c.x) + "," + std::to_string(c.z) + " heading " + std::to_string(heading));
        }
    }
    skipWithoutLanes();
}

// The wipes' waits only move the clock on.
class NoWaitClock : public Vclock {
public:
    int64_t nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    int64_t m_now = 1000;
};

// A wipe after a camera turn ray-casts the whole view once, with its first
// band, and its bands copy it: the screen shows the whole render.
TEST_F(VterrainTest, AWipeRendersTheWholeViewOnceAndCopiesItsBands) {
    NoWaitClock clock;
    Vclock* saved = Vclock::m_current;
    Vclock::m_current = &clock;
    Vterrain::m_threads = 3;
    ref<Viewport> screen = new Viewport();
    ref<CountingTerrain> v = countingViewOn(screen);
    screen->render();
    for (bool vertical : {true, false}) {
        v->m_renders.clear();
        v->setHeading(v->getHeading() + 3000);
        if (vertical) {
            screen->wipeLeftToRight();
        } else {
            screen->wipeTopToBottom();
        }
        ASSERT_EQ(v->m_renders.size(), 1u) << vertical;
        EXPECT_EQ(v->m_renders[0], (std::vector<int>{0, 0, W, H}));
        std::vector<int> shown(screen->m_pixels.a, screen->m_pixels.a + W * H);
        Array<int> whole = render(v);
        ASSERT_EQ(shown, std::vector<int>(whole.a, whole.a + W * H)) << vertical;
    }
    screen->removeAllStar();
    Vclock::m_current = saved;
}

// The own buffer's rows start on cache lines, an odd count of lines apart,
// so that a column's pixels spread over every cache set; resized views get a
// buffer of the new size, views without one none.
TEST_F(VterrainTest, OwnBufferRowsAreOddCountsOfCacheLinesApart) {
    struct Case {
        int width, stride;
    } cases[] = {{176, 176}, {480, 496}, {1920, 1936}, {2560, 2576}, {100, 112}};
    ref<Vterrain> v = view(nullptr);
    for (Case c : cases) {
        v->setWidthHeight(c.width, 30);
        EXPECT_EQ(v->ownStride(), c.stride) << c.width;
        EXPECT_EQ(v->m_pixels.length, c.stride * 30) << c.width;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(v->m_pixels.a) % 64, 0u) << c.width;
    }
    ref<Vterrain> direct = view(nullptr, false);
    direct->setWidthHeight(200, 30);
    EXPECT_FALSE(direct->hasOwnBuffer());
    EXPECT_EQ(direct->ownStride(), 0);
}

// More threads than any render before, and fewer again: the threads
// started later wait for their first job.
TEST_F(VterrainTest, ThreadCountsCanChangeBetweenRenders) {
    ref<Vterrain> v = view(terrain_fixture::hillyMap(m_lib));
    v->setWxhz(256 * PX, 5 * PX, 300 * PX);
    std::vector<int> single = freshRender(v);
    for (int threads : {2, 4, 3, 6, 8, 2, 7}) {
        Vterrain::m_threads = threads;
        for (int round = 0; round < 20; round++) ASSERT_EQ(freshRender(v), single) << threads << " threads";
    }
}

// The same polygon read again with other shapes: the view sees the new classes.
TEST_F(VterrainTest, AMapReadAgainIsSeenAnew) {
    ref<VpolyTerrain> map = terrain_fixture::hillyMap(m_lib);
    ref<Vterrain> v = view(map);
    v->setWxhz(256 * PX, 6 * PX, 460 * PX);
    std::vector<int> before = freshRender(v);
    std::vector<uint8_t> heights(map->m_heights.a, map->m_heights.a + map->m_heights.length);
    map->init(512, 512, 4096, 8);
    for (int k = 1; k < terrain_fixture::CLASSES; k++) map->addColor(k);
    terrain_fixture::addRectangle(map, 150, 200, 400, 470, terrain_fixture::SAND);
    map->finish();
    for (int k = 0; k < terrain_fixture::CLASSES; k++) map->setTexture(k, m_lib, k + 1);
    std::copy(heights.begin(), heights.end(), map->m_heights.a);
    std::vector<int> after = freshRender(v);
    EXPECT_NE(after, before);
    ref<Vterrain> fresh = view(map);
    fresh->setWxyz(v->m_wx, v->m_wy, v->m_wz);
    EXPECT_EQ(freshRender(fresh), after);
}

// On a course map too.
TEST_F(VterrainTest, ThreadsAndLanesGiveTheSamePixelsOnACourseMap) {
    std::string dir = GOLF_DATA_DIR;
    if (!std::filesystem::exists(dir + "/c0_holes_1-3")) GTEST_SKIP() << "no course map built";
    std::string saved = InputStream::m_resourceDir;
    InputStream::m_resourceDir = dir;
    ref<VpolyTerrain> map = new VpolyTerrain();
    ref<Vswf> reader = new Vswf();
    reader->make(map.cast<Vpolyn>(), String::intern("c0_holes_1-3"), 512, 512, 16900, 48, 0);
    InputStream::m_resourceDir = saved;
    int water = map->classify(m_lib, 0);
    map->makeHeight();
    ref<Vterrain> v = view(map);
    v->m_waterIndex = std::max(water, 0);
    v->setWxhz(89 * PX, 141986, 436 * PX);
    for (int heading = 0; heading < 32768; heading += 2048) {
        v->setHeading(heading);
        expectEveryWayAlike(v, "heading " + std::to_string(heading));
    }
    skipWithoutLanes();
}

// Texels that say where they are: red 4u + 1, green 4v + 1.
int placeTexel(int u, int v, int) { return (4 * u + 1) << 16 | (4 * v + 1) << 8 | 0x40; }

// Ground rising one height step per cell to the north and to the east alike:
// no shading (the shade compares with the ground a pixel south-east), and
// the ground along a ray is a straight line.
ref<VpolyTerrain> tiltedMap(ref<Vilib> lib) {
    ref<VpolyTerrain> map = flatMap(lib, 0);
    map->setTexture(0, lib, 1);
    for (int j = 0; j < 256; j++) {
        for (int i = 0; i < 256; i++) {
            map->m_heights[j * 256 + i] = static_cast<signed char>(std::clamp(128 + i - j, 0, 255));
        }
    }
    return map;
}

// At 1920x1080, looking north up the slope with the eye 10 map pixels above
// it, the rows from about 885 down meet the ground nearer than the ray's
// start (8 map pixels). Each of the ground's 64 x 64 texels has a colour of
// its own, so each pixel shows where its ray met the ground: in those rows
// all but 2 % show the texel under the point where their own ray meets the
// slope, not the one where the first sample lies.
TEST_F(VterrainTest, NearRowsShowTheTexelUnderTheirOwnRay) {
    constexpr int WIDE = 1920, TALL = 1080, HORIZON = 270, EYE = 10 * PX;
    m_lib->m_pictures[1] = terrain_fixture::memoryPicture(64, 64, placeTexel, 0);
    ref<Vterrain> v = new Vterrain(WIDE, TALL, true);
    v->m_ground = tiltedMap(m_lib);
    v->m_texLib = m_lib;
    v->setHorizon(HORIZON);
    v->setSkyGradient(SKY_TOP, SKY_BOTTOM);
    v->setWxhz(256 * PX, EYE, 256 * PX);
    v->renderTerrain();
    int looked = 0, elsewhere = 0;
    for (int r = 885; r < TALL; r++) {
        // Per sixteenth of a map pixel the ray of row r drops 4 k; it starts
        // 4 lower for each row beneath it, as the ray caster marches it.
        int k = r + 1 - HORIZON, lowered = 4 * (TALL - 1 - r);
        for (int x = 0; x < WIDE; x += 3) {
            int side = 4 * (x - WIDE / 2);  // sideways per sixteenth
            // Along the ray the ground rises (side + 2048) / 16 per sixteenth.
            double t = (EYE - lowered) / (4.0 * k + (side + 2048) / 16.0);
            int X = v->m_wx + static_cast<int>(side * t), Z = v->m_wz - static_cast<int>(2048 * t);
            int pixel = v->m_pixels[r * v->ownStride() + x];
            looked++;
            if (((pixel >> 16) & 255) / 4 != ((X >> 13) & 63) || ((pixel >> 8) & 255) / 4 != ((Z >> 13) & 63)) {
                elsewhere++;
            }
        }
    }
    EXPECT_LT(elsewhere * 50, looked) << elsewhere << " of " << looked << " pixels show another texel";
}

// FNV-1a of the pixels and column tops of a render.
uint32_t checksum(const std::vector<int>& words) {
    uint32_t h = 2166136261u;
    for (int w : words) {
        for (int b = 0; b < 32; b += 8) h = (h ^ ((static_cast<uint32_t>(w) >> b) & 255)) * 16777619u;
    }
    return h;
}

// Reference renders of the fixture: any change to the ray caster's pixels
// or depth bytes shows here.
TEST_F(VterrainTest, ReferenceRendersKeepTheirChecksums) {
    ref<Vterrain> v = view(terrain_fixture::hillyMap(m_lib));
    struct Case {
        int x, z, eye, heading, horizon;
        uint32_t sum;
    } cases[] = {
        {256, 460, 6, 0, 100, 417060080u},
        {256, 300, 5, 5461, 100, 3092101479u},
        {100, 100, 12, 20000, 60, 3998604141u},
        {500, 20, 4, 12000, 160, 2296155243u},
        {256, 256, 40, 30000, 240, 1735637450u},
    };
    for (const Case& c : cases) {
        v->setHorizon(c.horizon);
        v->setSkyGradient(SKY_TOP, SKY_BOTTOM);
        v->setWxhz(c.x * PX, c.eye * PX, c.z * PX);
        v->setHeading(c.heading);
        uint32_t sum = checksum(freshRender(v));
        EXPECT_EQ(sum, c.sum) << c.x << "," << c.z;
    }
}

}  // namespace
