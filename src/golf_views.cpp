// The two views: the camera behind the ball and the overhead map.
#include "Golf.h"

#include "Host.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"

#include <algorithm>
#include <utility>

namespace {

const int kMapStep = 1048576;    // 32 pixels
const int kAimStep = 128;        // a tap of an aim key: 1.4 degrees
const int kOpeningZoom = 65536;  // the map opens at most twice as large as its file
const int kMarkRoom = 6;         // pixels kept around a mark and beside the panel
const int kSea = static_cast<int>(0xFF3A6AB4);
const int kMarkBaseSide = 320;   // pixels: a screen's shorter side at which marks take their base size
const int kSeaReach = 2;         // maps of sea beyond each edge of the map

}  // namespace

int Golf::groundDistance(int ax, int az, int bx, int bz) {
    int64_t dx = int64_t(ax) - bx, dz = int64_t(az) - bz;
    return Vector::root((dx * dx + dz * dz) >> 15);
}

void Golf::holeViewChange() { holeViewChange(m_cup->getWx(), m_cup->getWz()); }

void Golf::holeViewChange(int x, int z) {
    int bx = m_ball->getWx(), by = m_ball->getWy(), bz = m_ball->getWz();
    m_golfer->setWxyz(bx, by, bz);
    int d = groundDistance(bx, bz, x, z);
    if (x != m_cup->getWx() || z != m_cup->getWz()) d += groundDistance(x, z, m_cup->getWx(), m_cup->getWz());
    m_perspective->setWxyz(bx, by, bz);
    m_perspective->lookAt(x, z);
    if (!(m_hole == 0 && m_strokes == 0)) {
        int turn = static_cast<int>((Vclock::now() & 15) - 9) * 45;
        m_perspective->setHeading(m_perspective->getHeading() + turn);
    }
    m_perspective->setHeight(m_eyeHeight);
    m_eyeMin = m_perspective->getWy();
    m_perspective->move(-kCameraBack);
    m_aim = m_perspective->getHeading();
    m_turnKey = Key::None;
    m_state = GameState::Aiming;
    clubSelectDistance(d);
    if (m_infoPanel) showStrokes();
    bool feet = inFeet(d, m_club);
    m_distanceLabel->setText(String::intern(feet ? "Feet " : "Yards "));
    m_distanceLabel->setNumber(toldDistance(d, m_club));
}

bool Golf::isSwingKey(char k) const { return k == Key::Swing || k == Key::Touch || k == Key::Enter || k == Key::Space; }

void Golf::keyPerspective() {
    wind();
    for (;;) {
        char k;
        while ((k = keyGet()) != Key::None) {
            shotNoteOff();
            if (perspectiveKey(k)) return;
        }
        int dx = m_dragX, dy = m_dragY;
        if (m_dragSteers && (dx != 0 || dy != 0)) {
            perspectiveDrag();
            continue;
        }
        turnWhileHeld();
        advanceAimMarker();
        showLandingMark();
        return;
    }
}

// Turns a touch into the key it means in the perspective view.
char Golf::perspectiveTouch(char k) {
    int tx = m_touchX, ty = m_touchY;
    if (tx <= 0) return k;
    m_dragSteers = false;
    ref<Vmenu> menu = m_perspectiveMenu;
    int m = menu->m_buttonSize;
    if (m != 0 && m_menuHidden && menu->isLinked() && menu->pick(tx, ty)) {
        menu->off();
        menu->select(Key::Menu);
        return Key::Hide;
    }
    if (!m_menuHidden && m_infoPanel->isLinked() && m_infoPanel->pick(tx, ty)) return Key::Hide;
    if (!m_menuHidden && menu->isLinked()) {
        if (m != 0) {
            ref<Vsprite> first = menu->getChild();
            bool nearEdge = tx < m || tx >= m_width - m || ty >= m_height - m;
            if (first && ty >= first->m_y0 && nearEdge) return k;
        } else if (tx >= menu->m_x0 && ty >= menu->m_y0) {
            return k;
        }
    }
    m_dragSteers = true;
    if (m_golfer->pick(tx, ty)) {
        if (m != 0) menuOff(menu);
        return Key::Swing;
    }
    return tx < m_ball->m_x0 ? Key::PadLeft : Key::PadRight;
}

