// Course and hole set-up: maps, objects on the ground, the perspective view
// for the screen size.
#include "Golf.h"

#include "ShotRules.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vphob.h"
#include "Vpicture.h"
#include "VpolyTerrain.h"
#include "Vswf.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Woods.h"

namespace {

// Builds a hole and keeps it fitted to the window. holeInit0 empties the perspective view and the
// overhead map, loads the hole's terrain when its map name differs from the loaded one, then adds
// trees, ball, cup, golfer and scenery to them; holeInit puts the wipe and the menu after that.
// Both views share one m_terrain, which also gives each ground object its height. sizeInit must
// have made m_perspective before a hole is set up, and screenResize later refits that same view
// instead of replacing it.
const char* const kCoursePrefix[3] = {"c0_", "c1_", "c2_"};

// Tee-side scenery per course: picture, yards right (a) and ahead (b, negative)
// of the ball, size, shadow; all 17.15.
struct Scenery {
    int image, a, b, size;
    bool shadow;
};
const Scenery kScenery[3][2] = {
    {{Picture::Oak, -98298, -76454, 174752, true}, {Picture::Oak, 98298, -76454, 163830, true}},
    {{Picture::Saguaro, -98298, -76454, 174752, false}, {Picture::Agave, 87376, -43688, 54610, true}},
    {{Picture::Spruce, -120142, -76454, 174752, true}, {Picture::Spruce, 98298, -76454, 163830, true}},
};

const int kMapBallMark = 40960;  // the ball on the map: at least 9 pixels
const int kMapFlagMark = 8192;   // the flag on the map: at least 18 pixels
// Where the shot comes down, seen from behind: a ring 6 yards across, 24 to
// 48 pixels wide (the view draws the world the same size on every screen),
// so that a short putt's does not cover the green.
const int kLandingMark = 98298;
const int kLandingMarkLeast = 32768;
const int kLandingMarkMost = 65536;

}  // namespace

void Golf::holeInit() {
    holeInit0();
    wipeLeftToRight();
    // A menu with sized buttons keeps its selection; one without starts each hole on Swing.
    if (!m_menuHidden && !m_perspectiveMenu->isLinked()) {
        if (m_perspectiveMenu->m_buttonSize == 0) m_perspectiveMenu->select(Key::Swing);
        menuShow(m_perspectiveMenu);
    }
    flush();
}

void Golf::holeInit0() {
    m_holeLabel->setNumber(m_hole + 1);
    if (m_parLabel) {
        ref<StringBuffer> b = sbinit(String::intern("Par "));
        b->append(static_cast<int>(m_par[m_hole]));
        b->append(String::intern("  Shot "));
        m_parLabel->setText(b->toString());
    }
    m_strokes = 0;
    shotNoteOff();
    m_state = GameState::Aiming;
    if (m_perspective) {
        m_perspective->removeAll();
        remove(m_perspective);
    }
    if (m_map) {
        m_map->removeAll();
        remove(m_map);
    }
    ref<String> name = mapName(m_course, m_hole);
    // Holes can share a map. removeAll above took the terrain out of m_map, and terrainInit would
    // return at once for the same name, so the terrain is put back here.
    if (m_terrainName && name->equals(m_terrainName)) {
        m_map->add(m_terrain);
    } else {
        terrainInit(name);
    }
    add(m_perspective);
    // A row holds the tee's x and z, the cup's x and z, and the point handed to holeViewChange, in
    // whole map units; multiplying by 32768 makes them 17.15.
    const int* row = m_holeCoords[m_course * 18 + m_hole];
    plantWoods();
    createHoleObjects(row);
    // The cup's height exists only once createHoleObjects has set its sprite on the terrain.
    m_shotRules->setCup(m_cup->getWx(), m_cup->getWy(), m_cup->getWz());
    m_terrain->setBounces(m_shotRules->m_ruleSet);
    holeViewChange(row[4] * 32768, row[5] * 32768);
    // Comes after the ball and the view are set, because the offsets are measured from the ball
    // and turned by the view's heading at this moment.
    placeScenery();
    if (m_match.isOn()) matchHoleStart();
}

