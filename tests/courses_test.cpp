// The 54 holes as the game reads them, the course builder's handling of bad
// descriptions, and the wind arrow at all 32 directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "Vilib.h"
#include "Vswf.h"
#include "checker.h"
#include "course_table.h"
#include "description.h"
#include "field.h"
#include "levels.h"
#include "mapbuild.h"
#include "maploader.h"

using namespace course;

namespace {

// A valid one-map description to start the bad cases from.
const char* const GOOD = R"(course 0
holes 1-3
land 5
hole 1
fairway 88 392 26 | 76 120 20
green 15 13
hole 2
fairway 184 205 18 | 186 236 24
green 14 12
hole 3
fairway 292 418 26 | 448 64 22
green 16 13
)";

// Changes only the first occurrence, in a copy of the text. If `from` is absent, the failure is
// recorded and string::replace then throws std::out_of_range, so a case that no longer matches
// GOOD cannot pass unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Returns the message of a DescriptionError, or an empty string when the text parses. Other
// exceptions pass through and fail the test. The file name is only a label for the messages, as
// the text comes from memory.
std::string errorOf(const std::string& text) {
    try {
        parseDescription(text, "test.txt");
    } catch (const DescriptionError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Courses, EveryHoleOfTheTablePassesTheChecks) {
    for (int c = 0; c < COURSES; c++) {
        // A map holds three holes, so `first` takes the zero-based values 0, 3, 6 and so on. Hole
        // numbers get 1 added only when printed.
        for (int first = 0; first < HOLES; first += 3) {
            MapReport m = checkMap(GOLF_DATA_DIR, c, first);
            ASSERT_TRUE(m.found) << m.name;
            EXPECT_GE(m.colors, 7) << m.name;
            EXPECT_LE(m.colors, MAX_FILL_COLORS) << m.name;
            for (const HoleReport& h : m.holes)
                for (const std::string& f : h.failures) ADD_FAILURE() << m.name << " hole " << h.hole + 1 << ": " << f;
        }
    }
}

TEST(Courses, NoTwoHolesOfACourseShareTheirPatternOfHazards) {
    for (int c = 0; c < COURSES; c++) {
        std::vector<MapReport> maps;
        for (int first = 0; first < HOLES; first += 3) maps.push_back(checkMap(GOLF_DATA_DIR, c, first));
        EXPECT_EQ(sharedPatterns(maps), std::vector<std::string>{}) << "course " << c;
    }
}

TEST(Courses, MalformedDescriptionsNameFileLineAndReason) {
    EXPECT_EQ(errorOf(GOOD), "");
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {replaced(GOOD, "land 5\n", "land 5\nhill 10 20 30\n"), "test.txt:4: 'hill' takes x z radius height"},
        {replaced(GOOD, "land 5\n", "land 5\nmountain 1 2\n"), "test.txt:4: unknown word 'mountain'"},
        {replaced(GOOD, "green 14 12", "green 14 twelve"), "test.txt:9: expected a number, found 'twelve'"},
        {replaced(GOOD, "186 236 24", "186 600 24"), "test.txt:8: point (186, 600) lies off the 512 x 512 map"},
        {replaced(GOOD, "hole 3", "hole 4"), "test.txt:10: hole 4 is not on this map (holes 1-3)"},
        {replaced(GOOD, "hole 3", "hole 2"), "test.txt:10: hole 2 is described twice"},
        {replaced(GOOD, "green 16 13\n", ""), "test.txt:10: hole 3 has no green"},
        {replaced(GOOD, "holes 1-3", "holes 2-4"), "test.txt:2: '2-4' is not a group of holes (1-3, 4-6, ..., 16-18)"},
        {replaced(GOOD, "fairway 88 392 26 | 76 120 20", "fairway 88 392 26 |"),
         "test.txt:5: 'fairway' takes points 'x z width' separated by '|'"},
        {replaced(GOOD, "land 5\n", "green 10 10\nland 5\n"), "test.txt:3: 'green' belongs to a hole: put it after a 'hole' line"},
        {replaced(GOOD, "land 5\n", ""), "test.txt:11: no 'land' line: the ground between the holes would be left unassigned"},
        {replaced(GOOD, "green 15 13\n", "green 15 13\nbreak 3 0 2 0.4\n"), "test.txt:7: a break must stay 2 yards clear of the cup"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error);
}

TEST(Courses, ReliefNeedingTooManyColoursIsAnError) {
    // The hill is 30 high with a radius of 200. At a step of 0.125 that is about 30 / 0.125 = 240
    // levels, far over the limit.
    Map map = parseDescription(replaced(GOOD, "land 5\n", "land 5\nhill 256 256 200 30\n"), "steep.txt");
    Field field = rasterise(map, 1);
    // A fixed fine step cannot cut 30 yards of hill into 47 colours.
    try {
        cutLevels(field, 0.125);
        FAIL() << "no error";
    } catch (const BuildError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 47"), std::string::npos) << e.what();
    }
    // Left to choose, the builder spaces the levels out until they fit.
    LevelMap levels = cutLevels(field, 0);
    EXPECT_LE(levels.levels.size(), size_t(MAX_FILL_COLORS));
    // The spacing must have grown beyond the step that failed above: 30 yards spread over 47
    // levels is roughly 0.64 each.
    EXPECT_GT(levels.coarsest, 0.125);
}

// The heights a map's green cells were cut at, lowest first.
std::vector<int> greenValues(const LevelMap& m) {
    std::vector<int> values;
    for (const Level& l : m.levels)
        if (l.ground == Ground::Green) values.push_back(l.value);
    std::sort(values.begin(), values.end());
    return values;
}

TEST(Courses, GreenStepShowsATiltTheLandsLevelsWouldFlatten) {
    // A 3 % tilt rises 0.45 yards across the first green: less than half a
    // step of a yard, so on the land's levels the whole green is one level.
    std::string tilted = replaced(GOOD, "green 15 13\n", "green 15 13\ntilt 0.3 0\n");
    Field coarse = rasterise(parseDescription(tilted, "coarse.txt"), 1);
    std::vector<int> flat = greenValues(cutLevels(coarse, 1.0));
    ASSERT_FALSE(flat.empty());
    EXPECT_EQ(flat.front(), flat.back());

    Map map = parseDescription(replaced(tilted, "land 5\n", "land 5\ngreenstep 0.125\n"), "fine.txt");
    EXPECT_EQ(map.greenStep, 0.125);
    Field fine = rasterise(map, 1);
    LevelMap levels = cutLevels(fine, 1.0);
    std::vector<int> stepped = greenValues(levels);
    EXPECT_GE(stepped.back() - stepped.front(), 6) << "0.9 yards of tilt in eighths of a yard";
    // The cup lies on the level of the land nearest its height (a whole yard
    // here), and the yard round it on that same level.
    const HolePoints& h = holePoints(0, 0);
    auto valueAt = [&](int x, int z) { return levels.levels[levels.label[size_t(z * levels.n + x)]].value; };
    int cup = valueAt(h.cupX, h.cupZ);
    EXPECT_EQ(cup, 8 * std::lround(fine.greenTop[0])) << cup;
    for (int d = -1; d <= 1; d++) EXPECT_EQ(valueAt(h.cupX + d, h.cupZ), cup) << d;
}

TEST(Courses, TheLandRoundAGreenOfItsOwnStepsMeetsItOnTheCupsLevel) {
    // Flat land at 4.8 yards, cut at levels 2 yards apart, lies on the level
    // of 4; the first green's cup, a quarter yard above it, is nearer the
    // level of 6, and the green is raised onto it. The land eased onto the
    // green's 3 % tilt comes up with it: along the green's low western edge
    // it would otherwise fall back to 4, a bank of a yard and a half.
    std::string text = replaced(GOOD, "land 5\n", "land 4.8\ngreenstep 0.125\n");
    Field field = rasterise(parseDescription(replaced(text, "green 15 13\n", "green 15 13\ntilt 0.3 0\n"), "bank.txt"), 1);
    LevelMap levels = cutLevels(field, 2.0);
    auto valueAt = [&](size_t c) { return levels.levels[levels.label[c]].value; };
    const HolePoints& h = holePoints(0, 0);
    int n = levels.n, worst = 0;
    for (int z = h.cupZ - 20; z <= h.cupZ + 20; z++)
        for (int x = h.cupX - 20; x <= h.cupX + 20; x++) {
            size_t c = size_t(z * n + x);
            if (field.ground[c] != Ground::Green) continue;
            for (size_t next : {c - 1, c + 1, c - size_t(n), c + size_t(n)})
                if (field.ground[next] != Ground::Green) worst = std::max(worst, std::abs(valueAt(next) - valueAt(c)));
        }
    EXPECT_EQ(valueAt(size_t(h.cupZ * n + h.cupX)), 48) << "the cup on the level of 6 yards";
    EXPECT_LE(worst, 4) << "no step of more than half a yard between the green and its banks";
}

TEST(Courses, BuiltMapReadsBackThroughTheGamesReader) {
    test_support::TempFolder folder("golf-course-test");
    const std::filesystem::path& dir = folder.path();
    std::string description = (dir / "small.txt").string();
    // The temporary stream closes at the end of this statement, so buildMap finds the complete
    // description. The sea, hill and pond added here are what the lookups below probe.
    std::ofstream(description) << replaced(GOOD, "land 5\n", "land 5 2 60\nsea 10\nhill 300 300 60 4\npond 200 400 20 12\n");
    BuiltMap built = buildMap(description, (dir / "c0_holes_1-3").string(), 2);
    EXPECT_LE(built.colors, MAX_FILL_COLORS);
    EXPECT_GT(built.edges, 0);
    EXPECT_GT(built.crossings, 0);

    // The map is loaded by the name it was built under, so the two must stay the same. Matching
    // colour and crossing counts show that writer and reader agree on the format.
    LoadedMap map = loadMap(dir.string(), "c0_holes_1-3", 0);
    EXPECT_EQ(map.fillColors, built.colors);
    EXPECT_EQ(map.crossings, built.crossings);
    // Map coordinates go to the terrain in 17.15 fixed point, hence the shift: 1 becomes 32768.
    auto texture = [&](int x, int z) { return map.terrain->getTexture(x << 15, z << 15); };
    for (int hole = 0; hole < 3; hole++) {
        const HolePoints& h = holePoints(0, hole);
        EXPECT_EQ(texture(h.teeX, h.teeZ), Picture::Fairway) << "hole " << hole + 1;
        EXPECT_EQ(texture(h.cupX, h.cupZ), Picture::Green) << "hole " << hole + 1;
    }
    EXPECT_EQ(texture(200, 400), Picture::Water);
    EXPECT_EQ(texture(3, 256), Picture::Water) << "the sea along the edge";
    EXPECT_EQ(texture(509, 256), Picture::Water) << "the east edge keeps its fill to the last sixteenth";
    // The hill stands higher than the land round it.
    EXPECT_GT(map.terrain->getHeight(300 << 15, 300 << 15), map.terrain->getHeight(420 << 15, 300 << 15));

    // Replaces the description with one that fixes the step: a hill of 25 at 0.1 needs about 250
    // levels, so buildMap has to throw instead of widening the step.
    std::ofstream(description) << replaced(GOOD, "land 5\n", "land 5\nstep 0.1\nhill 300 300 200 25\n");
    EXPECT_THROW(buildMap(description, (dir / "c0_holes_1-3").string(), 2), BuildError);
}

// Hole 1 runs straight north from (89, 436) to the cup at (75, 76): west is
// its left. A pond lies across the drive, a bunker right of the landing and
// one left of the green, which rises two yards in a hundred to the east.
// Holes 2 and 3 have nothing in play; the second's green is flat, the
// third's has a swell under its east side.
TEST(Courses, SurveyNamesTheHazardsInPlayAndMeasuresLandingAndGreen) {
    test_support::TempFolder folder("golf-course-survey");
    const std::filesystem::path& dir = folder.path();
    std::string description = (dir / "c0_holes_1-3.txt").string();
    std::string holeOne = "green 15 13\ntilt 0.2 0\nbunker 56 78 5 7\nbunker 102 206 6 5\nbunker 150 206 6 5\n";
    std::ofstream(description) << replaced(replaced(replaced(replaced(GOOD, "land 5\n", "land 5\nwobble 0\npond 84 330 40 8\n"),
                                                    "fairway 88 392 26 | 76 120 20", "fairway 86 392 24 | 79 120 24"),
                                           "green 15 13\n", holeOne),
                                  "green 16 13\n", "green 16 13\nbreak 10 0 8 0.6\n");
    buildMap(description, (dir / "c0_holes_1-3").string(), 2);
    MapReport m = checkMap(dir.string(), 0, 0);
    ASSERT_TRUE(m.found);
    const HoleDesign& one = m.holes[0].design;
    EXPECT_EQ(HoleSurvey::patternText(one.pattern), "sand drive right, sand green left, water drive across");
    EXPECT_EQ(one.hazards, 3) << "the bunker 60 yards off the line is not in play";
    EXPECT_NEAR(one.landingWidth, 24, 2);
    EXPECT_GT(one.greenSlopeMean, 1.2) << one.greenSlopeMean;
    EXPECT_LT(one.greenSlopeMean, 2.8);
    for (int hole : {1, 2}) EXPECT_EQ(m.holes[hole].design.hazards, 0) << "hole " << hole + 1;
    EXPECT_LT(m.holes[1].design.greenSlopeMean, 0.8);
    LoadedMap map = loadMap(dir.string(), "c0_holes_1-3", 0);
    const HolePoints& three = holePoints(0, 2);
    auto height = [&](int dx) { return map.terrain->getHeight((three.cupX + dx) << 15, three.cupZ << 15) / 32768.0; };
    // Cut into the map's levels the swell's top stands at least a level up.
    EXPECT_GE(height(10) - height(0), 0.25) << "the swell stands up on the green";
    EXPECT_EQ(height(2), height(0)) << "the cup's ground is left alone";
    EXPECT_LE(m.holes[2].ballDrift, 0.25) << "and the cup's ground stays flat";
    EXPECT_EQ(m.holes[1].design.landingWidth, 0) << "a par 3 has no drive";
    EXPECT_EQ(sharedPatterns({m}), std::vector<std::string>{"course 0: holes 2, 3 share none"});
}

TEST(Courses, WindArrowPointsAlongEachOfItsDirections) {
    // The resource folder is a static shared by the whole process; the old value is kept for the
    // last line, which puts it back.
    std::string previous = InputStream::m_resourceDir;
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    ref<Vswf> reader = new Vswf();
    ref<Vpolyn> arrow = new Vpolyn();
    for (int k = 0; k < 32; k++) {
        int angle = k * 1024;  // the game's 32 directions: angle & 0x7C00
        reader->make(arrow, String::intern("arrow"), 24, 24, 48, 2, angle);
        ASSERT_EQ(arrow->m_ncolors, 2) << "one fill colour";
        // A full turn is 32768 units, and y grows downwards. Angle 0 gives (0, -1), straight up; k
        // = 8 gives 8192, a quarter turn, and (1, 0), to the right.
        double a = angle * 2 * M_PI / 32768, dx = std::sin(a), dy = -std::cos(a);
        // Filled length of the line across the heading, `along` pixels from
        // the centre: the broad head ahead, the narrow shaft behind.
        auto width = [&](double along) {
            double filled = 0;
            // Samples every quarter pixel along the perpendicular (dy, -dx), each filled one
            // adding 0.25. A width above 11 therefore needs at least 45 filled samples.
            for (double across = -11; across <= 11; across += 0.25) {
                double x = 12 + along * dx + across * dy, y = 12 + along * dy - across * dx;
                filled += arrow->getXy2(int(x * 32768), int(y * 32768)) ? 0.25 : 0;
            }
            return filled;
        };
        EXPECT_GT(width(3), 11) << "head at angle " << angle;
        EXPECT_GT(width(-5), 5) << "shaft at angle " << angle;
        EXPECT_LT(width(-5), 9) << "shaft at angle " << angle;
        // The point lies 8.5 pixels from the centre (12, 12) along the heading: (12, 3.5) at angle
        // 0.
        int tipX = int((12 + 8.5 * dx) * 32768), tipY = int((12 + 8.5 * dy) * 32768);
        EXPECT_NE(arrow->getXy2(tipX, tipY), 0) << "the tip is filled at angle " << angle;
    }
    InputStream::m_resourceDir = previous;
}
