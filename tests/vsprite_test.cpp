/*
 * Builds small trees of sprites and checks their child order, their integer extents, what they
 * redraw and what they write into a frame. Positions and scales are 17.15 fixed point, where 32768
 * is one pixel or scale 1. rescale turns position, anchor and scale into the extent m_x0 to m_y1
 * that pick then tests against, so it has to run first. renderChangeDetect does this for a tree
 * and sends changed rectangles to the root's redraw, where Recorder keeps them. m_inset is shared
 * by all sprites, so the layout test sets it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Viewport.h"
#include "Vsprite.h"

namespace {

ref<Vsprite> sprite(int x, int y, int w, int h, int color = 0) { return new Vsprite(x, y, w, h, color); }

// A root that keeps every rectangle it is asked to redraw.
class Recorder : public Vsprite {
public:
    // Nothing is passed on to the base class, so the tests see the requests and no pixel is drawn.
    // The using line keeps the other redraw overloads visible, which this override would hide.
    void redraw(int x0, int y0, int x1, int y1) override { m_seen.push_back({x0, y0, x1, y1}); }
    using Vsprite::redraw;
    std::vector<std::vector<int>> m_seen;
};

TEST(Sprite, ChildrenInDecreasingDepthLastAddedLast) {
    ref<Vsprite> parent = sprite(0, 0, 0, 0);
    ref<Vsprite> a = sprite(0, 0, 1, 1), b = sprite(0, 0, 1, 1), c = sprite(0, 0, 1, 1);
    // The depths are set before linking, so add has to find each place: a and c at 5 keep their
    // order of arrival, and b at 3 follows.
    a->setZ(5);
    b->setZ(3);
    c->setZ(5);
    parent->add(a);
    parent->add(b);
    parent->add(c);
    EXPECT_EQ(parent->getChild(), a);
    EXPECT_EQ(a->m_next, c);
    EXPECT_EQ(c->m_next, b);
    EXPECT_FALSE(b->m_next);
    parent->add(a);  // already linked: stays where it is
    EXPECT_EQ(parent->getChild(), a);
    EXPECT_EQ(a->m_next, c);
    parent->removeAll();
}

// Whole pixels become 17.15; beyond its range (a picture 32768 pixels high
// puts the ball there) the position wraps at 32 bits.
TEST(Sprite, WholePixelPositionsWrapBeyondTheRange) {
    // 65536 * 32768 is 2^31, one past the largest int, and wraps to INT32_MIN; 98304 * 32768 is 3
    // * 2^30 and wraps to -(2^30).
    struct Case {
        int pixels, fixed;
    } cases[] = {{0, 0}, {-1, -32768}, {65535, 65535 * 32768}, {-65536, INT32_MIN}, {65536, INT32_MIN},
                 {-98304, 1 << 30}, {98304, -(1 << 30)}};
    for (const Case& c : cases) {
        ref<Vsprite> s = new Vsprite();
        s->setXyi(c.pixels, -c.pixels);
        EXPECT_EQ(s->getX(), c.fixed) << c.pixels;
        // Negated as unsigned, because -INT32_MIN overflows an int.
        EXPECT_EQ(s->getY(), static_cast<int>(0u - static_cast<uint32_t>(c.fixed))) << c.pixels;
    }
}

TEST(Sprite, ExtentFromAnchorPositionAndScale) {
    ref<Vsprite> s = sprite(0, 0, 10, 10);
    s->setCenter(5, 5);
    // At scale 2 the 10 x 10 sprite is 20 wide and its anchor lies 10 in, so the left edge is 100
    // - 10 = 90.
    s->rescale(100 * 32768, 50 * 32768, 65536);
    EXPECT_EQ(s->m_x0, 90);
    EXPECT_EQ(s->m_y0, 40);
    EXPECT_EQ(s->m_x1, 110);
    EXPECT_EQ(s->m_y1, 60);

    s->setScaleMax(32768);  // the scale is clamped
    s->rescale(100 * 32768, 50 * 32768, 65536);
    EXPECT_EQ(s->m_scaleNow, 32768);
    EXPECT_EQ(s->m_x1 - s->m_x0, 10);

    s->m_snap = true;  // a fraction is dropped before the extent is taken
    s->rescale(100 * 32768 + 30000, 50 * 32768, 32768);
    EXPECT_EQ(s->m_x0, 95);

    s->m_shadow = true;  // widened to the left by half the height
    s->rescale(100 * 32768, 50 * 32768, 32768);
    EXPECT_EQ(s->m_x0, 90);
}

TEST(Sprite, ChangeDetectionRedrawsOldAndNewExtent) {
    ref<Recorder> root = new Recorder();
    ref<Vsprite> s = sprite(10, 10, 4, 4, static_cast<int>(0xFFFFFFFF));
    root->add(s);
    root->renderChangeDetect(0, 0, 32768);
    root->m_seen.clear();
    root->renderChangeDetect(0, 0, 32768);
    EXPECT_TRUE(root->m_seen.empty());  // nothing changed, nothing redrawn

    s->addXy(32768, 0);
    root->renderChangeDetect(0, 0, 32768);
    ASSERT_EQ(root->m_seen.size(), 2u);
    EXPECT_EQ(root->m_seen[0], (std::vector<int>{10, 10, 14, 14}));
    EXPECT_EQ(root->m_seen[1], (std::vector<int>{11, 10, 15, 14}));

    root->m_seen.clear();
    s->setColorGradient(0xFF0000FF);  // not part of the checksum
    root->renderChangeDetect(0, 0, 32768);
    EXPECT_TRUE(root->m_seen.empty());
    // erase makes the next pass report the sprite though it has not moved, which is how a change
    // outside the checksum can be shown.
    s->erase();
    root->renderChangeDetect(0, 0, 32768);
    EXPECT_EQ(root->m_seen.size(), 3u);  // the erase, then old and new extent
    root->removeAll();
}

TEST(Sprite, ContainersPassScaleToChildren) {
    ref<Recorder> root = new Recorder();
    ref<Vsprite> group = sprite(20, 0, 0, 0);
    group->setScale(65536);
    ref<Vsprite> child = sprite(5, 5, 2, 2);
    root->add(group);
    group->add(child);
    root->renderChangeDetect(0, 0, 32768);
    EXPECT_EQ(child->m_x0, 30);
    EXPECT_EQ(child->m_y0, 10);
    EXPECT_EQ(child->m_x1, 34);
    EXPECT_EQ(group->m_x1, 0);  // containers keep their extent
    root->removeAllStar();
}

int drawOne(int color, int under) {
    Array<int> frame = V::allocInt(1);
    frame[0] = under;
    ref<Vsprite> s = sprite(0, 0, 1, 1, color);
    s->drawRect(frame, 1, 1, 0, 0, 1, 1, color);
    return frame[0];
}

TEST(Sprite, FillOpacity) {
    // A translucent fill leaves the top byte 0. For opacity 0xC0 over white, 63 * 255 >> 8 = 62 =
    // 0x3E.
    struct Case {
        unsigned color, under, result;
    } cases[] = {
        {0x00FFFFFF, 0x00123456, 0x00123456},  // opacity 0 draws nothing
        {0x80FF0000, 0x000000FF, 0x007F007F},  // half and half by shifts
        {0xFF102030, 0x00123456, 0xFF102030},  // opaque keeps its top byte
        {0x40FFFFFF, 0x00000000, 0x003F3F3F},  // a quarter
        {0xC0000000, 0x00FFFFFF, 0x003E3E3E},  // products truncated before adding
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<unsigned>(drawOne(static_cast<int>(c.color), static_cast<int>(c.under))), c.result)
            << std::hex << c.color;
    }
}

// Every opacity blends each channel as (a * colour >> 8) + ((255 - a) * pixel >> 8).
TEST(Sprite, TranslucentFillMatchesThePerChannelBlend) {
    const unsigned colours[] = {0x00FFFFFF, 0x00000000, 0x00123456, 0x00FF00FF, 0x0000FF00, 0x00808080};
    for (int a = 1; a < 255; a++) {
        // 128 is blended by shifts, and the result can differ by one: white over white gives 127 +
        // 127 that way, but 127 + 126 by this formula.
        if (a == 128) continue;
        for (unsigned c : colours) {
            for (unsigned p : colours) {
                unsigned want = 0;
                for (int shift = 16; shift >= 0; shift -= 8) {
                    unsigned cc = (c >> shift) & 255, pc = (p >> shift) & 255;
                    want |= (((a * cc) >> 8) + (((255 - a) * pc) >> 8)) << shift;
                }
                int color = static_cast<int>((static_cast<unsigned>(a) << 24) | c);
                // The 0xAB in the pixel's top byte must not reach the result, which is expected to
                // have 0 there.
                ASSERT_EQ(static_cast<unsigned>(drawOne(color, static_cast<int>(p | 0xAB000000))), want)
                    << a << " " << std::hex << c << " over " << p;
            }
        }
    }
}

TEST(Sprite, OpaqueFillCoversClipOnly) {
    Array<int> frame = V::allocInt(8 * 4);
    ref<Vsprite> s = sprite(0, 0, 8, 4, static_cast<int>(0xFF00FF00));
    s->drawRect(frame, 8, 4, 2, 1, 5, 3, static_cast<int>(0xFF00FF00));
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 8; x++) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(frame[y * 8 + x], inside ? static_cast<int>(0xFF00FF00) : 0) << x << "," << y;
        }
    }
}

TEST(Sprite, GradientRows) {
    ref<Vsprite> s = sprite(0, 0, 1, 64, static_cast<int>(0xFF000000));
    s->setColorGradient(static_cast<int>(0xFF0000FF));
    s->rescale(0, 0, 32768);
    Array<int> frame = V::allocInt(64);
    s->draw(frame, 1, 64, 0, 0, 1, 64);
    // Row y has 255 * y / 64 rounded down, so row 1 is 3 and the last row 251: the end colour
    // itself is not reached.
    const int blues[] = {0, 3, 7, 11, 15};
    for (int y = 0; y < 5; y++) EXPECT_EQ(frame[y] & 255, blues[y]) << y;
    EXPECT_EQ(frame[63] & 255, 251);
    EXPECT_EQ(static_cast<unsigned>(frame[63]) >> 24, 0xFFu);
}

TEST(Sprite, PickWithMarginAndContainers) {
    ref<Vsprite> s = sprite(0, 0, 10, 10);
    s->rescale(0, 0, 32768);
    // A margin of 2 widens the extent to run from -2 up to but not including 12; without one, 10
    // is already outside.
    EXPECT_TRUE(s->pick(-2, 0, 2));
    EXPECT_TRUE(s->pick(11, 11, 2));
    EXPECT_FALSE(s->pick(-3, 0, 2));
    EXPECT_FALSE(s->pick(12, 0, 2));
    EXPECT_FALSE(s->pick(10, 5));
    ref<Vsprite> group = sprite(0, 0, 0, 0);
    group->add(s);
    EXPECT_TRUE(group->pick(5, 5));
    EXPECT_FALSE(group->pick(50, 5));
    group->removeAll();
}

TEST(Sprite, RemoveAllStarTakesTreeApart) {
    ref<Vsprite> top = sprite(0, 0, 0, 0);
    ref<Vsprite> mid = sprite(0, 0, 0, 0);
    ref<Vsprite> leafA = sprite(0, 0, 1, 1), leafB = sprite(0, 0, 1, 1);
    top->add(mid);
    mid->add(leafA);
    mid->add(leafB);
    top->removeAllStar();
    for (const ref<Vsprite>& s : {top, mid, leafA, leafB}) {
        EXPECT_FALSE(s->m_parent);
        EXPECT_FALSE(s->m_child);
        EXPECT_FALSE(s->m_next);
    }
    // The braced list above holds its own copies of the references while the loop runs, so the
    // count is read after it ends.
    EXPECT_EQ(leafA->m_refs, 1);  // only this test holds it now
}

TEST(Sprite, RemoveForeignOrNullDoesNothing) {
    ref<Vsprite> a = sprite(0, 0, 0, 0), b = sprite(0, 0, 0, 0);
    ref<Vsprite> child = sprite(0, 0, 1, 1);
    a->add(child);
    // remove acts only on the caller's own child, while off unlinks the sprite from whatever
    // parent it has.
    b->remove(child);
    b->remove(nullptr);
    EXPECT_EQ(child->getParent(), a);
    child->off();
    EXPECT_FALSE(child->isLinked());
    EXPECT_FALSE(a->getChild());
}

TEST(Sprite, VerticalLayout) {
    Vsprite::m_inset = 2;
    ref<Vsprite> panel = sprite(0, 0, 0, 0);
    ref<Vsprite> a = sprite(0, 0, 20, 10), b = sprite(0, 0, 10, 5);
    panel->addBottom(a);
    panel->addCenterBottom(b);
    // The width is 20 plus the inset of 2 on both sides; the heights add up without any inset. b
    // is centred at (24 - 10) / 2 = 7.
    EXPECT_EQ(panel->getWidth(), 24);
    EXPECT_EQ(panel->getHeight(), 15);
    EXPECT_EQ(a->getX(), 2 * 32768);
    EXPECT_EQ(b->getY(), 10 * 32768);
    EXPECT_EQ(b->getX(), 7 * 32768);
    Vsprite::m_inset = 0;
    // Across, (100 - 24) / 2 = 38. Down, the panel's 15 rows exceed the 10 given, and y ends at 0
    // rather than negative.
    panel->center(0, 0, 100, 10);  // kept inside the bottom edge
    EXPECT_EQ(panel->getX(), 38 * 32768);
    EXPECT_EQ(panel->getY(), 0);
    panel->removeAll();
}

}  // namespace