// The map file that holds a hole of a course.
ref<String> Golf::mapName(int course, int hole) {
    // m_sb is a shared scratch buffer, so whatever it held is lost. The second part of the name
    // depends on the hole alone; the prefix tells the courses apart.
    m_sb->setLength(0);
    m_sb->append(String::intern(kCoursePrefix[course]));
    m_sb->append(m_holeTerrain[hole]);
    return m_sb->toString();
}

void Golf::createHoleObjects(const int* row) {
    int tx = row[0], tz = row[1], cx = row[2], cz = row[3];
    m_ballShadow = spriteTerrain(Picture::BallShadow, tx, tz, 3640, 20480);
    m_ballShadow->setAlpha(16384);
    m_ball = spriteTerrain(Picture::Ball, tx, tz, 3640, 20480);
    // The aim marker uses the ball's picture and size, but its least scale of 1 lets it shrink
    // with distance where the ball stops at 20480.
    m_aimMarker = spriteTerrain(Picture::Ball, tx, tz, 3640, 1);
    m_aimMarker->setAlpha(24576);
    m_landingMark = spriteTerrain(Picture::LandingMark, tx, tz, kLandingMark, kLandingMarkLeast);
    m_landingMark->setScaleMax(kLandingMarkMost);
    // spriteTerrain links whatever it makes; the ring stays out of the view until showLandingMark
    // adds it.
    m_landingMark->off();
    m_mapBallHeight = sprite2d(m_map, Picture::BallShadow, tx, tz, 0, mapMarkScale(kMapBallMark));
    m_mapBallHeight->setScale(8192);
    m_mapBallHeight->setAlpha(16384);
    m_mapBall = sprite2d(m_map, Picture::Ball, tx, tz, 0, mapMarkScale(kMapBallMark));
    m_mapBall->setScale(8192);
    m_cup = spriteTerrain(Picture::Flag, cx, cz, 65532, 8192);
    m_cup->m_shadow = true;
    m_cup->m_snap = true;
    m_mapFlag = sprite2d(m_map, Picture::Flag, cx, cz, 0, mapMarkScale(kMapFlagMark));
    m_mapFlag->m_snap = true;
    m_mapFlag->setScale(5461);
    // The least and greatest scale are both 32768, so the golfer is drawn at one size whatever the
    // distance.
    m_golfer = spriteTerrain(Picture::Male + GolferFrame::PuttStance, tx, tz, 65532, 32768);
    m_golfer->setScaleMax(32768);
    m_golfer->m_shadow = true;
}

void Golf::placeScenery() {
    for (const Scenery& s : kScenery[m_course]) spriteTerrainRot(s.image, s.a, s.b, s.size, 1, s.shadow);
}

// Drawn before the ball, so that a tree in front of it counts it as hidden.
// Each tree is a step farther than the last, so that it goes straight to the
// front of the view's list (the view gives every depth when it draws).
void Golf::plantWoods() {
    if (!m_woods) return;
    int farther = 0;
    for (const Woods::Tree& t : m_woods->trees()) {
        ref<Vsprite> s = new Vsprite();
        // The depth has to be set before spriteTerrainf adds the sprite, since the list is ordered
        // as sprites are added.
        s->setZ(++farther);
        spriteTerrainf(s, t.picture, t.x, t.z, t.size, 1);
        s->m_shadow = true;
        s->m_nearest = Woods::nearest(kCameraBack);
    }
}

