// The trees of the woods: where the scatter puts them on small hand-made maps
// and on the course's own maps, and what they do in the game's view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "DataFolder.h"
#include "GameCodes.h"
#include "Golf.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"
#include "Vswf.h"
#include "Vterrain.h"
#include "Woods.h"

namespace {

constexpr int YARD = 32768;
constexpr int kWoods = 0x500020;    // the patch ground of every course
constexpr int kFairway = 0x00A000;
constexpr int kWater = 0x0000FF;
constexpr int kSand = 0x40C800;

// A map of upright bands: each (first column, colour) runs to the next band.
ref<VpolyTerrain> bands(const std::vector<std::pair<int, int>>& b, int course = 0) {
    ref<VpolyTerrain> t = new VpolyTerrain();
    t->init(512, 512, 512 * 8, 8);
    std::vector<int> index;
    for (const auto& [x, rgb] : b) index.push_back(t->addColor(rgb));
    for (int r = 0; r < 512; r++) {
        for (size_t k = 0; k < b.size(); k++) t->addEdge(b[k].first * 16, r, b[k].first * 16, 0, index[k], true);
    }
    t->finish();
    t->classify(nullptr, course);
    t->makeHeight();
    return t;
}

std::vector<Woods::Tree> scatter(VpolyTerrain& map, int course = 0, const std::vector<Woods::Clearing>& c = {}) {
    ref<Woods> w = new Woods();
    w->scatter(map, course, c);
    return w->trees();
}

auto key(const Woods::Tree& t) { return std::make_tuple(t.x, t.z, t.picture, t.size); }

double yardsApart(int ax, int az, int bx, int bz) { return std::hypot(ax - bx, az - bz) / YARD; }

// Woods 40 yards wide, fairway, woods 70 wide, water, sand, woods 50 wide, fairway.
const std::vector<std::pair<int, int>> kMixed = {{0, kWoods},  {40, kFairway}, {260, kWoods}, {330, kWater},
                                                 {380, kSand}, {430, kWoods},  {480, kFairway}};
const int kEdges[] = {40, 260, 330, 430, 480};

TEST(Woods, TreesStandOnlyInTheWoodsAndAWayInFromTheirEdge) {
    const std::set<int> grows[3] = {{Picture::Oak, Picture::Spruce},
                                    {Picture::Saguaro, Picture::Agave},
                                    {Picture::Spruce}};
    for (int course = 0; course < 3; course++) {
        ref<VpolyTerrain> map = bands(kMixed, course);
        std::vector<Woods::Tree> trees = scatter(*map, course);
        double perYardOfWidth[3] = {0, 0, 0};
        std::set<int> seen;
        for (const Woods::Tree& t : trees) {
            EXPECT_EQ(map->groundAt(t.x, t.z), Ground::Patch) << course;
            double x = t.x / double(YARD), edge = 512;
            for (int e : kEdges) edge = std::min(edge, std::abs(x - e));
            EXPECT_GE(edge, Woods::ROOTS / double(YARD)) << course << " at " << x;
            perYardOfWidth[x < 40 ? 0 : x < 430 ? 1 : 2] += x < 40 ? 1.0 / 40 : x < 430 ? 1.0 / 70 : 1.0 / 50;
            seen.insert(t.picture);
        }
        // Every stand of woods has its trees, as many to its width.
        for (double d : perYardOfWidth) {
            EXPECT_GT(d, 1.5) << course;
            EXPECT_NEAR(d, perYardOfWidth[1], perYardOfWidth[1] / 3) << course;
        }
        EXPECT_EQ(seen, grows[course]) << course;
    }
}

TEST(Woods, TheSamePlacesOnEveryLoad) {
    std::vector<Woods::Tree> first = scatter(*bands(kMixed));
    ref<VpolyTerrain> again = bands(kMixed);
    ref<Woods> w = new Woods();
    w->scatter(*again, 0, {});
    w->scatter(*again, 0, {});  // a second scatter replaces the first
    ASSERT_EQ(first.size(), w->trees().size());
    for (size_t k = 0; k < first.size(); k++) EXPECT_EQ(key(first[k]), key(w->trees()[k])) << k;
    // Another course grows other trees in the same ground.
    std::vector<Woods::Tree> desert = scatter(*bands(kMixed, 1), 1);
    EXPECT_NE(desert.front().picture, Picture::Oak);
}

TEST(Woods, SpacedApartAndThinnedWhereTheWoodsAreWide) {
    struct Case {
        std::vector<std::pair<int, int>> map;
        bool capped;
    };
    for (const Case& c : {Case{kMixed, false}, Case{{{0, kWoods}}, true}}) {
        std::vector<Woods::Tree> trees = scatter(*bands(c.map));
        double nearest = 1e9;
        for (size_t i = 0; i < trees.size(); i++) {
            for (size_t j = i + 1; j < trees.size(); j++) {
                nearest = std::min(nearest, yardsApart(trees[i].x, trees[i].z, trees[j].x, trees[j].z));
            }
        }
        EXPECT_GE(nearest, Woods::SPACING / double(YARD));
        if (!c.capped) {
            EXPECT_LT(trees.size(), size_t(Woods::MOST_TREES));
            continue;
        }
        // A map of woods alone is thinned to the most a view can carry, evenly.
        ASSERT_EQ(trees.size(), size_t(Woods::MOST_TREES));
        int quarter[4] = {0, 0, 0, 0};
        for (const Woods::Tree& t : trees) quarter[(t.x >= 256 * YARD) + 2 * (t.z >= 256 * YARD)]++;
        for (int q : quarter) EXPECT_NEAR(q, Woods::MOST_TREES / 4, Woods::MOST_TREES / 16) << q;
    }
}

TEST(Woods, ClearingsAroundTeesAndCupsStayOpen) {
    std::vector<Woods::Clearing> open = {{100 * YARD, 100 * YARD, 12 * YARD}, {480 * YARD, 300 * YARD, 8 * YARD}};
    ref<VpolyTerrain> map = bands(kMixed);
    std::vector<Woods::Tree> trees = scatter(*map, 0, open);
    EXPECT_LT(trees.size(), scatter(*map).size());
    for (const Woods::Tree& t : trees) {
        for (const Woods::Clearing& c : open) EXPECT_GE(yardsApart(t.x, t.z, c.x, c.z) * YARD, c.radius);
    }
}

TEST(Woods, MissingOrDamagedMapsGrowNothingAmiss) {
    // A map never loaded, and a file that is missing, is not a map or is cut short.
    ref<VpolyTerrain> unloaded = new VpolyTerrain();
    EXPECT_TRUE(scatter(*unloaded).empty());
    test_support::DataFolder dir("golf-woods");
    std::vector<uint8_t> noise(4000);
    for (size_t k = 0; k < noise.size(); k++) noise[k] = static_cast<uint8_t>(k * 2654435761u >> 13);
    ASSERT_TRUE(dir.write("noise", noise));
    ASSERT_TRUE(dir.write("cut", {'F', 'W', 'S', 8, 200, 0}));
    for (const char* name : {"nowhere", "noise", "cut"}) {
        ref<VpolyTerrain> map = new VpolyTerrain();
        ref<Vswf> reader = new Vswf();
        testing::internal::CaptureStdout();
        reader->make(map, String::intern(name), 512, 512, 16900, 48, 0);
        testing::internal::GetCapturedStdout();
        map->classify(nullptr, 0);
        map->makeHeight();
        for (const Woods::Tree& t : scatter(*map)) EXPECT_EQ(map->groundAt(t.x, t.z), Ground::Patch) << name;
    }
}

// The game on the first tee of a course, not running, with the build's data.
class WoodsGame : public ::testing::Test {
protected:
    void SetUp() override { InputStream::m_resourceDir = GOLF_DATA_DIR; }
    void TearDown() override {
        if (m_game) m_game->removeAllStar();
        m_game = nullptr;
        InputStream::m_resourceDir = m_savedDir;
    }

