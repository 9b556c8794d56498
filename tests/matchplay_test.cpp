// Matches played by the program: four computer players over a course, the
// cards adding up; a match quit in the middle of a hole and resumed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "Match.h"
#include "MatchRecord.h"
#include "Programs.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the real program as a separate process and judges it by its printed output and the match
// record it leaves. GoogleTest makes a new fixture, and so a new folder, for each test, while the
// runs within one test share their preferences: that is how a later run finds the match an earlier
// one stored.
class MatchRun : public ::testing::Test {
protected:
    // The program with these options; its exit status, its output in m_output.
    int golf(const std::string& options) {
        std::string command = std::string(GOLF_BINARY) + " --headless " + options + " --data " + GOLF_DATA_DIR +
                              " --prefs " + (m_dir / "prefs").string();
        return test_support::runCommand(command, m_dir / "out.txt", m_output);
    }
    int script(const std::string& text, const std::string& options = "") {
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the program opens it.
        std::ofstream(m_dir / "script.txt") << text;
        return golf("--size 480x320 --script " + (m_dir / "script.txt").string() + " --shots " +
                    (m_dir / "shots").string() + " " + options);
    }
    bool storedMatch(Match& match) {
        // With no record file the stream yields nothing and decode() is handed an empty array, so
        // tests can ask for a match that may not be there.
        std::ifstream in(m_dir / "prefs" / MatchRecord::key(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Array<signed char> record(static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), record.a);
        return MatchRecord::decode(record, match);
    }

    test_support::TempFolder m_folder{"golf_match"};
    // A reference into m_folder, which therefore has to be declared, and so constructed, before
    // it.
    const fs::path& m_dir = m_folder.path();
    std::string m_output;
};

// One printed line of a player's card. The total is the game's own running count, which the test
// compares with its own sum.
struct CardLine {
    int hole, par, strokes, penalties, total;
};

}  // namespace

TEST_F(MatchRun, FourComputerPlayersPlayACourseAndTheirCardsAddUp) {
    ASSERT_EQ(golf("--autoplay --players 4 --skill expert,amateur,amateur,novice --holes 18"), 0) << m_output;
    std::map<std::string, std::vector<CardLine>> cards;
    std::map<std::string, int> totals;
    std::string winner;
    std::istringstream lines(m_output);
    for (std::string line; std::getline(lines, line);) {
        char name[32];
        int course, strokes, penalties, holes, par;
        CardLine c;
        // %s stops at a space, so the word Player is matched as text and only what follows it is
        // read; the full name is put together again for the map. The limit of 31 leaves room in
        // name for the closing zero. Only a line that fills all seven fields counts as a card
        // line.
        if (sscanf(line.c_str(), "course %d hole %d par %d Player %31s strokes %d penalties %d total %d", &course,
                   &c.hole, &c.par, name, &c.strokes, &c.penalties, &c.total) == 7) {
            cards["Player " + std::string(name)].push_back(c);
        } else if (sscanf(line.c_str(), "total Player %31s %d holes par %d strokes %d penalties %d", name, &holes, &par,
                          &strokes, &penalties) == 5) {
            EXPECT_EQ(holes, 18) << line;
            EXPECT_EQ(par, 72) << line;
            // Kept under the same name as the card, so the printed total can be checked against
            // the sum of the holes once all lines are read.
            totals["Player " + std::string(name)] = strokes;
        } else if (line.rfind("course 1  winner ", 0) == 0) {
            // The prefix, with its two spaces after the 1, is 17 characters long; the names of the
            // winners follow.
            winner = line.substr(17);
        }
    }
    ASSERT_EQ(cards.size(), 4u) << m_output;
    // Starts above any total a card can reach, so the first player's sum replaces it.
    int best = 1 << 30;
    for (auto& [name, card] : cards) {
        ASSERT_EQ(card.size(), 18u) << name;
        int sum = 0;
        for (size_t h = 0; h < card.size(); h++) {
            const CardLine& c = card[h];
            EXPECT_EQ(c.hole, static_cast<int>(h) + 1) << name;
            EXPECT_GE(c.strokes, 1) << name << " hole " << c.hole;
            EXPECT_LE(c.strokes, 16) << name << " hole " << c.hole;
            // At least one stroke has to be a real hit, so 3 strokes can carry 2 penalties at
            // most.
            EXPECT_LE(c.penalties, c.strokes - 1) << name << " hole " << c.hole;
            sum += c.strokes;
            EXPECT_EQ(c.total, sum) << name << " hole " << c.hole << ": the game's running total";
        }
        // A player without a total line reads as 0 here, which 18 holes of at least one stroke can
        // never make, so a missing line fails too.
        EXPECT_EQ(totals[name], sum) << name;
        best = std::min(best, sum);
    }
    ASSERT_FALSE(winner.empty()) << m_output;
    std::istringstream names(winner);
    // Tied winners are separated by commas, and the space after a comma is dropped so that the
    // name matches its key in totals. A name that is not there would read as 0 and fail.
    for (std::string part; std::getline(names, part, ',');) {
        if (part[0] == ' ') part.erase(0, 1);
        EXPECT_EQ(totals[part], best) << part << " of " << winner;
    }
}