// The trees of a newly loaded map, clear of the tees and cups of its holes.
void Golf::scatterWoods(ref<String> name) {
    // The trees stay while the map stays loaded, so the tees and cups of all the holes on it are
    // cleared, not just those of the hole being set up.
    std::vector<Woods::Clearing> clearings;
    for (int h = 0; h < 18; h++) {
        if (!mapName(m_course, h)->equals(name)) continue;
        const int* row = m_holeCoords[m_course * 18 + h];
        clearings.push_back({row[0] << 15, row[1] << 15, Woods::TEE_CLEARING});
        clearings.push_back({row[2] << 15, row[3] << 15, Woods::CUP_CLEARING});
    }
    if (!m_woods) m_woods = new Woods();
    m_woods->scatter(*m_terrain, m_course, clearings);
}

void Golf::terrainInit(ref<String> name) {
    if (m_terrainName && (name == m_terrainName || name->equals(m_terrainName))) return;
    m_terrainName = name;
    if (!m_terrain) {
        m_terrain = new VpolyTerrain();
    } else {
        // The terrain object is reused for the new map; it leaves the old m_map here, before that
        // is replaced below.
        m_terrain->off();
    }
    m_phob->setGround(m_terrain);
    Vphob::m_gravity = -359834;
    m_perspective->m_ground = m_terrain;
    m_perspective->m_texLib = m_images;
    m_terrain->setZ(0x7FFFFF);
    // Order matters: make fills the terrain that classify and makeHeight work on, and the heights
    // must be ready before objects are stood on the ground.
    m_mapReader->make(m_terrain, name, 512, 512, 16900, 48, 0);
    int water = m_terrain->classify(m_images, m_course);
    // A negative result leaves the view's earlier water index in place.
    if (water >= 0) m_perspective->m_waterIndex = water;
    m_terrain->makeHeight();
    scatterWoods(name);
    m_map = new Vsprite();
    m_map->setZ(0x7FFFFF);
    surroundWithSea();
    m_terrain->setScale(32768);
    m_map->add(m_terrain);
    // The longer side sets the scale: 512 pixels give 32768, the terrain's own scale above, and
    // 1024 give twice that. screenResize repeats this formula, so change both together.
    m_map->setScale((m_width > m_height ? m_width : m_height) * 64);
}

void Golf::sizeInit() {
    if (m_perspective) {
        remove(m_perspective);
        m_perspective->destroy();
    }
    m_perspective = new Vterrain(m_width, m_height, true);
    // Forgetting the name makes the next holeInit0 run terrainInit in full, which gives the new
    // view its ground and pictures.
    m_terrainName = nullptr;
    sizeInit2();
    m_perspective->setZ(0x7FFFFF);
}

void Golf::sizeInit2() {
    int h = m_height;
    // Without sized buttons, each band of heights takes a fixed number of rows off the height: 480
    // gives a horizon of 100, 300 gives 80, and 128 or less gives 0. With them it is a quarter of
    // the height, so 480 gives 120.
    int horizon;
    if (m_perspectiveMenu && m_perspectiveMenu->m_buttonSize != 0) {
        horizon = h >> 2;
        m_eyeHeight = (h >> 2) * 1706;
    } else if (h > 400) {
        horizon = h - 380;
        m_eyeHeight = 218440;
    } else if (h >= 294) {
        horizon = h - 220;
        m_eyeHeight = 141986;
    } else if (h >= 161) {
        horizon = h - 160;
        m_eyeHeight = 101028;
    } else {
        horizon = h - 128 < 0 ? 0 : h - 128;
        m_eyeHeight = 81915;
    }
    // The view steps back by kCameraBack just to read the eye's height there into m_eyeMin; the
    // opposite move then returns it to its place.
    m_perspective->move(kCameraBack);
    m_perspective->setHeight(m_eyeHeight);
    m_eyeMin = m_perspective->getWy();
    m_perspective->move(-kCameraBack);
    m_perspective->setHorizon(horizon);
    m_perspective->setSkyGradient(static_cast<int>(0xFF005995), static_cast<int>(0xFF3399FF));
}

