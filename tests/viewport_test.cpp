#include <gtest/gtest.h>

#include <vector>

#include "GameCodes.h"
#include "Host.h"
#include "Vdisplay.h"
#include "Viewport.h"

namespace {

class FakeClock : public Vclock {
public:
    int64_t nowMs() override { return m_now; }
    void sleepMs(int ms) override {
        m_slept.push_back(ms);
        // Sleeping moves the fake time forward, so a wait loop that rereads the clock ends at once
        // and its slices stay exact.
        m_now += ms;
    }
    int64_t m_now = 5000;
    std::vector<int> m_slept;
};

class CountingPresenter : public Vpresenter {
public:
    void redrawAll() override { m_frames++; }
    void redraw(int x0, int y0, int x1, int y1) override { m_bands.push_back({x0, y0, x1, y1}); }
    int m_frames = 0;
    std::vector<std::vector<int>> m_bands;
};

class ViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Vclock::m_current;
        // The clock is swapped before the viewport exists because FramePacing counts its first
        // frame from 5000, the fake start time.
        Vclock::m_current = &m_clock;
        m_view = new Viewport();
        m_view->init(new Vdisplay());
        m_view->m_presenter = &m_presenter;
        m_view->setWidthHeight(100, 80);
        // Drops whatever the setup recorded, so each test starts from an empty list.
        m_view->m_rectsUsed = 0;
    }
    void TearDown() override {
        m_view->removeAllStar();
        // m_clock dies with the fixture, so the global pointer must not keep pointing at it.
        Vclock::m_current = m_saved;
    }
    std::vector<std::vector<int>> rects() {
        std::vector<std::vector<int>> out;
        // m_rectsUsed counts ints, not rectangles: each takes four, as x0, y0, x1, y1.
        for (int i = 0; i < m_view->m_rectsUsed; i += 4) {
            out.push_back({m_view->m_rects[i], m_view->m_rects[i + 1], m_view->m_rects[i + 2], m_view->m_rects[i + 3]});
        }
        return out;
    }
    FakeClock m_clock;
    Vclock* m_saved = nullptr;
    CountingPresenter m_presenter;
    // Declared last and so destroyed first, while the presenter and clock it uses still exist.
    ref<Viewport> m_view;
};

using Rects = std::vector<std::vector<int>>;

