// The built image library "golf": every picture the game uses, in the planned
// format and size; seamless ground textures; golfers whose club meets the ball.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "figure.h"
#include "noise.h"
#include "sheet.h"

namespace {

// Loads the library once for the whole suite and shares it between the tests, which only read it,
// so they can run in any order.
class ArtLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pictures = new std::vector<art::Picture>(art::picturesFromLibrary(GOLF_DATA_DIR)); }
    static void TearDownTestSuite() {
        delete s_pictures;
        s_pictures = nullptr;
    }
    // The index is not checked here, so it must be below the number of pictures loaded.
    static const art::Picture& picture(int index) { return (*s_pictures)[index]; }
    static std::vector<art::Picture>* s_pictures;
};

std::vector<art::Picture>* ArtLibrary::s_pictures = nullptr;

// Ranges from 0 to 765 and leaves alpha out; callers divide by 3 for a brightness from 0 to 255.
int channelSum(uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255); }

int alphaAt(const art::Picture& p, int x, int y) {
    // Points outside count as clear, so the golfer test can search a box that hangs over the
    // picture's edge.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.pixels[static_cast<size_t>(y) * p.width + x] >> 24;
}

// Mean difference of colour between columns a and b (or rows, when `rows`).
double lineDifference(const art::Picture& p, int a, int b, bool rows) {
    // Indexes as if the picture were 64 by 64, so callers must make sure of the pixel count first.
    double sum = 0;
    for (int i = 0; i < 64; ++i) {
        uint32_t pa = rows ? p.pixels[a * 64 + i] : p.pixels[i * 64 + a];
        uint32_t pb = rows ? p.pixels[b * 64 + i] : p.pixels[i * 64 + b];
        // Steps through blue, green and red; alpha, in the top byte, is left out.
        for (int s = 0; s < 24; s += 8) sum += std::abs(static_cast<int>((pa >> s) & 255) - static_cast<int>((pb >> s) & 255));
    }
    return sum / (64 * 3);
}

// One row of the plan: the picture numbers and the size limits are inclusive at both ends.
struct Range {
    int first, last;
    char format;
    int minW, maxW, minH, maxH;
    const char* what;
};

TEST_F(ArtLibrary, EveryPictureInItsPlannedFormatAndSize) {
    // Must stop the test on failure, since the loop below reads pictures up to 78. The rows of the
    // table join without gaps, so a new picture needs both this number and the table changed.
    ASSERT_EQ(s_pictures->size(), 79u) << "pictures 0..78 all present and decodable";
    const Range ranges[] = {
        {0, 0, 'j', 380, 420, 200, 240, "title"},
        {1, 11, 'j', 64, 64, 64, 64, "ground texture"},
        {12, 22, 'r', 32, 40, 32, 40, "icon"},
        {23, 23, 'r', 40, 60, 12, 18, "narrow menu button"},
        {24, 24, 'r', 150, 200, 18, 26, "menu button"},
        {25, 25, 'r', 10, 40, 40, 80, "flag and cup"},
        {26, 28, 'r', 60, 200, 150, 240, "tall scenery"},
        {29, 29, 'r', 40, 120, 40, 90, "low scenery"},
        {30, 31, 'r', 6, 14, 4, 14, "ball and shadow"},
        {32, 77, 'r', 24, 110, 70, 140, "golfer frame"},
        {78, 78, 'r', 16, 32, 8, 16, "landing mark"},
    };
    for (const Range& r : ranges)
        for (int i = r.first; i <= r.last; ++i) {
            const art::Picture& p = picture(i);
            SCOPED_TRACE(std::string(r.what) + " " + std::to_string(i));
            // The position in the list has to equal the picture's own number, because the tests
            // look pictures up by position.
            EXPECT_EQ(p.index, i);
            EXPECT_EQ(p.format, r.format);
            EXPECT_GE(p.width, r.minW);
            EXPECT_LE(p.width, r.maxW);
            EXPECT_GE(p.height, r.minH);
            EXPECT_LE(p.height, r.maxH);
        }
}

