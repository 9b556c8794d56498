// The computer golfer plays every hole of the three courses in the headless
// host, one round after the other, through the game's own keys, as an
// amateur; an expert plays Classic. Each prints a card line per hole and the
// total, and the rounds must reach a decent amateur's standard. Afterwards the best rounds and the stored record must
// hold the three rounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "GameFolders.h"
#include "ComputerGolfer.h"
#include "Golf.h"
#include "HeadlessHost.h"
#include "ShotPlanner.h"
#include "ShotRules.h"
#include "SilentSound.h"
#include "Vdisplay.h"
#include "Vmenu.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vterrain.h"

namespace fs = std::filesystem;

namespace {

struct Rounds {
    std::vector<HoleCard> cards;
    Array<signed char> prefs;    // the record in the game
    Array<signed char> stored;   // the record as stored
    std::string stoppedBy;       // why the run ended early, if it did
    long predictions = 0;
    int predictedRight = 0, predictedWrong = 0;
    std::vector<std::string> findings;
};

class RobotTest : public ::testing::Test {
protected:

    // Looks at the game before the golfer does, each turn.
    using Watcher = std::function<void(Golf&, ComputerGolfer&)>;

    // The golfer plays `holes` holes from the first tee of `course`.
    Rounds play(int course, int holes, const Watcher& watch = nullptr, GolferSkill skill = GolferSkill::Amateur,
                ShotRules::RuleSet rules = ShotRules::RuleSet::Classic) {
        Rounds out;
        HeadlessScript none;
        HeadlessHost host(none, 480, 320, m_dir.string());
        ComputerGolfer golfer(host.view(), skill);
        ref<Golf> game = new Golf();
        host.setPlayer([&]() {
            if (watch) watch(*game, golfer);
            return golfer.playTurn(holes);
        });
        host.run([game, course, rules](GameView& view) {
            game->init(new Vdisplay());
            game->startAt(course, 0);
            game->playByRules(static_cast<int>(rules));
            game->setWidthHeight(view.boundsWidth(), view.boundsHeight());
            game->m_presenter = &view;
            view.setViewport(game.get());
            game->run();
        });
        out.cards = golfer.cards();
        out.stoppedBy = golfer.m_failure;
        out.predictions = golfer.predictions();
        out.predictedRight = golfer.m_predictedRight;
        out.predictedWrong = golfer.m_predictedWrong;
        out.findings = golfer.m_findings;
        out.prefs = game->m_prefs;
        out.stored = Array<signed char>(40);
        ref<Vdisplay> display = new Vdisplay();
        if (!display->prefsRead(String::intern("brambletongolf"), out.stored)) out.stored = Array<signed char>(0);
        takeApart(*game);
        return out;
    }

    // Parents and children hold each other: every subtree the game built is
    // taken apart, on screen or not, so that the game can go.
    static void takeApart(Golf& g) {
        Vsprite* trees[] = {&g,
                            g.m_map.get(),
                            g.m_perspective.get(),
                            g.m_infoPanel.get(),
                            g.m_card.get(),
                            g.m_perspectiveMenu.get(),
                            g.m_overheadMenu.get(),
                            g.m_clubMenu.get(),
                            g.m_mainMenu.get(),
                            g.m_aboutPanel.get(),
                            g.m_meterFrame.get()};
        for (Vsprite* t : trees) {
            if (t) t->removeAllStar();
        }
    }

