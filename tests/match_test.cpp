// The match: whose turn it is on a tee and after the tee shots, holed balls
// waiting, each player's strokes apart, the winners, and the stored match.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "BestNames.h"
#include "Golf.h"
#include "Match.h"
#include "MatchRecord.h"
#include "RecordTrouble.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace {

// Coordinates are whole numbers with 15 fractional bits: one yard is 32768 units, so the tee's 500
// yards are 16384000, well inside an int.
const int kYard = 1 << 15;
const int kCupX = 100 * kYard, kCupZ = 100 * kYard;
// The tee has the cup's X and lies 400 yards from it along Z. A ball sent back to the tee is
// therefore farther from the cup than any ball the turn tests place with teedOff(), the farthest
// of which is 300 yards out.
const int kTeeX = 100 * kYard, kTeeZ = 500 * kYard;

// A player's strokes on each hole so far and the order of the next tee.
struct TeeCase {
    const char* what;
    // Each inner list needs as many entries as the first one, because playedHoles() takes the
    // number of players from the first. An empty outer list means four players on their first tee.
    std::vector<std::vector<int>> holes;  // per hole, each player's strokes
    std::vector<int> order;
};

// Builds a match by writing the strokes straight into the players and finishing each hole, with no
// shots or turns in between. The match comes back on the tee of the hole after the last one
// listed: six lists leave it on hole index 6, nobody having played there yet.
Match playedHoles(const std::vector<std::vector<int>>& holes) {
    Match m;
    // The test for an empty list has to come first, since holes[0] exists only when a hole is
    // given.
    m.begin(static_cast<int>(holes.empty() ? 4 : holes[0].size()), 0);
    for (size_t h = 0; h < holes.size(); h++) {
        m.startHole(static_cast<int>(h), kTeeX, kTeeZ);
        for (size_t i = 0; i < holes[h].size(); i++) m.player(static_cast<int>(i)).strokes = holes[h][i];
        m.finishHole();
    }
    m.startHole(static_cast<int>(holes.size()), kTeeX, kTeeZ);
    return m;
}

// A player's ball `yards` from the cup after its tee shot.
void teedOff(Match& m, int i, int yards) {
    // The ball is moved along X only, at the cup's own Z, so its distance is exactly the yards
    // given. The turn does not pass here; the caller does that with advance().
    m.player(i).strokes = 1;
    m.player(i).ballX = kCupX + yards * kYard;
    m.player(i).ballZ = kCupZ;
}

}  // namespace

// The tie after a tie shows that equal scores keep the last tee's order and not the listed one:
// {4, 4, 5, 3} gives 3, 0, 1, 2, and four fives leave it so. In the case after it player 0 has 12
// strokes in all against 7, yet tees off first, because 3 was the lowest score on the last hole.
TEST(Match, TeeOrderFollowsTheLastHolesScoresTiesKeepingTheirOrder) {
    const TeeCase cases[] = {
        {"the first tee: as listed", {}, {0, 1, 2, 3}},
        {"lowest first", {{5, 4, 3, 6}}, {2, 1, 0, 3}},
        {"a tie keeps the order of the tee before", {{5, 4, 4, 6}}, {1, 2, 0, 3}},
        {"a tie after a tie", {{4, 4, 5, 3}, {5, 5, 5, 5}}, {3, 0, 1, 2}},
        {"only the hole before counts", {{9, 3, 3, 3}, {3, 4, 4, 4}}, {0, 1, 2, 3}},
        {"two players", {{6, 4}}, {1, 0}},
    };
    for (const TeeCase& c : cases) {
        Match m = playedHoles(c.holes);
        for (size_t i = 0; i < c.order.size(); i++) EXPECT_EQ(m.teeOrder(static_cast<int>(i)), c.order[i]) << c.what;
        // The first in the order has the turn as soon as the hole starts, without a call to
        // advance().
        EXPECT_EQ(m.current(), c.order[0]) << c.what;
    }
}