TEST_F(ViewportTest, MergesOverlappingRectangles) {
    struct Case {
        Rects recorded;
        Rects result;
    } cases[] = {
        {{{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        {{{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},  // a shared horizontal edge merges
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},  // a vertical one does not
        {{{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
        {{{200, 0, 210, 10}}, {}},  // outside the screen
        {{{-5, -5, 5, 5}}, {{0, 0, 5, 5}}},
        {{{0, 0, 4, 4}, {10, 0, 14, 4}, {3, 0, 11, 2}}, {{0, 0, 14, 4}}},  // a bridge merges both
    };
    for (const Case& c : cases) {
        m_view->m_rectsUsed = 0;
        // In the bridge case the third rectangle first grows {0, 0, 4, 4} to {0, 0, 11, 4}; that
        // now overlaps {10, 0, 14, 4}, giving {0, 0, 14, 4}. One merge can therefore cause
        // another.
        for (const auto& r : c.recorded) m_view->redraw(r[0], r[1], r[2], r[3]);
        EXPECT_EQ(rects(), c.result);
    }
}

// A full list never drops a rectangle: the seventeenth joins the first (and
// whatever that then overlaps), so every one is still drawn.
TEST_F(ViewportTest, SeventeenthSeparateRectangleJoinsTheFirst) {
    // The 2 x 2 squares alternate between rows 0 and 10, so none touch. The last, at x 80, joins
    // the first into {0, 0, 82, 2}, which swallows the other even squares and leaves the eight odd
    // ones alone.
    for (int i = 0; i < 17; i++) m_view->redraw(i * 5, 10 * (i % 2), i * 5 + 2, 10 * (i % 2) + 2);
    EXPECT_LE(m_view->m_rectsUsed, 64);
    for (int i = 0; i < 17; i++) {
        int x0 = i * 5, y0 = 10 * (i % 2), covered = 0;
        for (int e = 0; e < m_view->m_rectsUsed; e += 4) {
            covered += m_view->m_rects[e] <= x0 && m_view->m_rects[e + 1] <= y0 &&
                       m_view->m_rects[e + 2] >= x0 + 2 && m_view->m_rects[e + 3] >= y0 + 2;
        }
        // Exactly one: 0 would mean a lost square, 2 an overlap left unmerged.
        EXPECT_EQ(covered, 1) << i;
    }
}

TEST_F(ViewportTest, KeyQueueAndHeldKeys) {
    for (int i = 0; i < 10; i++) m_view->keyDownSys(static_cast<char>('0' + i));
    // '9' found the queue full, yet it still counts as held: the two states are kept apart.
    EXPECT_TRUE(m_view->keyDown('9'));
    for (int i = 0; i < 9; i++) m_view->keyUpSys(static_cast<char>('0' + i));
    std::vector<char> got;
    while (m_view->keyWaiting()) got.push_back(m_view->keyGet());
    EXPECT_EQ(got.size(), 9u);  // the tenth is lost
    EXPECT_EQ(got.back(), '8');
    EXPECT_EQ(m_view->keyGet(), 0);

    EXPECT_TRUE(m_view->keyDown('9'));
    m_view->keyUpSys('9');
    EXPECT_FALSE(m_view->keyDown('9'));

    m_view->keyDownSys(1);
    // Empties the queue while 1 stays held, so the check below sees only what the touch adds.
    m_view->keyGet();
    m_view->keyDownSys(5);  // a touch while an arrow is held
    EXPECT_TRUE(m_view->keyDown(5));
    EXPECT_FALSE(m_view->keyWaiting());
    m_view->keyUpSys(1);

    m_view->keyDownSys('+');  // a spread is queued, and released by the host at once
    m_view->keyUpSys('+');
    EXPECT_FALSE(m_view->keyDown('+'));
    EXPECT_EQ(m_view->keyGet(), '+');
    m_view->keyDownSys(-56);  // a code above 127 is queued, never held
    EXPECT_EQ(m_view->keyGet(), -56);

    m_view->keyDownSys('5');
    EXPECT_TRUE(m_view->keyPress(0, '5'));
    // '7' was released and read long before, so equal arguments alone are enough here.
    EXPECT_TRUE(m_view->keyPress('7', '7'));
    EXPECT_FALSE(m_view->keyPress('7', '6'));
}

// Each tap keeps its own place in the queue: a finger that lifts elsewhere,
// or a second tap, before the game takes the first cannot move it, and a
// place the game has cleared after the first does not leave the second
// without one (a list menu takes a placeless tap as its selected entry).
TEST_F(ViewportTest, QueuedTapsKeepTheirPlaces) {
    m_view->m_touchX = 240, m_view->m_touchY = 62;
    m_view->keyDownSys(Key::Touch);
    m_view->m_touchX = 300, m_view->m_touchY = 200;
    m_view->keyDownSys(Key::Touch);
    m_view->m_touchX = 310, m_view->m_touchY = 210;  // the second finger lifted here
    EXPECT_EQ(m_view->keyGet(), Key::Touch);
    EXPECT_EQ(m_view->m_touchX.load(), 240);
    EXPECT_EQ(m_view->m_touchY.load(), 62);
    m_view->m_touchX = 0, m_view->m_touchY = 0;  // the game has used the place
    EXPECT_EQ(m_view->keyGet(), Key::Touch);
    EXPECT_EQ(m_view->m_touchX.load(), 300);
    EXPECT_EQ(m_view->m_touchY.load(), 200);
}

TEST_F(ViewportTest, FramePacing) {
    m_clock.m_now += 5;
    m_view->waitMs(32);
    ASSERT_EQ(m_clock.m_slept.size(), 1u);
    // 5 of the 32 ms have already passed, which leaves 27.
    EXPECT_EQ(m_clock.m_slept[0], 27);
    EXPECT_EQ(m_view->m_frameMs, 32);
    m_clock.m_now += 50;
    m_view->waitMs(32);
    EXPECT_EQ(m_clock.m_slept.size(), 1u);
    // The frame took longer than asked: no sleep, and the real 50 ms is reported.
    EXPECT_EQ(m_view->m_frameMs, 50);
    m_view->waitMs(120);  // a long wait sleeps in slices
    EXPECT_EQ(m_clock.m_slept, (std::vector<int>{27, 50, 50, 20}));
    EXPECT_EQ(m_view->m_frameMs, 120);
    m_view->m_stopped = true;
    m_clock.m_now += 1;
    m_view->waitMs(32);
    // 31 ms would remain, but a stopped viewport does not sleep.
    EXPECT_EQ(m_clock.m_slept.size(), 4u);
}

TEST_F(ViewportTest, RenderDrawsAndShowsChangedRectangles) {
    m_view->setColor(static_cast<int>(0xFF000000));
    ref<Vsprite> s = new Vsprite(10, 10, 4, 4, static_cast<int>(0xFFFF0000));
    m_view->add(s);
    m_view->render();
    EXPECT_EQ(m_presenter.m_frames, 1);
    EXPECT_EQ(m_view->m_rectsUsed, 0);
    EXPECT_EQ(m_view->m_pixels[10 * 100 + 10], static_cast<int>(0xFFFF0000));
    // The sprite covers columns 10 to 13; its right edge, 14, is exclusive.
    EXPECT_EQ(m_view->m_pixels[10 * 100 + 14], static_cast<int>(0xFF000000));
    m_view->render();  // nothing changed: nothing to show
    EXPECT_EQ(m_presenter.m_frames, 1);
    // Positions are fixed point with 32768 to the pixel, so this moves the sprite one column
    // right, to 11 to 14.
    s->addXy(32768, 0);
    m_view->render();
    EXPECT_EQ(m_presenter.m_frames, 2);
    EXPECT_EQ(m_view->m_pixels[10 * 100 + 10], static_cast<int>(0xFF000000));  // the old place shows the background
    EXPECT_EQ(m_view->m_pixels[10 * 100 + 14], static_cast<int>(0xFFFF0000));
}

TEST_F(ViewportTest, WipeShowsBands) {
    ref<Viewport> tall = new Viewport();
    tall->init(new Vdisplay());
    tall->m_presenter = &m_presenter;
    tall->setWidthHeight(320, 480);
    tall->wipeTopToBottom();
    // 480 rows in bands of 20. No redraw() is needed first, since setting up the viewport already
    // left changes to show.
    EXPECT_EQ(m_presenter.m_bands.size(), 24u);
    EXPECT_EQ(m_presenter.m_bands[23], (std::vector<int>{0, 460, 320, 480}));
    EXPECT_EQ(tall->m_rectsUsed, 0);
    m_presenter.m_bands.clear();
    tall->wipeLeftToRight();  // nothing changed since
    EXPECT_TRUE(m_presenter.m_bands.empty());
    // A single changed pixel is enough to make the wipe run over its full 16 bands.
    tall->redraw(0, 0, 1, 1);
    tall->wipeLeftToRight();
    EXPECT_EQ(m_presenter.m_bands.size(), 16u);
}

TEST_F(ViewportTest, ChildViewportCopiesItsPixels) {
    ref<Viewport> inner = new Viewport();
    inner->setWidthHeight(4, 2);
    for (int i = 0; i < 8; i++) inner->m_pixels[i] = i + 1;
    inner->setExtent(20, 30, 24, 32);
    Array<int> frame = V::allocInt(100 * 80);
    // The clip takes only columns 21 and 22 of the child. Frame pixel (22, 31) is child column 2,
    // row 1, so index 1 * 4 + 2 = 6, which holds 7. Columns 20 and 23 belong to the child but lie
    // outside the clip and stay 0.
    inner->draw(frame, 100, 80, 21, 30, 23, 32);
    EXPECT_EQ(frame[30 * 100 + 21], 2);
    EXPECT_EQ(frame[31 * 100 + 22], 7);
    EXPECT_EQ(frame[30 * 100 + 20], 0);
    EXPECT_EQ(frame[30 * 100 + 23], 0);
}

}  // namespace