TEST_F(ArtLibrary, GroundTexturesTileWithoutSeamsAndLeaveRoomForShading) {
    for (int i = 1; i <= 11; ++i) {
        const art::Picture& p = picture(i);
        // Stops here on a wrong pixel count, before lineDifference reads 64 rows of 64.
        ASSERT_EQ(p.width * p.height, 64 * 64);
        SCOPED_TRACE("texture " + std::to_string(i));
        // Across the tile's edge the colour changes no more than between neighbours inside it.
        double inside = 0;
        // Sums 63 pairs of neighbouring columns and 63 of rows, hence the division by 126 after
        // it.
        for (int k = 0; k < 63; ++k) inside += lineDifference(p, k, k + 1, false) + lineDifference(p, k, k + 1, true);
        inside /= 2 * 63;
        // Column 63 meets column 0 when the tile repeats. With an inside mean of 5 the seam may
        // reach 10; the added 2 keeps a very smooth texture from failing over a tiny step.
        EXPECT_LE(lineDifference(p, 63, 0, false), inside * 1.6 + 2);
        EXPECT_LE(lineDifference(p, 63, 0, true), inside * 1.6 + 2);
        // Mid brightness (slope shading adds or takes up to one half) and real texture, not one colour.
        double mean = 0, spread = 0;
        for (uint32_t px : p.pixels) mean += channelSum(px) / 3.0;
        mean /= p.pixels.size();
        // Standard deviation of the brightness; a picture of one flat colour would give 0.
        for (uint32_t px : p.pixels) spread += std::pow(channelSum(px) / 3.0 - mean, 2);
        spread = std::sqrt(spread / p.pixels.size());
        EXPECT_GT(mean, 50);
        // Half as much again on 170 is 255, the top of a channel, so a texture of mean brightness
        // can be shaded up without clipping.
        EXPECT_LT(mean, 170);
        EXPECT_GT(spread, 4);
    }
}

TEST_F(ArtLibrary, PicturesWithTransparencyHaveOpaqueInkAndClearCorners) {
    // Starts after the title and ground textures, whose format is 'j'; the pictures from 12 on are
    // 'r'.
    for (int i = 12; i <= 78; ++i) {
        if (i == 31) continue;  // the ball's shadow is translucent throughout
        const art::Picture& p = picture(i);
        SCOPED_TRACE("picture " + std::to_string(i));
        int opaque = 0;
        for (uint32_t px : p.pixels) opaque += (px >> 24) == 255;
        // More than a twentieth must be fully opaque: a 32 by 32 picture needs at least 52 such
        // pixels.
        EXPECT_GT(opaque, p.width * p.height / 20);
        if (i == 23 || i == 24) continue;  // buttons fill their picture
        // Only the two upper corners are tested; the drawing may touch the lower ones.
        EXPECT_EQ(alphaAt(p, 0, 0), 0);
        EXPECT_EQ(alphaAt(p, p.width - 1, 0), 0);
    }
}

// The club head reaches the ball (the anchor) at address and on both sides of impact.
TEST_F(ArtLibrary, GolferClubMeetsTheBallAtAddressAndImpact) {
    // Each golfer has 23 frames, from 32 and from 55. The swing's keys end at frame 16 and the
    // putt's at 5, so 17 is where the six putting frames begin.
    for (int first : {32, 55})
        for (int frame : {0, 9, 10, 17}) {
            const art::Picture& p = picture(first + frame);
            SCOPED_TRACE("golfer frame " + std::to_string(first + frame));
            EXPECT_GT(p.anchorX, p.width / 3) << "the golfer stands left of the ball";
            // Frames 9 and 10 lie on either side of impact, where the club is a little away from
            // the ball, so they get a wider search.
            int reach = frame == 9 || frame == 10 ? 12 : 5;
            int ink = 0;
            // The box reaches further up than down, as the club comes from above. A reach of 5
            // covers 8 rows of 11 columns, a reach of 12 covers 15 rows of 25, and three pixels
            // more than half opaque are enough.
            for (int y = p.anchorY - reach; y <= p.anchorY + 2; ++y)
                for (int x = p.anchorX - reach; x <= p.anchorX + reach; ++x) ink += alphaAt(p, x, y) > 128;
            EXPECT_GT(ink, 2);
        }
}