// Returns 1 if a new size was applied, else 0, so that callers can lay out their own panels again.
// While m_rotating is set it does not return but keeps drawing and taking new sizes, until the
// turn ends or the program stops.
int Golf::screenResize() {
    int applied = 0;
    for (;;) {
        int w = m_newWidth, h = m_newHeight;
        if (w != m_width || h != m_height) {
            // Asked before applySize, while the old size is still there to compare with.
            bool newClass = sizeClassChanges(w, h);
            ref<Vmenu> shown;
            if (m_perspectiveMenu->isLinked()) {
                shown = m_perspectiveMenu;
            } else if (m_overheadMenu->isLinked()) {
                shown = m_overheadMenu;
            }
            // Remembered because restyle may put new menus in the members; `shown` is then pointed
            // at the new one of the same kind.
            bool overheadShown = shown == m_overheadMenu;
            if (shown) shown->off();
            m_mainMenu->off();
            m_clubMenu->off();
            m_infoPanel->off();
            applySize(w, h);
            if (newClass) {
                restyle();
                if (shown) shown = overheadShown ? m_overheadMenu : m_perspectiveMenu;
            }
            if (m_perspective) {
                m_perspective->setWidthHeight(w, h);
                // Follows applySize and restyle, as it reads m_height and the menu's button size.
                sizeInit2();
            }
            if (m_map) m_map->setScale((w > h ? w : h) * 64);
            overheadScrollChange();
            // Controls that showed show again; hidden buttons keep only their one.
            if (shown && (shown->m_buttonSize != 0 || !m_menuHidden)) {
                menuShow(shown);
                if (m_menuHidden) menuHide(shown);
            }
            placeShotNote();
            // A card on show was laid out for the old width, so it is built again from what it
            // displays.
            if (m_state == GameState::Scorecard && m_card->isLinked()) {
                if (m_match.isOn()) {
                    relayMatchCard();
                } else {
                    relayHoleCard();
                }
            }
            applied = 1;
        }
        if (!m_rotating) return applied;
        if (!isRunning()) return applied;
        render();
        waitMs(32);
    }
}

ref<Vsprite> Golf::sprite2d(ref<Vsprite> parent, int image, int x, int y, int id, int minScale) {
    ref<Vsprite> s = new Vsprite();
    s->setImage(m_images, image);
    s->setXyi(x, y);
    s->setId(id);
    s->setScaleMin(minScale);
    parent->add(s);
    return s;
}

ref<Vsprite> Golf::spriteTerrain(int image, int x, int z, int size, int minScale) {
    ref<Vsprite> s = new Vsprite();
    // Takes whole map units, while spriteTerrainf takes 17.15; passing one to the other unscaled
    // misplaces the object.
    spriteTerrainf(s, image, x * 32768, z * 32768, size, minScale);
    return s;
}

void Golf::spriteTerrainf(ref<Vsprite> s, int image, int x, int z, int size, int minScale) {
    s->setImage(m_images, image);
    ref<Vpicture> p = m_images->getPicture(image);
    int height = p ? p->m_height : 0;
    // Sized so that the picture is `size` tall in the world.
    if (height > 0) s->setScale(static_cast<int>((int64_t(size) * 32768) / (int64_t(height) * 32768)));
    s->setScaleMin(minScale);
    s->setWxyz(x, m_terrain ? m_terrain->getHeight(x, z) : 0, z);
    m_perspective->add(s);
}

ref<Vsprite> Golf::spriteTerrainRot(int image, int a, int b, int size, int minScale, bool shadow) {
    ref<Vsprite> s = new Vsprite();
    // a and b are relative to the view, so they are rotated into map axes before the ball's
    // position is added.
    int x = m_ball->getWx() + m_perspective->rotateX(a, b);
    int z = m_ball->getWz() + m_perspective->rotateZ(a, b);
    spriteTerrainf(s, image, x, z, size, minScale);
    s->m_shadow = shadow;
    return s;
}
