// The two views: the camera behind the ball and the overhead map.
#include "Golf.h"

#include "Host.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"

namespace {

const int kCameraBack = 371348;  // 11.33 yards
const int kMapStep = 1048576;    // 32 pixels
const int kAimStep = 128;        // a tap of an aim key: 1.4 degrees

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
            if (!m_menuHidden) menuShow(menu);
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
    remove(m_map);
}

void Golf::overheadView() {
    int bx = m_ball->getWx(), bz = m_ball->getWz(), cx = m_cup->getWx(), cz = m_cup->getWz();
    int x0 = (bx < cx ? bx : cx) - kMapStep, x1 = (bx > cx ? bx : cx) + kMapStep;
    int z0 = (bz < cz ? bz : cz) - kMapStep, z1 = (bz > cz ? bz : cz) + kMapStep;
    int w = x1 - x0, h = z1 - z0;
    int scale = h < w ? static_cast<int>((int64_t(m_width) << 15) / (w >> 15))
                      : static_cast<int>((int64_t(m_height) << 15) / (h >> 15));
    if (scale < m_mapScale) scale = m_mapScale;
    if (scale > 65536) scale = 65536;
    int midX = (bx + cx) / 2, midZ = (bz + cz) / 2;
    m_map->setXyi(m_width / 2 - (fmul(scale, midX) >> 15), m_height / 2 - (fmul(scale, midZ) >> 15));
    m_map->setScale(scale);
    overheadScrollChange();
    wipeTopToBottom();
    flush();
}

void Golf::overheadZoom(int factor) {
    int s = m_map->getScale();
    int px = static_cast<int>((int64_t(m_width / 2 - (m_map->getX() >> 15)) << 30) / s);
    int pz = static_cast<int>((int64_t(m_height / 2 - (m_map->getY() >> 15)) << 30) / s);
    int next = fmul(factor, s);
    if (next < m_mapScale) next = m_mapScale;
    m_map->setScale(next);
    m_map->setXy((m_width << 14) - fmul(px, next), (m_height << 14) - fmul(pz, next));
    overheadScrollChange();
}

// Keeps the map on the screen; a map smaller than the screen is centred.
static int clampAxis(int pos, int64_t size, int screen) {
    int64_t p = pos, end = p + size;
    if (p > 0 && end > screen) {
        p = 0;
        end = size;
    }
    if (p < 0 && end < screen) {
        p = screen - size;
        end = screen;
    }
    if (p >= 0 && end < screen) p = (screen - size) / 2;
    return static_cast<int>(p);
}

void Golf::overheadScrollChange() {
    if (!m_map) return;
    int64_t size = int64_t(m_map->getScale()) * 512;
    int x = clampAxis(m_map->getX(), size, m_width << 15);
    int y = clampAxis(m_map->getY(), size, m_height << 15);
    m_map->setXy(x, y);
}