TEST_F(ArtLibrary, GolfersAreAboutAHundredPixelsTallAndDifferentPeople) {
    for (int first : {32, 55}) {
        int tallest = 0;
        // Takes the tallest frame, since a bent pose may be much lower than an upright one.
        for (int f = 0; f < 23; ++f) tallest = std::max(tallest, picture(first + f).height);
        EXPECT_GE(tallest, 90);
        EXPECT_LE(tallest, 140);
    }
    // Shirts of different colours: compare the mean colour of the address frames.
    auto meanColour = [](const art::Picture& p) {
        // Averages red and blue over fully opaque pixels only, so the clear background and soft
        // edges do not count. Green is left out: golfers who differ in green alone would not pass.
        double r = 0, b = 0, n = 0;
        for (uint32_t px : p.pixels)
            if ((px >> 24) == 255) r += (px >> 16) & 255, b += px & 255, n += 1;
        // Without an opaque pixel this is 0 / 0, not a number, and the comparison at the end then
        // fails.
        return std::pair{r / n, b / n};
    };
    auto [maleRed, maleBlue] = meanColour(picture(32));
    auto [femaleRed, femaleBlue] = meanColour(picture(55));
    // The two differences are added, so 25 in red and 20 in blue pass together although neither
    // reaches 40.
    EXPECT_GT(std::abs(maleRed - femaleRed) + std::abs(maleBlue - femaleBlue), 40);
}

TEST(ArtLibraryFiles, StayUnderOneAndAHalfMegabytes) {
    std::uintmax_t total = 0;
    int files = 0;
    // Counts up from 0 until a number is missing, so files after a gap would not be added to the
    // total.
    for (int i = 0;; ++i) {
        std::filesystem::path f = std::filesystem::path(GOLF_DATA_DIR) / ("golf" + std::to_string(i) + ".bin");
        if (!std::filesystem::exists(f)) break;
        total += std::filesystem::file_size(f);
        ++files;
    }
    // A wrong or empty folder would otherwise pass, with a total of 0.
    EXPECT_GT(files, 0);
    EXPECT_LT(total, 1536u * 1024);
}

// The art tool's own pieces: tileable noise and the golfers' motion file.
TEST(ArtNoise, RepeatsExactlyAcrossTheTile) {
    // Includes 0, the tile's very edge, and values close to 1, where a shifted point crosses into
    // the next repeat.
    for (float u : {0.0f, 0.13f, 0.5f, 0.97f})
        for (float v : {0.0f, 0.31f, 0.88f}) {
            // One whole tile further must give the same noise. The tolerance is for u + 1, which
            // is rounded as a float and can lose low bits of u.
            EXPECT_NEAR(art::fbm(u, v, 4, 4, 7), art::fbm(u + 1, v, 4, 4, 7), 1e-5);
            EXPECT_NEAR(art::fbm(u, v, 4, 4, 7), art::fbm(u, v - 1, 4, 4, 7), 1e-5);
            art::Cell a = art::cellular(u, v, 6, 9), b = art::cellular(u + 1, v + 1, 6, 9);
            EXPECT_NEAR(a.d1, b.d1, 1e-4);
            // The distance may differ by rounding, but the nearest cell must be the very same one,
            // so its number is compared exactly.
            EXPECT_EQ(a.id, b.id);
        }
}