// One key of the perspective view; true when it ends the frame.
bool Golf::perspectiveKey(char k) {
    char held = k;
    if (k == Key::Touch) k = perspectiveTouch(k);
    ref<Vmenu> menu = m_perspectiveMenu;
    if (!m_menuHidden) {
        if (!menu->isLinked()) {
            if (menu->m_buttonSize == 0) menu->select(Key::Swing);
            menuShow(menu);
        }
        k = menuKey(menu, k);
        if (isSwingKey(k)) {
            menuOff(menu);
        } else if (k == Key::Hide || k == Key::Cancel) {
            menuHide(menu);
            return false;
        }
    } else if (menu->m_buttonSize != 0) {
        if (isSwingKey(k)) {
            menuOff(menu);
        } else if (!menu->isLinked()) {
            showHiddenButton(menu);
        }
    }
    switch (k) {
        case Key::Swing: case Key::Touch: case Key::Enter: case Key::Space:
            startSwing();
            return true;
        case Key::Map:
            menuOff(menu);
            overheadSwitch(GameState::Overhead);
            return true;
        case Key::Menu: case Key::Back:
            menuOff(menu);
            m_state = GameState::MainMenu;
            return true;
        case Key::Retry:
            retryShot();
            return true;
        case Key::Clubs:
            menuOff(menu);
            menuClub();
            // A new size class in the club menu made the controls again.
            if (!m_menuHidden) menuShow(m_perspectiveMenu);
            return false;
        case Key::Hide: case Key::Cancel:
            if (m_menuHidden) {
                m_menuHidden = false;
                menuShow(menu);
            }
            return false;
        case Key::PadUp: case Key::Up: raiseCamera(10922); return false;
        case Key::PadDown: case Key::Down: raiseCamera(-10922); return false;
        case Key::PadLeft: case Key::Left: startTurn(held, -kAimStep); return false;
        case Key::PadRight: case Key::Right: startTurn(held, kAimStep); return false;
        default: return false;
    }
}

void Golf::raiseCamera(int dy) {
    int y = m_perspective->getWy() + dy;
    if (y < m_eyeMin) y = m_eyeMin;
    m_perspective->setWxyz(m_perspective->getWx(), y, m_perspective->getWz());
}

void Golf::perspectiveDrag() {
    int dx = m_dragX.exchange(0), dy = m_dragY.exchange(0);
    m_turnKey = Key::None;  // the finger steers now
    if (dx != 0) {
        aim(dx * 64);
    } else {
        raiseCamera(dy * 5461);
    }
}

// The aim marker runs out from the ball along the aim, 9.25 yards a second.
void Golf::advanceAimMarker() {
    if (m_markerDist > 163829) m_markerDist = 0;
    m_markerDist += m_frameMs > 100 ? 30300 : m_frameMs * 303;
    int x = m_ball->getWx() + fmul(fsin(m_aim), m_markerDist);
    int z = m_ball->getWz() - fmul(fcos(m_aim), m_markerDist);
    m_aimMarker->setWxyz(x, m_terrain->getHeight(x, z) + 3640, z);
    if (!m_aimMarker->isLinked()) m_perspective->add(m_aimMarker);
}

void Golf::keyOverhead() {
    wind();
    char k;
    while ((k = keyGet()) != Key::None) {
        shotNoteOff();
        if (overheadKey(k)) return;
    }
    int dx = m_dragX.exchange(0), dy = m_dragY.exchange(0);
    if (dx != 0 || dy != 0) {
        m_map->addXy(dx * 32768, dy * 32768);
        overheadScrollChange();
    }
}

// One key of the overhead view; true when it ends the frame.
bool Golf::overheadKey(char k) {
    ref<Vmenu> menu = m_overheadMenu;
    if (k == Key::Touch && menu->m_buttonSize != 0 && m_menuHidden && menu->isLinked() &&
        menu->pick(m_touchX, m_touchY)) {
        menu->select(Key::Menu);
        k = Key::Hide;
    }
    if (!m_menuHidden) {
        if (!menu->isLinked()) {
            menu->select(Key::Menu);
            menuShow(menu);
        }
        k = menuKey(menu, k);
        if (k == Key::Menu) {
            menuOff(menu);
        } else if (k == Key::Hide || k == Key::Cancel) {
            menuHide(menu);
            hideAimLine();
            return false;
        }
    }
    int scale = m_map->getScale();
    switch (k) {
        case Key::PadUp: case Key::Up: m_map->addXy(0, kMapStep); overheadScrollChange(); return false;
        case Key::PadDown: case Key::Down: m_map->addXy(0, -kMapStep); overheadScrollChange(); return false;
        case Key::PadLeft: case Key::Left: m_map->addXy(kMapStep, 0); overheadScrollChange(); return false;
        case Key::PadRight: case Key::Right: m_map->addXy(-kMapStep, 0); overheadScrollChange(); return false;
        case Key::MapIn: case Key::ZoomIn:
            if (scale < 262144) overheadZoom(49152);
            return false;
        case Key::MapOut: case Key::ZoomOut:
            if (scale > 4096) overheadZoom(21845);
            return false;
        case Key::Map: case Key::Menu: case Key::Back:
            m_state = GameState::Aiming;
            perspectiveSwitch();
            return true;
        case Key::Hide: case Key::Cancel:
            if (m_menuHidden) {
                m_menuHidden = false;
                menuShow(menu);
                showAimLine();
            }
            return false;
        default: return false;
    }
}