// Two tee shots of four, quit; started again, resumed: the third player's
// tee shot, quit again. Each stored match holds every ball, stroke and turn.
TEST_F(MatchRun, AMatchQuitInTheMiddleOfAHoleResumesEveryBallAndTheTurn) {
    // Each shot is two presses of 5, and the next comes about 14 seconds later, when the ball must
    // be at rest and the turn passed on. Then 9 opens the main menu, the first Q asks and the
    // second confirms, all before the script's end.
    const char* firstTwo =
        "at 2000 key 5\nat 2900 key 5\n"
        "at 16000 key 5\nat 16800 key 5\n"
        "at 30000 key 9\nat 30500 key Q\nat 31000 key Q\nat 32000 end\n";
    ASSERT_EQ(script(firstTwo, "--course 1 --players 4"), 0) << m_output;
    Match first;
    ASSERT_TRUE(storedMatch(first));
    ASSERT_EQ(first.count(), 4);
    EXPECT_EQ(first.hole(), 0);
    // Players 0 and 1 have teed off, so the third is to play, although neither of the first two is
    // holed.
    EXPECT_EQ(first.current(), 2);
    for (int i = 0; i < 4; i++) EXPECT_EQ(first.player(i).strokes, i < 2 ? 1 : 0) << i;
    EXPECT_NE(first.player(0).ballZ, first.player(2).ballZ) << "the first ball is off the tee";

    // No course is given this time, so the game opens at its title and R takes up the stored
    // match. The two presses of 5 are then player 2's tee shot.
    const char* resumeAndThird =
        "at 3000 key R\nat 4000 key 5\nat 4900 key 5\n"
        "at 18000 key 9\nat 18500 key Q\nat 19000 key Q\nat 20000 end\n";
    ASSERT_EQ(script(resumeAndThird), 0) << m_output;
    Match second;
    ASSERT_TRUE(storedMatch(second));
    EXPECT_EQ(second.current(), 3);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(second.player(i).strokes, 1) << i;
        // Exact equality holds because the positions are whole numbers; a resumed match must not
        // move a resting ball at all.
        EXPECT_EQ(second.player(i).ballX, first.player(i).ballX) << i;
        EXPECT_EQ(second.player(i).ballZ, first.player(i).ballZ) << i;
    }
    EXPECT_EQ(second.player(2).strokes, 1);
    EXPECT_EQ(second.player(3).strokes, 0);
}

TEST(HostOptions, PlayersAndAStrengthForEach) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // nullptr: accepted
        int players;
        // How many strengths were given, not one for each player: a single novice for three
        // players stays one entry.
        size_t skills;
    } cases[] = {
        {{"--headless", "--autoplay", "--players", "4", "--skill", "expert,amateur,amateur,novice"}, nullptr, 4, 4},
        {{"--headless", "--autoplay", "--players", "3", "--skill", "novice"}, nullptr, 3, 1},
        {{"--course", "2", "--players", "2"}, nullptr, 2, 0},
        {{"--headless", "--autoplay", "--players", "5"}, "--players needs a whole number from 1 to 4", 0, 0},
        {{"--players", "2"}, "--players goes with --course (from its first hole) or --autoplay", 0, 0},
        {{"--course", "1", "--hole", "3", "--players", "2"},
         "--players goes with --course (from its first hole) or --autoplay", 0, 0},
        {{"--headless", "--autoplay", "--players", "3", "--skill", "expert,novice"},
         "--skill gives one strength, or one for each of the --players", 0, 0},
        {{"--headless", "--autoplay", "--players", "2", "--skill", "expert,,novice"},
         "--skill needs expert, amateur or novice", 0, 0},
    };
    for (Case& c : cases) {
        // The program's name takes the first place, as in main()'s arguments, so the options start
        // at index 1.
        c.args.insert(c.args.begin(), "golf");
        HostOptions o;
        std::string error;
        bool parsed = o.parse(static_cast<int>(c.args.size()), c.args.data(), error);
        // An option list is accepted exactly when the case names no error.
        EXPECT_EQ(parsed, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
            // After an error the options are not looked at, so the zeros in those cases only fill
            // the fields.
            continue;
        }
        EXPECT_EQ(o.m_players, c.players);
        EXPECT_EQ(o.m_skills.size(), c.skills);
    }
}