// Gives each test a temporary folder for motion files. m_folder must stay declared before m_path,
// which is built from it, as members are initialised in order of declaration.
class ArtMotion : public ::testing::Test {
protected:
    test_support::TempFolder m_folder{"art_test"};
    std::string m_path = (m_folder.path() / "golfers.txt").string();
    bool readText(const std::string& text, art::Motion& motion, std::string& error) {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before readMotion opens it. Opening also empties the file, so nothing is
        // left from an earlier text.
        std::ofstream(m_path) << text;
        return art::readMotion(m_path, motion, error);
    }
};

TEST_F(ArtMotion, ReadsTheGolfersAndTheirKeyPoses) {
    art::Motion motion;
    std::string error;
    ASSERT_TRUE(art::readMotion(std::string(GOLF_SOURCE_DIR) + "/assets/art/golfers.txt", motion, error)) << error;
    // Stops here on a wrong count, as the next lines index both golfers.
    ASSERT_EQ(motion.golfers.size(), 2u);
    // These are the library pictures at which the golfers' frames start, the same 32 and 55 as in
    // the picture tests.
    EXPECT_EQ(motion.golfers[0].first, 32);
    EXPECT_EQ(motion.golfers[1].first, 55);
    EXPECT_NE(motion.golfers[0].colour("shirt"), motion.golfers[1].colour("shirt"));
    EXPECT_EQ(motion.swing.front().frame, 0);
    EXPECT_EQ(motion.swing.back().frame, 16);
    EXPECT_EQ(motion.putt.back().frame, 5);
    // The curve passes through every key and holds still beyond the ends.
    for (const art::KeyPose& k : motion.swing) {
        art::Pose p = art::poseAt(motion.swing, k.frame);
        EXPECT_NEAR(p.arm, k.pose.arm, 1e-9);
        EXPECT_NEAR(p.hinge, k.pose.hinge, 1e-9);
        EXPECT_NEAR(p.heel, k.pose.heel, 1e-9);
    }
    // Frame 40 lies well past the last key, 16. The value must be held unchanged there, so this
    // compares exactly, without a tolerance.
    EXPECT_EQ(art::poseAt(motion.swing, 40).arm, motion.swing.back().pose.arm);
}

TEST_F(ArtMotion, RefusesDamagedLinesNamingThem) {
    // The smallest text expected to pass: one golfer and one key of eleven values in each motion
    // section. Reading it first shows that the refusals below come from the damage.
    const std::string good = "[golfer a]\nfirst 32\nshirt 224488\nstyle cap trousers\n"
                             "[swing]\n0 0 0 0 0 36 8 0 0.06 0 0\n[putt]\n0 0 0 0 0 44 4 0 0.07 0 0\n";
    art::Motion motion;
    std::string error;
    EXPECT_TRUE(readText(good, motion, error)) << error;
    const std::pair<std::string, std::string> damaged[] = {
        {"[golfer a]\nshirt zz\n", ":2:"},                          // not a colour
        {"[golfer a]\nstyle hat trousers\n", ":2:"},                // unknown style
        {"[swing]\n0 0 0 0 0 36 8 0 0.06 0\n", ":2:"},              // a value missing
        {"[swing]\n2 0 0 0 0 36 8 0 0.06 0 0\n1 0 0 0 0 36 8 0 0.06 0 0\n", ":3:"},  // frames out of order
        {"[dance]\n", ":1:"},                                        // unknown section
    };
    for (const auto& [text, where] : damaged) {
        // A fresh motion for each text, so that keys or golfers read from one cannot affect the
        // next.
        art::Motion m;
        EXPECT_FALSE(readText(text, m, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
    art::Motion empty;
    // Each line here is well formed; the text is refused for what it lacks, so no line number is
    // expected in the message.
    EXPECT_FALSE(readText("[golfer a]\nfirst 32\n", empty, error)) << "no motion keys";
}

}  // namespace