void Golf::perspectiveSwitch() {
    overheadOff();
    for (int i = 0; i < 8; i++) {
        if (m_trail[i]) m_trail[i]->off();
    }
    add(m_perspective);
    wipeLeftToRight();
    if (m_menuHidden && m_perspectiveMenu->m_buttonSize != 0) {
        showHiddenButton(m_perspectiveMenu);
    } else if (!m_menuHidden) {
        menuShow(m_perspectiveMenu);
    }
    flush();
}

void Golf::overheadSwitch(int state) {
    m_state = state;
    m_mapBall->setXy(m_ball->getWx(), m_ball->getWz());
    remove(m_perspective);
    add(m_map);
    overheadView();
    if (state == GameState::Overhead) {
        if (!m_menuHidden) showAimLine();
        if (m_menuHidden && m_overheadMenu->m_buttonSize != 0) {
            showHiddenButton(m_overheadMenu);
        } else if (!m_menuHidden) {
            menuShow(m_overheadMenu);
        }
    }
    render();
    waitMs(0);
}

void Golf::overheadOff() {
    menuOff(m_overheadMenu);
    hideAimLine();
    remove(m_map);
}

void Golf::overheadView() {
    int bx = m_ball->getWx(), bz = m_ball->getWz(), cx = m_cup->getWx(), cz = m_cup->getWz();
    int x0 = (bx < cx ? bx : cx) - kMapStep, x1 = (bx > cx ? bx : cx) + kMapStep;
    int z0 = (bz < cz ? bz : cz) - kMapStep, z1 = (bz > cz ? bz : cz) + kMapStep;
    MapFrame f = openingFrame();
    int scale = frameScale(f, x1 - x0, z1 - z0);
    if (scale > kOpeningZoom) scale = kOpeningZoom;
    if (scale < m_mapScale) scale = m_mapScale;
    int midX = (bx + cx) / 2, midZ = (bz + cz) / 2;
    // Scrolling keeps the map on the screen and may push a mark under the
    // panel: a step further out each time until both show.
    for (;;) {
        m_map->setScale(scale);
        m_map->setXyi((f.x0 + f.x1) / 2 - (fmul(scale, midX) >> 15), (f.y0 + f.y1) / 2 - (fmul(scale, midZ) >> 15));
        overheadScrollChange();
        if (scale == m_mapScale) {
            // The whole map: centred, unless no move from there shows both marks.
            int keptX = m_map->getX(), keptY = m_map->getY();
            int side = (scale * 512) >> 15;
            m_map->setXyi((m_width - side) / 2, (m_height - side) / 2);
            overheadScrollChange();
            if (!marksInFrame(f)) {
                m_map->setXy(keptX, keptY);
                marksInFrame(f);
            }
            break;
        }
        if (marksInFrame(f)) break;
        scale = fmul(scale, 24576) < m_mapScale ? m_mapScale : fmul(scale, 24576);
    }
    wipeTopToBottom();
    flush();
}

// The screen the information panel leaves free, below it or beside it:
// whichever shows the ball and the flag larger.
Golf::MapFrame Golf::openingFrame() {
    MapFrame whole{0, 0, m_width, m_height};
    if (m_menuHidden || !m_infoPanel) return whole;
    int right = (m_infoPanel->getX() >> 15) + m_infoPanel->getWidth() + kMarkRoom;
    int bottom = (m_infoPanel->getY() >> 15) + m_infoPanel->getHeight() + kMarkRoom;
    MapFrame below{0, bottom, whole.x1, whole.y1}, beside{right, 0, whole.x1, whole.y1};
    int bx = m_ball->getWx(), bz = m_ball->getWz(), cx = m_cup->getWx(), cz = m_cup->getWz();
    int w = (bx > cx ? bx - cx : cx - bx) + 2 * kMapStep, h = (bz > cz ? bz - cz : cz - bz) + 2 * kMapStep;
    return frameScale(below, w, h) >= frameScale(beside, w, h) ? below : beside;
}

// The map scale that fits w by h map units (17.15) into the frame.
int Golf::frameScale(const MapFrame& f, int w, int h) {
    int sx = static_cast<int>((int64_t(f.x1 - f.x0) << 15) / ((w >> 15) + 1));
    int sz = static_cast<int>((int64_t(f.y1 - f.y0) << 15) / ((h >> 15) + 1));
    return sx < sz ? sx : sz;
}