    void start(int course, int hole) {
        m_game = new Golf();
        m_game->init(new Vdisplay());
        m_game->setWidthHeight(480, 320);
        m_game->m_images = new Vilib(m_game->m_display, String::intern("golf"), 0);
        m_game->m_soundOff = true;
        m_game->menuMake();
        m_game->sizeInit();
        m_game->m_course = course;
        m_game->m_hole = hole;
        m_game->holeInit0();
        m_game->render();
    }

    // The tree sprites in the view: those standing where the woods put trees.
    std::vector<ref<Vsprite>> treeSprites() {
        std::set<std::pair<int, int>> at;
        for (const Woods::Tree& t : m_game->m_woods->trees()) at.insert({t.x, t.z});
        std::vector<ref<Vsprite>> found;
        for (ref<Vsprite> s = m_game->m_perspective->m_child; s; s = s->m_next) {
            if (at.count({s->m_wx, s->m_wz})) found.push_back(s);
        }
        return found;
    }

    std::string m_savedDir = InputStream::m_resourceDir;
    ref<Golf> m_game;
};

TEST_F(WoodsGame, EveryMapGrowsItsTreesInItsWoodsClearOfTeesAndCups) {
    start(0, 0);
    for (int course = 0; course < 3; course++) {
        size_t total = 0;
        for (int hole = 0; hole < 18; hole += 3) {
            m_game->m_course = course;
            m_game->m_hole = hole;
            m_game->holeInit0();
            const std::vector<Woods::Tree>& trees = m_game->m_woods->trees();
            total += trees.size();
            EXPECT_LE(trees.size(), size_t(Woods::MOST_TREES));
            for (const Woods::Tree& t : trees) {
                ASSERT_EQ(m_game->m_terrain->groundAt(t.x, t.z), Ground::Patch) << course << " " << hole;
                for (int h = hole; h < hole + 3; h++) {
                    const int* row = Golf::m_holeCoords[course * 18 + h];
                    EXPECT_GE(yardsApart(t.x, t.z, row[0] * YARD, row[1] * YARD), 8);
                    EXPECT_GE(yardsApart(t.x, t.z, row[2] * YARD, row[3] * YARD), 12);
                }
            }
            // Each stands in the view, on the ground, casting its shadow.
            std::vector<ref<Vsprite>> sprites = treeSprites();
            EXPECT_EQ(sprites.size(), trees.size());
            for (const ref<Vsprite>& s : sprites) {
                EXPECT_TRUE(s->m_shadow);
                EXPECT_EQ(s->m_wy, m_game->m_terrain->getHeight(s->m_wx, s->m_wz));
            }
        }
        EXPECT_GT(total, 100u) << course;
    }
}

// A map file that is missing or damaged: the hole is set up and played all
// the same, and whatever stands on it stands in its woods.
TEST_F(WoodsGame, AHoleOnAMissingOrDamagedMapIsPlayed) {
    const std::filesystem::path data = GOLF_DATA_DIR, map = "c0_holes_1-3";
    std::vector<uint8_t> whole(std::filesystem::file_size(data / map));
    FILE* f = fopen((data / map).c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(fread(whole.data(), 1, whole.size(), f), whole.size());
    fclose(f);
    std::vector<uint8_t> noise(whole);
    for (size_t k = 20; k < noise.size(); k++) noise[k] = static_cast<uint8_t>(k * 2654435761u >> 11);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    for (const std::vector<uint8_t>* bytes : {static_cast<std::vector<uint8_t>*>(nullptr), &noise, &cut}) {
        SCOPED_TRACE(bytes == &noise ? "noise" : bytes ? "cut" : "missing");
        test_support::DataFolder dir("golf-woods-map");
        for (const auto& file : std::filesystem::directory_iterator(data)) {
            if (file.path().filename() != map) std::filesystem::copy(file.path(), dir.path() / file.path().filename());
        }
        if (bytes) {
            ASSERT_TRUE(dir.write(map.string(), *bytes));
        }
        start(0, 0);
        for (const Woods::Tree& t : m_game->m_woods->trees()) {
            EXPECT_EQ(m_game->m_terrain->groundAt(t.x, t.z), Ground::Patch);
        }
        int teeZ = m_game->m_ball->getWz();
        m_game->m_power = 4915200;
        m_game->ballHit();
        int frames = 0;
        while (frames < 3000 && m_game->ballMove()) {
            m_game->render();
            frames++;
        }
        EXPECT_LT(frames, 3000);
        EXPECT_GT(std::abs(m_game->m_ball->getWz() - teeZ), 50 * YARD);
        m_game->removeAllStar();
        m_game = nullptr;
    }
}

// The camera behind a tree, the ball flown on past it: the tree covers the
// ball, and the game counts it hidden, as it would behind a hill.
TEST_F(WoodsGame, ATreeHidesTheBallBehindIt) {
    start(0, 0);
    const Woods::Tree* tall = nullptr;
    for (const Woods::Tree& t : m_game->m_woods->trees()) {
        if (t.picture == Picture::Oak && (!tall || t.size > tall->size)) tall = &t;
    }
    ASSERT_TRUE(tall);
    Golf& g = *m_game;
    auto ballAt = [&](int yardsPast) {
        int x = tall->x, z = tall->z - yardsPast * YARD;  // north of the tree
        int ground = g.m_terrain->getHeight(x, z);
        g.m_ball->setWxyz(x, ground + 3 * YARD, z);
        g.m_ballShadow->setWxyz(x, ground, z);
        g.render();
    };
    // The camera 20 yards south of the tree, looking north over it.
    g.m_perspective->setWxyz(tall->x, 0, tall->z + 20 * YARD);
    g.m_perspective->setHeight(g.m_eyeHeight);
    g.m_perspective->lookAt(tall->x, tall->z - 100 * YARD);
    ballAt(3);
    EXPECT_GT(g.m_ball->m_hidden, 0);
    // Without the trees the same ball shows.
    for (ref<Vsprite>& s : treeSprites()) s->off();
    g.m_ball->addWxyz(0, YARD / 8, 0);  // moved a little so that it is drawn again
    g.render();
    EXPECT_EQ(g.m_ball->m_hidden, 0);
}

// The trees between the camera and the golfer are left out of the view.
TEST_F(WoodsGame, NoTreeStandsBetweenTheCameraAndTheGolfer) {
    start(0, 0);
    const Woods::Tree& t = m_game->m_woods->trees().front();
    Golf& g = *m_game;
    // The ball a yard past the tree: the camera stands ten yards short of it.
    g.m_ball->setWxyz(t.x, g.m_terrain->getHeight(t.x, t.z - YARD), t.z - YARD);
    g.holeViewChange(t.x, t.z - 100 * YARD);
    auto treeShown = [&] {
        g.render();
        for (const ref<Vsprite>& s : treeSprites()) {
            if (s->m_wx == t.x && s->m_wz == t.z) return s->m_x1 > s->m_x0;
        }
        return false;
    };
    EXPECT_FALSE(treeShown());
    // Seen from further back it stands in the view again.
    g.m_perspective->move(-20 * YARD);
    EXPECT_TRUE(treeShown());
}

}  // namespace
