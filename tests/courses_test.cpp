// The 54 holes as the game reads them, the course builder's handling of bad
// descriptions, and the wind arrow at all 32 directions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(Courses, MalformedDescriptionsNameFileLineAndReason) {
    // The unchanged text must parse, or the errors below could come from GOOD itself and not from
    // the one change in each case.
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