// Where a mark on the map shows, in 17.15 screen pixels.
Golf::MarkBox Golf::markBox(Vsprite& mark) {
    int s = fmul(m_map->getScale(), mark.getScale());
    if (s < mark.m_scaleMin) s = mark.m_scaleMin;
    if (s > mark.m_scaleMax) s = mark.m_scaleMax;
    int64_t left = m_map->getX() + int64_t(fmul(m_map->getScale(), mark.getX())) - int64_t(mark.m_centerX) * s;
    int64_t top = m_map->getY() + int64_t(fmul(m_map->getScale(), mark.getY())) - int64_t(mark.m_centerY) * s;
    return {left, top, left + int64_t(mark.getWidth()) * s, top + int64_t(mark.getHeight()) * s};
}

// Moves the map the least that shows both marks inside the frame with room
// around, as far as the map's scroll allows; true when they show.
bool Golf::marksInFrame(const MapFrame& f) {
    MarkBox a = markBox(*m_mapBall), b = markBox(*m_mapFlag);
    int64_t room = int64_t(kMarkRoom) << 15;
    int64_t x0 = (int64_t(f.x0) << 15) + room, x1 = (int64_t(f.x1) << 15) - room;
    int64_t y0 = (int64_t(f.y0) << 15) + room, y1 = (int64_t(f.y1) << 15) - room;
    int64_t left = std::min(a.x0, b.x0), right = std::max(a.x1, b.x1);
    int64_t top = std::min(a.y0, b.y0), bottom = std::max(a.y1, b.y1);
    if (right - left > x1 - x0 || bottom - top > y1 - y0) return false;
    int64_t dx = left < x0 ? x0 - left : right > x1 ? x1 - right : 0;
    int64_t dy = top < y0 ? y0 - top : bottom > y1 ? y1 - bottom : 0;
    if (dx == 0 && dy == 0) return true;
    int mx = m_map->getX(), my = m_map->getY();
    m_map->setXy(static_cast<int>(mx + dx), static_cast<int>(my + dy));
    overheadScrollChange();
    return m_map->getX() == mx + dx && m_map->getY() == my + dy;
}

void Golf::overheadZoom(int factor) {
    int s = m_map->getScale();
    int px = static_cast<int>((int64_t(m_width / 2 - (m_map->getX() >> 15)) << 30) / s);
    int pz = static_cast<int>((int64_t(m_height / 2 - (m_map->getY() >> 15)) << 30) / s);
    int next = fmul(factor, s);
    if (next < m_mapScale) next = m_mapScale;
    m_map->setScale(next);
    m_map->setXy((m_width << 14) - fmul(px, next), (m_height << 14) - fmul(pz, next));
    if (next == m_mapScale) {
        // Fully out: the whole map, centred.
        int side = (next * 512) >> 15;
        m_map->setXyi((m_width - side) / 2, (m_height - side) / 2);
    }
    overheadScrollChange();
}

// Keeps the map on the screen: at most `slack` pixels of sea show at either
// edge, and a map smaller than that leaves is kept whole inside it.
static int clampAxis(int pos, int64_t size, int screen, int slack) {
    int64_t lo = int64_t(screen - slack) - size, hi = slack;
    if (lo > hi) std::swap(lo, hi);
    int64_t p = pos;
    if (p < lo) p = lo;
    if (p > hi) p = hi;
    return static_cast<int>(p);
}

void Golf::overheadScrollChange() {
    if (!m_map) return;
    int64_t size = int64_t(m_map->getScale()) * 512;
    // The sea may show as wide as the panel, so a corner can be moved out
    // from under it.
    int slackX = m_infoPanel ? m_infoPanel->getWidth() + kMarkRoom : 0;
    int slackY = m_infoPanel ? m_infoPanel->getHeight() + kMarkRoom : 0;
    int x = clampAxis(m_map->getX(), size, m_width << 15, slackX << 15);
    int y = clampAxis(m_map->getY(), size, m_height << 15, slackY << 15);
    m_map->setXy(x, y);
}

// The map's own rectangle is sea reaching well beyond the map, so that
// whatever the screen's shape the map and its sea cover it.
void Golf::surroundWithSea() {
    m_map->setColor(kSea);
    m_map->setWidthHeight((2 * kSeaReach + 1) * 512, (2 * kSeaReach + 1) * 512);
    m_map->setCenter(kSeaReach * 512, kSeaReach * 512);
}

// The smallest scale of a mark on the map: `scale` on a screen of 320
// pixels or less across its shorter side, larger in step with a larger
// screen, so marks stay readable at every zoom.
int Golf::mapMarkScale(int scale) const {
    int shorter = m_width < m_height ? m_width : m_height;
    return shorter > kMarkBaseSide ? static_cast<int>(int64_t(scale) * shorter / kMarkBaseSide) : scale;
}