    // The run's cards and what it foresaw, then its limits: every shot ended
    // where the golfer's physics said, no hole went past par + 4 nor took more
    // than its time, and no round reached 90.
    static void expectWithinLimits(const Rounds& r, size_t holes) {
        for (const HoleCard& c : r.cards) printf("%s\n", ComputerGolfer::cardLine(c).c_str());
        printf("%s\n", ComputerGolfer::totalLine(r.cards).c_str());
        printf("%ld flights predicted; %d shots ended as foreseen, %d not\n", r.predictions, r.predictedRight,
               r.predictedWrong);
        for (const std::string& f : r.findings) printf("%s\n", f.c_str());
        ASSERT_EQ(r.stoppedBy, "");
        ASSERT_EQ(r.cards.size(), holes);
        EXPECT_EQ(r.predictedWrong, 0);
        EXPECT_GE(r.predictedRight, static_cast<int>(holes) * 2);
        int roundStrokes[3] = {};
        for (size_t i = 0; i < r.cards.size(); i++) {
            const HoleCard& c = r.cards[i];
            EXPECT_EQ(c.m_course * 18 + c.m_hole, static_cast<int>(i));
            EXPECT_LE(c.m_strokes, c.m_par + 4) << ComputerGolfer::cardLine(c);
            EXPECT_LE(c.m_ms, ComputerGolfer::kMostMsOnHole) << ComputerGolfer::cardLine(c);
            roundStrokes[c.m_course] += c.m_strokes;
        }
        for (int course = 0; course < 3; course++) EXPECT_LT(roundStrokes[course], 90) << "course " << course + 1;
    }

    static int prefAt(const Array<signed char>& p, int offset) { return (p[offset] & 255) + 256 * (p[offset + 1] & 255); }