TEST(Match, EveryoneTeesOffThenTheBallFarthestFromTheCupPlays) {
    struct Case {
        const char* what;
        std::vector<int> yards;  // each player's ball from the cup after the tee
        std::vector<int> holed;  // players already holed
        int next;
    };
    const Case cases[] = {
        {"the farthest", {120, 80, 200, 150}, {}, 2},
        {"the farthest, first listed", {250, 80, 20, 150}, {}, 0},
        {"a tie goes to the earlier tee", {90, 150, 150, 10}, {}, 1},
        {"a holed ball is passed over", {0, 30, 10, 5}, {0}, 1},
        {"a holed ball, however far its tee", {300, 3, 2, 1}, {0, 1}, 2},
        {"only one left", {10, 20, 30, 40}, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        Match m = playedHoles({});
        // All four need a stroke before advance() is asked, or a player still to tee off would
        // come before the farthest ball.
        for (int i = 0; i < 4; i++) teedOff(m, i, c.yards[i]);
        for (int i : c.holed) m.player(i).holed = true;
        // advance() both returns the next player and makes that player current, so the two are
        // checked against the same number.
        EXPECT_EQ(m.advance(kCupX, kCupZ), c.next) << c.what;
        EXPECT_EQ(m.current(), c.next) << c.what;
    }
}

TEST(Match, TeeShotsComeInTheTeeOrderWhereverTheBallsLie) {
    Match m = playedHoles({{5, 3, 4}});  // tee order 1, 2, 0
    EXPECT_EQ(m.current(), 1);
    teedOff(m, 1, 300);  // far: it still waits for the others' tee shots
    EXPECT_EQ(m.advance(kCupX, kCupZ), 2);
    teedOff(m, 2, 10);
    EXPECT_EQ(m.advance(kCupX, kCupZ), 0);
    // A tee shot into the water: back on the tee with two strokes.
    m.penalty();
    // penalty() does not add to the strokes, as the penalty test below shows with its 3 that stay
    // 3. The drive and its penalty stroke are therefore written here as 2.
    m.player(0).strokes = 2;
    m.player(0).ballX = kTeeX;
    m.player(0).ballZ = kTeeZ;
    // All three have now teed off, so distance decides: the tee is 400 yards from the cup, the
    // other balls 300 and 10.
    EXPECT_EQ(m.advance(kCupX, kCupZ), 0) << "the tee is farthest";
}

TEST(Match, HoledPlayersWaitUntilEveryBallIsIn) {
    Match m = playedHoles({});
    // The balls lie 10, 20, 30 and 40 yards out, so the turns run backwards through the players:
    // 3, 2, 1, 0.
    for (int i = 0; i < 4; i++) teedOff(m, i, 10 * (i + 1));
    for (int turn = 0; turn < 4; turn++) {
        int next = m.advance(kCupX, kCupZ);
        EXPECT_EQ(next, 3 - turn);
        EXPECT_FALSE(m.holeDone());
        m.player(next).strokes++;
        // holeOut() takes no player: it holes the ball of the one whose turn it is, which the
        // advance() above has just set.
        m.holeOut();
    }
    EXPECT_TRUE(m.holeDone());
    // With every ball in there is no turn to give, and callers must be ready for kNobody instead
    // of a player's index.
    EXPECT_EQ(m.advance(kCupX, kCupZ), Match::kNobody);
}

TEST(Match, APenaltyCountsForThePlayerWhoseTurnItIsOnly) {
    Match m = playedHoles({});
    m.player(0).strokes = 3;
    m.penalty();
    teedOff(m, 1, 50);
    // Players 0 and 1 have strokes, so the turn goes to player 2, the first in the tee order
    // without a tee shot. The next two penalties are that player's.
    m.advance(kCupX, kCupZ);
    m.penalty();
    m.penalty();
    m.finishHole();
    int penalties[4] = {1, 0, 0, 0};
    for (int i = 0; i < 4; i++) {
        // The expected row is 1, 0, 2, 0. It is read through current() after finishHole(), so
        // finishing a hole has to leave the turn where it was.
        EXPECT_EQ(m.player(i).holePenalties[0], i == m.current() ? 2 : penalties[i]) << i;
    }
    EXPECT_EQ(m.player(0).holeStrokes[0], 3);
    // Two penalties and no stroke are stored as they are: a hole's strokes come from the player's
    // strokes alone.
    EXPECT_EQ(m.player(2).holeStrokes[0], 0);
}

TEST(Match, TheWinnersHaveTheFewestStrokesATieShared) {
    struct Case {
        std::vector<std::vector<int>> holes;
        // One bit for each player, player 0 lowest. In the second case the totals are 9, 9, 10 and
        // 9, so players 0, 1 and 3 share the win: 0b1011.
        unsigned winners;
    };
    const Case cases[] = {
        {{{4, 5, 6, 7}, {4, 4, 4, 4}}, 0b0001},
        {{{5, 4, 6, 4}, {4, 5, 4, 5}}, 0b1011},
        {{{4, 4, 4, 4}}, 0b1111},
        {{{6, 3}, {3, 6}}, 0b11},
        {{{7, 5, 5}}, 0b110},
    };
    for (const Case& c : cases) {
        Match m = playedHoles(c.holes);
        EXPECT_EQ(m.winners(), c.winners);
    }
}

TEST(Match, OnePlayerIsNoMatch) {
    Match m;
    // A match needs two to four players. A count outside that leaves it off, and the same object
    // can still begin a proper match afterwards.
    for (int count : {0, 1, 5}) {
        m.begin(count, 0);
        EXPECT_FALSE(m.isOn()) << count;
    }
    m.begin(2, 1);
    EXPECT_TRUE(m.isOn());
    EXPECT_EQ(m.player(1).name, "Player 2");
}

namespace {

// Four players on hole 7 of course 2: two on their way, one holed, one
// still to tee off; the third's turn.
Match midHole() {
    // These six holes leave the tee order at 2, 1, 0, 3, different from the listed order, so a
    // record that mixed up the two would show. The damage table below also counts on this order.
    Match m = playedHoles({{4, 5, 3, 6}, {3, 3, 4, 2}, {5, 6, 5, 7}, {4, 4, 4, 4}, {3, 4, 3, 3}, {6, 5, 5, 7}});
    m.player(0).name = "Ann";
    m.player(1).female = true;
    m.player(2).control = Match::Control::Novice;
    m.player(3).name = "Zed 12345678";
    teedOff(m, m.teeOrder(0), 40);
    teedOff(m, m.teeOrder(1), 120);
    // The strokes are set after teedOff(), which would put them back to 1.
    m.player(m.teeOrder(1)).strokes = 3;
    m.player(m.teeOrder(1)).penalties = 1;
    m.player(m.teeOrder(0)).strokes = 2;
    m.player(m.teeOrder(0)).holed = true;
    // Players 2 and 1 have played, so the turn goes to player 0, next in the tee order and without
    // a stroke.
    m.advance(kCupX, kCupZ);
    return m;
}

void expectSame(const Match& a, const Match& b) {
    // The counts must agree before the loop, which uses a's count to index b's players. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.count(), b.count());
    EXPECT_EQ(a.course(), b.course());
    EXPECT_EQ(a.hole(), b.hole());
    EXPECT_EQ(a.current(), b.current());
    for (int i = 0; i < a.count(); i++) {
        const Match::Player &p = a.player(i), &q = b.player(i);
        EXPECT_EQ(a.teeOrder(i), b.teeOrder(i));
        EXPECT_EQ(p.name, q.name);
        EXPECT_EQ(p.female, q.female);
        EXPECT_EQ(p.control, q.control);
        EXPECT_EQ(p.strokes, q.strokes);
        EXPECT_EQ(p.penalties, q.penalties);
        EXPECT_EQ(p.holed, q.holed);
        EXPECT_EQ(p.ballX, q.ballX);
        EXPECT_EQ(p.ballZ, q.ballZ);
        for (int h = 0; h < Match::kHoles; h++) EXPECT_EQ(p.holeStrokes[h], q.holeStrokes[h]) << i << " " << h;
    }
}

}  // namespace

TEST(MatchRecord, AMatchInTheMiddleOfAHoleComesBackWhole) {
    Match m = midHole();
    ASSERT_EQ(m.hole(), 6);
    ASSERT_NE(m.current(), Match::kNobody);
    Array<signed char> bytes(MatchRecord::kSize);
    MatchRecord::encode(m, bytes);
    Match back;
    ASSERT_TRUE(MatchRecord::decode(bytes, back));
    expectSame(m, back);
    // Asking for the next turn again gives the same player, since nothing was played in between.
    // It shows that strokes, balls and tee order came back well enough to work out the turn,
    // beyond the stored turn itself.
    EXPECT_EQ(back.advance(kCupX, kCupZ), m.current()) << "the turn as it was";
}

TEST(MatchRecord, ADamagedRecordIsNoMatch) {
    struct Damage {
        const char* what;
        int at;
        int value;
    };
    // Offsets of the first two players' blocks, 72 bytes apart. Within a block the strokes of the
    // holes start at 26 and their penalties 18 bytes later, at 44.
    const int p0 = 10, p1 = 82;
    // Each value breaks a rule in the state midHole() builds. The tee order 2, 1, 0, 3 starts at
    // byte 5, so a 0 in byte 6 names player 0 twice; 9 penalties exceed player 1's 3 strokes; and
    // hole index 10 cannot have strokes while the match is on index 6. A change to midHole() may
    // need new values here.
    const Damage damages[] = {
        {"version", 0, 2},           {"one player", 1, 1},       {"five players", 1, 5},
        {"course", 2, 3},            {"hole", 3, 18},            {"turn past the players", 4, 4},
        {"tee order twice", 6, 0},  {"tee order out", 5, 9},    {"a name's character", p0 + 1, 7},
        {"an empty name", p0, 0},    {"who plays", p0 + 13, 4},  {"strokes", p1 + 14, 56},
        {"penalties over strokes", p1 + 15, 9}, {"holed", p1 + 16, 2},   {"ball off the map", p1 + 21, 64},
        {"a hole played unknown", p1 + 26, 0},  {"a hole to come played", p1 + 26 + 10, 4},
        {"a hole's penalties", p1 + 44, 30},
    };
    Array<signed char> good(MatchRecord::kSize);
    MatchRecord::encode(midHole(), good);
    for (const Damage& d : damages) {
        Array<signed char> bytes(MatchRecord::kSize);
        // Every case starts from a fresh copy of the good record, so a refusal can come only from
        // its own byte.
        std::copy(good.a, good.a + good.length, bytes.a);
        bytes.a[d.at] = static_cast<signed char>(d.value);
        Match m;
        // The match is on before decoding, so that finding it off afterwards shows decode() ended
        // it.
        m.begin(3, 0);
        EXPECT_FALSE(MatchRecord::decode(bytes, m)) << d.what;
        EXPECT_FALSE(m.isOn()) << d.what;
    }
    Array<signed char> shorter(MatchRecord::kSize - 1);
    Match m;
    EXPECT_FALSE(MatchRecord::decode(shorter, m));
}

TEST(MatchRecord, TheTurnOfAHoledPlayerOrEveryBallHoledIsDamage) {
    Match m = midHole();
    int holed = m.teeOrder(0);
    // Count, course, hole and tee order are passed as they already are; the turn alone is
    // different, given to the player midHole() has holed. The temporary vector lives until the end
    // of this statement, long enough for the call.
    m.restore(m.count(), m.course(), m.hole(), holed, std::vector<int>{m.teeOrder(0), m.teeOrder(1), m.teeOrder(2), m.teeOrder(3)}.data());
    Array<signed char> bytes(MatchRecord::kSize);
    MatchRecord::encode(m, bytes);
    Match back;
    EXPECT_FALSE(MatchRecord::decode(bytes, back));
}

TEST(MatchRecord, AStoredMatchThatCannotBeResumedIsKeptAsideNoMatchEmptyIsNot) {
    test_support::TempFolder folder("golf_match_record");
    std::string saved = Vdisplay::m_prefsDir;
    // The folder is a static member shared by the whole test program, so it is set before the
    // display is made and put back at the end.
    Vdisplay::m_prefsDir = folder.path().string();
    ref<Vdisplay> display = new Vdisplay();
    RecordTrouble::forget();
    // A match that never began can be saved too. Loading it answers false, like damage does, but
    // must not leave a damaged file behind.
    ASSERT_TRUE(MatchRecord::save(*display, Match()));
    Match m = midHole();
    EXPECT_FALSE(MatchRecord::load(*display, m));
    EXPECT_FALSE(m.isOn());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "brambletongolf3.damaged")) << "no match is no damage";
    ASSERT_TRUE(MatchRecord::save(*display, midHole()));
    ASSERT_TRUE(MatchRecord::load(*display, m));
    expectSame(m, midHole());
    Array<signed char> bytes(MatchRecord::kSize);
    MatchRecord::encode(midHole(), bytes);
    // Byte 3 holds the hole, and the damage test has 18 refused already. The bytes go through
    // prefsWrite() because save() would encode a valid match.
    bytes.a[3] = 40;
    ASSERT_TRUE(display->prefsWrite(String::intern(MatchRecord::key()), bytes));
    EXPECT_FALSE(MatchRecord::load(*display, m));
    EXPECT_FALSE(m.isOn());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "brambletongolf3.damaged"));
    RecordTrouble::forget();
    Vdisplay::m_prefsDir = saved;
}