// New Game with two players: a typed name, a golfer, a computer player;
// Start plays the match, which the record then holds.
TEST_F(MatchRun, NewGameSetsUpTheMatchsPlayers) {
    // The name is typed as A, N, N, space, M, then backspace takes the M away and O follows. It is
    // stored as "Ann O", with small letters after the first of a word. Enter ends the name and G
    // changes the golfer before the second player is set up.
    const char* setUp =
        "at 2500 key N\nat 3000 key L\nat 3200 key 1\n"
        "at 3600 key 1\nat 3800 key N\nat 3900 key A\nat 4000 key N\nat 4100 key N\nat 4200 key space\n"
        "at 4300 key M\nat 4400 key backspace\nat 4500 key O\nat 4600 key enter\nat 4700 key G\nat 4800 key escape\n"
        "at 5000 key 2\nat 5200 key P\nat 5300 key P\nat 5400 key escape\n"
        "at 5600 key S\nat 7000 key 9\nat 7500 key Q\nat 8000 key Q\nat 9000 end\n";
    ASSERT_EQ(script(setUp), 0) << m_output;
    Match m;
    ASSERT_TRUE(storedMatch(m)) << m_output;
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.player(0).name, "Ann O");
    EXPECT_TRUE(m.player(0).female);
    EXPECT_EQ(m.player(0).control, Match::Control::Person);
    // No name was typed for this player, so the numbered one stays; the two presses of P changed
    // only who plays.
    EXPECT_EQ(m.player(1).name, "Player 2");
    EXPECT_FALSE(m.player(1).female);
    EXPECT_EQ(m.player(1).control, Match::Control::Amateur);
    EXPECT_EQ(m.current(), 0);
}

// A match stored, then Practice: the match stays stored. Practice again and
// a new one-player round: the match is gone for good.
TEST_F(MatchRun, ANewRoundAfterPracticeReplacesTheStoredMatch) {
    // The pieces are joined into one script, so their times have to keep rising: practice ends at
    // 6000, and both quit and newRound go on from 6500.
    const char* storeAMatch = "at 3000 key 9\nat 3500 key Q\nat 4000 key Q\nat 5000 end\n";
    const char* practice = "at 2500 key N\nat 3000 key T\nat 3500 key 1\nat 6000 key 9\n";
    const char* quit = "at 6500 key Q\nat 7000 key Q\nat 8000 end\n";
    const char* newRound = "at 6500 key N\nat 7000 key 1\nat 10000 key 9\nat 10500 key Q\nat 11000 key Q\nat 12000 end\n";
    Match m;
    ASSERT_EQ(script(storeAMatch, "--course 1 --players 2"), 0) << m_output;
    ASSERT_TRUE(storedMatch(m));
    // This run and the ones after it find the preferences the first run left, so the match seen
    // here is the one stored there.
    ASSERT_EQ(script(std::string(practice) + quit), 0) << m_output;
    ASSERT_TRUE(storedMatch(m)) << "practice leaves the stored match alone";
    EXPECT_EQ(m.count(), 2);
    ASSERT_EQ(script(std::string(practice) + newRound), 0) << m_output;
    EXPECT_FALSE(storedMatch(m)) << "the new round replaced the match";
    // Starts once more without playing, to show that the replaced match does not come back.
    ASSERT_EQ(script("at 2500 key Q\nat 3000 end\n"), 0) << m_output;
    EXPECT_FALSE(storedMatch(m)) << "started again: no match";
}

// The first player hooks the drive off the map (held aim left), leaves the
// map and drives again; the second drives straight. Only the first player's
// strokes carry the penalty.
TEST_F(MatchRun, OutOfBoundsInAMatchCountsOnlyForThePlayerWhoseBallWentOut) {
    // The 4 is held from 2000 to 4500, long enough to turn the aim far off the hole. The same
    // player drives twice, at 5000 and 22000, before the second player's drive at 36000.
    const char* hookThenTwoDrives =
        "at 2000 press 4\nat 4500 release 4\nat 5000 key 5\nat 5900 key 5\n"
        "at 21000 key 7\nat 22000 key 5\nat 22900 key 5\n"
        "at 36000 key 5\nat 36800 key 5\n"
        "at 50000 key 9\nat 50500 key Q\nat 51000 key Q\nat 52000 end\n";
    ASSERT_EQ(script(hookThenTwoDrives, "--course 1 --players 2"), 0) << m_output;
    Match m;
    ASSERT_TRUE(storedMatch(m)) << m_output;
    struct Expected {
        int strokes, penalties;
    } expected[] = {{3, 1}, {1, 0}};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(m.player(i).strokes, expected[i].strokes) << i;
        EXPECT_EQ(m.player(i).penalties, expected[i].penalties) << i;
        EXPECT_FALSE(m.player(i).holed) << i;
    }
}