    SilentSound m_sounds;
    test_support::GameFolders m_folders{"golf_robot", "", &m_sounds};
    const fs::path& m_dir = m_folders.dir();
};

TEST_F(RobotTest, PlaysEveryHoleOfTheThreeCourses) {
    Rounds r = play(0, 54);
    expectWithinLimits(r, 54);
    int roundStrokes[3] = {};
    for (const HoleCard& c : r.cards) roundStrokes[c.m_course] += c.m_strokes;

    // The record: no round in progress, and the three rounds best first.
    for (const Array<signed char>* record : {&r.prefs, &r.stored}) {
        const Array<signed char>& p = *record;
        ASSERT_EQ(p.length, 40);
        EXPECT_EQ(prefAt(p, 0), 0);  // the next hole to play: none
        EXPECT_EQ(prefAt(p, 2), 0);
        std::vector<std::pair<int, int>> best;
        for (int i = 0; i < 7; i++) best.push_back({prefAt(p, 12 + 4 * i), prefAt(p, 14 + 4 * i)});
        std::vector<std::pair<int, int>> rounds = {
            {roundStrokes[0], 0}, {roundStrokes[1], 1}, {roundStrokes[2], 2}};
        // Lower totals first; of equal totals the later round (played on the later course) first.
        std::sort(rounds.begin(), rounds.end(),
                  [](auto a, auto b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
        for (int i = 0; i < 3; i++) EXPECT_EQ(best[i], rounds[i]) << "entry " << i;
        for (int i = 3; i < 7; i++) EXPECT_EQ(best[i].first, 0) << "entry " << i;
    }
}

// The expert's round of Classic keeps the same limits, and every shot of it
// is foreseen too.
TEST_F(RobotTest, TheExpertPlaysClassic) {
    expectWithinLimits(play(0, 18, nullptr, GolferSkill::Expert), 18);
}

// Under Championship the golfer stops the bar a second time, with its
// errors there too: every shot it curves ends where it foresaw, and it still
// holes out within the limits. Some of its shots are seen to curve.
TEST_F(RobotTest, TheExpertPlaysChampionshipForeseeingEveryCurve) {
    int curved = 0, backStops = 0;
    Rounds r = play(0, 9, [&](Golf& g, ComputerGolfer&) {
        if (g.m_state == GameState::Accuracy) backStops++;
        if (g.m_state == GameState::Flight && g.m_phob->m_spin != 0) curved++;
    }, GolferSkill::Expert, ShotRules::RuleSet::Championship);
    expectWithinLimits(r, 9);
    EXPECT_GT(backStops, 9 * 2);
    EXPECT_GT(curved, 0);
}

// The novice's wide second stops are foreseen as well, and so is a drive
// whose bar runs past the start (the novice, knowing its errors, rarely
// lets it: the first drive is given). It may give up on a hole: its putts
// under Championship rules are poor.
TEST_F(RobotTest, TheNoviceForeseesItsChampionshipCurves) {
    bool pastStart = false, given = false;
    Rounds r = play(1, 2, [&](Golf& g, ComputerGolfer& golfer) {
        if (!given && g.m_state == GameState::Aiming) {
            golfer.playNext(Shot{0, 0, ShotRules::fullSteps(0) * 4 / 5, -(2 << 16), 0, {}});
            given = true;
        }
        pastStart = pastStart || (g.m_state == GameState::Accuracy && g.m_backReading < 0);
    }, GolferSkill::Novice, ShotRules::RuleSet::Championship);
    for (const HoleCard& c : r.cards) printf("%s\n", ComputerGolfer::cardLine(c).c_str());
    printf("%d shots ended as foreseen, %d not; %s\n", r.predictedRight, r.predictedWrong, r.stoppedBy.c_str());
    EXPECT_TRUE(pastStart);
    EXPECT_GE(r.predictedRight, 6);
    EXPECT_EQ(r.predictedWrong, 0);
}

// Under Championship the amateur's plan for a tap-in four inches from the cup
// drops as struck: its three errors (meter, line, second stop) weighed
// together, a plan that misses can never cost less than nothing because each
// of its errors alone would hole.
TEST_F(RobotTest, TheAmateurPlansAChampionshipTapInThatDrops) {
    bool planned = false;
    Shot tapIn;
    play(0, 1, [&](Golf& g, ComputerGolfer&) {
        if (planned || g.m_state != GameState::Aiming) return;
        int x = g.m_cup->getWx(), z = g.m_cup->getWz() + 4 * 910;
        g.m_ball->setWxyz(x, g.m_terrain->getHeight(x, z), z);
        GolferHand hand(GolferSkill::Amateur, kGolferSeed);
        ShotPlanner planner(g);
        tapIn = planner.plan(hand.spread(false), hand.spread(true));
        planned = true;
    }, GolferSkill::Amateur, ShotRules::RuleSet::Championship);
    ASSERT_TRUE(planned);
    EXPECT_EQ(tapIn.m_club, ShotRules::kPutter);
    EXPECT_EQ(tapIn.m_result.m_kind, ShotResult::Holed);
    EXPECT_GE(tapIn.m_cost, 0);
    EXPECT_LT(tapIn.m_cost, 0.5);
}

// A shot from where the ball lies that ends as wanted, or club -1.
Shot shotEndingIn(Golf& g, ShotResult::Kind wanted) {
    ShotPlanner planner(g);
    planner.look();
    for (int club : {0, 4, 8}) {
        int full = ShotRules::fullSteps(club);
        for (int steps : {full, full * 2 / 3, full / 3}) {
            for (int keys = -128; keys < 128; keys += 4) {
                Shot s;
                s.m_club = club;
                s.m_aimKeys = keys;
                s.m_steps = steps;
                s.m_result = planner.predict(club, g.m_aim + keys * 128, ShotRules::meterReading(club, steps));
                if (s.m_result.m_kind == wanted) return s;
            }
        }
    }
    Shot none;
    none.m_club = -1;
    return none;
}

// The first hole starts with a drive off the map and, from the tee again, one
// into the water: the golfer comes back from the overhead map and from the
// sinking ball, and holes out.
TEST_F(RobotTest, ComesBackFromOutOfBoundsAndWater) {
    std::vector<ShotResult::Kind> given = {ShotResult::Out, ShotResult::Water};
    size_t next = 0;
    Rounds r = play(0, 1, [&](Golf& g, ComputerGolfer& golfer) {
        // Each penalised shot counts two strokes.
        if (next == given.size() || g.m_state != 6 || g.keyWaiting() || g.m_strokes != 2 * static_cast<int>(next)) return;
        Shot s = shotEndingIn(g, given[next]);
        ASSERT_GE(s.m_club, 0) << "no shot ends as wanted " << next;
        golfer.playNext(s);
        next++;
    });
    ASSERT_EQ(r.stoppedBy, "");
    ASSERT_EQ(r.cards.size(), 1u);
    printf("%s\n", ComputerGolfer::cardLine(r.cards[0]).c_str());
    EXPECT_EQ(next, given.size());
    EXPECT_EQ(r.cards[0].m_penalties, 2);
    EXPECT_EQ(r.predictedWrong, 0);
    EXPECT_GE(r.cards[0].m_strokes, 5);
    EXPECT_LE(r.cards[0].m_strokes, 5 + r.cards[0].m_par + 2);
}

}  // namespace