namespace {

// The round's total times three plus its course, 0 to 2, so no two pairs share a key: 75 strokes
// on course 1 give 226. A name is stored under this key to tell whether it still belongs to the
// round in its row.
int tableKey(Golf& g, int i) { return g.prefRead(Golf::kBestAt + 4 * i) * 3 + g.prefRead(Golf::kBestAt + 4 * i + 2); }

}  // namespace

// A match's rounds enter the best rounds with the players' names, which move
// down the table with their rounds and come back from their record.
TEST(BestNames, RoundsOfAMatchEnterTheBestRoundsWithTheirPlayersNames) {
    test_support::TempFolder folder("golf_best_names");
    std::string saved = Vdisplay::m_prefsDir;
    Vdisplay::m_prefsDir = folder.path().string();
    ref<Golf> golf = new Golf();
    golf->init(new Vdisplay());
    golf->m_course = 1;
    const struct {
        int strokes;
        const char* name;
    } rounds[] = {{80, "Ann"}, {75, ""}, {78, "Bob Lee"}, {90, "Cy"}};
    for (const auto& r : rounds) {
        // topInsertNamed() is given only the name; the score and the course must already be in the
        // game. Ann's 80 starts in row 0, moves to row 1 under the 75 and to row 2 when the 78
        // comes between them.
        golf->m_roundScore = r.strokes;
        golf->topInsertNamed(r.name);
    }
    const char* expected[] = {"", "Bob Lee", "Ann", "Cy", ""};
    // Read afresh from the preferences, so the names are checked as stored as well as in the
    // game's memory.
    BestNames stored;
    ASSERT_TRUE(stored.load(*golf->m_display));
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(golf->m_bestNames.nameOf(i, tableKey(*golf, i)), expected[i]) << i;
        EXPECT_EQ(stored.nameOf(i, tableKey(*golf, i)), expected[i]) << i;
    }
    // Row 1 holds Bob Lee under 78 * 3 + 1 = 235. Asked with the key of Ann's round, 241, it gives
    // no name.
    EXPECT_EQ(stored.nameOf(1, tableKey(*golf, 2)), "") << "a name is its own round's only";
    Vdisplay::m_prefsDir = saved;
}

TEST(BestNames, AnEntryThatIsNoNameIsNoneTheOthersStay) {
    BestNames names;
    names.insert(0, 240, "Ann");
    // Inserting at row 0 again moves Ann to row 1 with her key, 240.
    names.insert(0, 231, "Zed");
    Array<signed char> bytes(BestNames::kSize);
    names.encode(bytes);
    bytes.a[1 + 2 + 1] = 9;  // a control character in the first name
    BestNames back;
    ASSERT_TRUE(back.decode(bytes));
    EXPECT_EQ(back.nameOf(0, 231), "");
    EXPECT_EQ(back.nameOf(1, 240), "Ann");
    // A wrong first byte refuses the whole record, where a bad name cost only its own entry. The
    // names from the decode before must go as well, so Ann is no longer found.
    bytes.a[0] = 2;
    EXPECT_FALSE(back.decode(bytes));
    EXPECT_EQ(back.nameOf(1, 240), "");
}
