// The computer golfer's errors by strength: the chances the planner weighs
// are the ones the hand draws, and a seed plays the same errors every time.
#include <gtest/gtest.h>

#include <map>

#include "GolferHand.h"

namespace {

struct Strength {
    GolferSkill skill;
    int mostFrames;  // of a full swing and of a putt: the same meter times
    int swingKeys;
    int puttKeys;
} kStrengths[] = {{GolferSkill::Expert, 1, 0, 0}, {GolferSkill::Amateur, 3, 2, 1}, {GolferSkill::Novice, 6, 4, 2}};

double sum(const std::vector<ErrorChance>& chances) {
    double total = 0;
    for (const ErrorChance& c : chances) total += c.m_chance;
    return total;
}

TEST(GolferHand, PressesAreReadInTheNearestFrame) {
    const std::pair<double, int> cases[] = {{0, 0},   {15.9, 0}, {-15.9, 0}, {16, 1},    {-16, -1},
                                            {47.9, 1}, {48, 2},  {100, 3},   {-100, -3}, {200, 6}};
    for (auto [ms, frames] : cases) EXPECT_EQ(GolferHand::framesOff(ms), frames) << ms << " ms";
}

TEST(GolferHand, SpreadsCoverEachStrengthsRange) {
    for (const Strength& s : kStrengths) {
        GolferHand hand(s.skill, 1);
        for (bool putt : {false, true}) {
            const HandSpread& spread = hand.spread(putt);
            EXPECT_NEAR(sum(spread.m_frames), 1, 1e-12);
            EXPECT_NEAR(sum(spread.m_keys), 1, 1e-12);
            EXPECT_EQ(spread.m_frames.front().m_by, 0);
            EXPECT_EQ(spread.m_frames.back().m_by, s.mostFrames);
            int keys = putt ? s.puttKeys : s.swingKeys;
            EXPECT_EQ(spread.m_keys.front().m_by, -keys);
            EXPECT_EQ(spread.m_keys.back().m_by, keys);
        }
    }
    // An amateur's meter: within 16 ms, 16 of 100 presses; 80 to 100 ms off, 20.
    GolferHand hand(GolferSkill::Amateur, 1);
    const HandSpread& amateur = hand.spread(false);
    EXPECT_NEAR(amateur.m_frames[0].m_chance, 0.16, 1e-12);
    EXPECT_NEAR(amateur.m_frames.back().m_chance, 0.10, 1e-12);
}

// Drawn often, each error comes as often as the planner expects it.
TEST(GolferHand, DrawsMatchTheSpreadAndRepeatBySeed) {
    const int kDraws = 40000;
    for (const Strength& s : kStrengths) {
        for (bool putt : {false, true}) {
            GolferHand hand(s.skill, 7), again(s.skill, 7), other(s.skill, 8);
            std::map<int, int> frames, keys;
            int differ = 0;
            for (int i = 0; i < kDraws; i++) {
                HandError e = hand.draw(putt), f = again.draw(putt), g = other.draw(putt);
                ASSERT_EQ(e.m_frames, f.m_frames);
                ASSERT_EQ(e.m_keys, f.m_keys);
                differ += e.m_frames != g.m_frames || e.m_keys != g.m_keys;
                frames[e.m_frames]++;
                keys[e.m_keys]++;
            }
            EXPECT_GT(differ, 0);
            const HandSpread& spread = hand.spread(putt);
            size_t kinds = 0;
            for (const ErrorChance& c : spread.m_frames) {
                EXPECT_NEAR(frames[c.m_by] / double(kDraws), c.m_chance, 0.01) << "frames " << c.m_by;
                kinds++;
            }
            EXPECT_EQ(frames.size(), kinds);
            for (const ErrorChance& c : spread.m_keys) EXPECT_NEAR(keys[c.m_by] / double(kDraws), c.m_chance, 0.01);
            EXPECT_EQ(keys.size(), spread.m_keys.size());
        }
    }
}

// A meter with a second stop: its error spreads as the first stop's, drawn
// apart from it, and the other errors come as they would without it.
TEST(GolferHand, SecondStopsAreOffAsTheFirst) {
    const int kDraws = 40000;
    for (const Strength& s : kStrengths) {
        GolferHand with(s.skill, 3), without(s.skill, 3);
        std::map<int, int> back;
        int same = 0;
        for (int i = 0; i < kDraws; i++) {
            HandError e = with.draw(false, true);
            EXPECT_EQ(without.draw(false).m_backFrames, 0);
            back[e.m_backFrames]++;
            same += e.m_backFrames == e.m_frames;
        }
        for (const ErrorChance& c : with.spread(false).m_frames) {
            EXPECT_NEAR(back[c.m_by] / double(kDraws), c.m_chance, 0.01) << "back frames " << c.m_by;
        }
        if (s.mostFrames > 1) {
            EXPECT_LT(same, kDraws / 2);
        }
    }
    // The first draw of a hand with a second stop is the one without, plus the stop's.
    GolferHand a(GolferSkill::Novice, 11), b(GolferSkill::Novice, 11);
    HandError e = a.draw(true, true), f = b.draw(true);
    EXPECT_EQ(e.m_frames, f.m_frames);
    EXPECT_EQ(e.m_keys, f.m_keys);
}

}  // namespace
