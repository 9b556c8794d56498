// The shot: aim, club choice, launch, flight, cup, water, out of
// bounds, and the drifting wind.
#include "Golf.h"

#include <algorithm>

#include "Host.h"
#include "ShotPreview.h"
#include "ShotRules.h"
#include "Vilib.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vpolyn.h"
#include "Vswf.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"

namespace {

const int kFoot = 10923;
// Turning with a held key (angle units, 32768 a turn): it starts after
// kTurnDelayMs at 11 degrees a second and reaches 90 after kTurnRampMs more.
const int kTurnDelayMs = 250;
const int kTurnRampMs = 1500;
const int kTurnSlowest = 1024;
const int kTurnFastest = 8192;

}  // namespace

// The camera turns with the aim, behind the ball at the height it has.
void Golf::aim(int delta) {
    m_aim += delta;
    m_markerDist = 0;
    int y = m_perspective->getWy();
    m_perspective->setWxyz(m_ball->getWx(), y, m_ball->getWz());
    m_perspective->setHeading(m_aim);
    m_perspective->move(-kCameraBack);
}

// A tap turns one step; held, the key turns on after a moment, slowly at
// first and faster the longer it is held.
void Golf::startTurn(char held, int step) {
    aim(step);
    m_turnKey = held;
    m_turnStep = step;
    m_turnHeldMs = 0;
}

void Golf::turnWhileHeld() {
    if (m_turnKey == Key::None) return;
    if (!keyDown(m_turnKey)) {
        m_turnKey = Key::None;
        return;
    }
    m_turnHeldMs += m_frameMs;
    if (m_turnHeldMs < kTurnDelayMs) return;
    int ms = std::min(m_turnHeldMs - kTurnDelayMs, kTurnRampMs);
    int perSecond = kTurnSlowest + (kTurnFastest - kTurnSlowest) * ms / kTurnRampMs;
    int frame = std::min(m_frameMs, 100);
    aim((m_turnStep > 0 ? 1 : -1) * perSecond * frame / 1000);
}

void Golf::clubSelect(int club) {
    m_club = club;
    if (m_clubLabel) m_clubLabel->setText(m_clubs[club]->substring(2));
    if (m_golfer) m_golfer->setImage(club == 10 ? m_golferImage + GolferFrame::PuttStance : m_golferImage);
}

void Golf::clubSelectDistance(int distance) {
    if (distance >= 1965960) {
        for (int c = 0; c <= 8; c++) {
            if (m_clubRangeLoft[c][0] < distance) {
                clubSelect(c == 0 ? 0 : c - 1);
                return;
            }
        }
        clubSelect(8);
        return;
    }
    Ground lie = m_terrain ? m_terrain->groundAt(m_ball->getWx(), m_ball->getWz()) : Ground::Land;
    if (lie == Ground::Green || (distance <= 109219 && lie == Ground::Fairway)) {
        clubSelect(ShotRules::kPutter);
    } else {
        clubSelect(ShotRules::kWedge);
    }
}

void Golf::ballHit() {
    sound(String::intern("hit"));
    m_state = GameState::Flight;
    m_strokesBeforeShot = m_strokes;
    m_strokes += 1;
    if (m_shotPreview) m_shotPreview->forget();
    m_turnPending = m_match.isOn();
    m_clubOfShot = m_club;
    int s = fmul(m_windSpeed, 196836);
    m_phob->m_wind->m_x = fmul(s, fsin(m_windDir));
    m_phob->m_wind->m_y = 0;
    m_phob->m_wind->m_z = -fmul(s, fcos(m_windDir));
    int x = m_ball->getWx(), y = m_ball->getWy(), z = m_ball->getWz();
    m_phob->setPosition(x, y, z);
    m_shotFrom->m_x = x;
    m_shotFrom->m_y = y;
    m_shotFrom->m_z = z;
    m_shotRules->start(x, z);
    Ground lie = m_terrain ? m_terrain->groundAt(x, z) : Ground::Fairway;
    launchVelocity(m_club, m_power, m_aim, m_phob->m_velocity,
                   ShotRules::distanceKept(m_shotRules->m_ruleSet, lie, m_club));
    ShotRules::curveLaunch(*m_phob, m_curve);
}

// The speed at which a ball without drag under the game's gravity would come
// down at 0.9 of the club's range for the power on level ground; the putter
// rolls it along the ground. A lie may keep only a share of the distance.
void Golf::launchVelocity(int club, int power, int aim, ref<Vector> v, int keptPercent) {
    int p2 = power >> 15;
    int range = m_clubRangeLoft[club][0], loft = m_clubRangeLoft[club][1];
    int d = static_cast<int>((int64_t(p2) * range * keptPercent) / 20000);
    int h, up;
    if (loft == 0) {
        h = Vector::root(int64_t(12) * d);
        up = 0;
    } else {
        int a = fmul(d, 29491);
        int64_t q = (int64_t(a) * 359834) / fsin(2 * loft);
        int speed = Vector::root(q);
        up = fmul(fsin(loft), speed);
        h = fmul(fcos(loft), speed);
    }
    v->m_x = fmul(fsin(aim), h);
    v->m_y = up;
    v->m_z = fmul(-fcos(aim), h);
}

// One frame of the flight by the rules; the ball, its shadow and its marks on
// the map follow, and the shot ends in the cup, the water or off the map.
int Golf::ballMove() {
    int prevX = m_ball->getWx(), prevY = m_ball->getWy(), prevZ = m_ball->getWz();
    ShotRules::Move move = m_shotRules->frame(*m_phob, *m_terrain, m_frameMs);
    if (move == ShotRules::Move::Out) {
        outOfBounds();
        return 1;
    }
    ref<Vector> pos = m_phob->getPosition();
    int x = pos->m_x, y = pos->m_y, z = pos->m_z;
    int h = m_terrain->getHeight(x, z);
    updateTrail(prevX, prevY, prevZ, y - h);
    m_ball->setWxyz(x, y, z);
    m_ballShadow->setWxyz(x, h, z);
    m_mapBall->setXy(x, z);
    m_mapBallHeight->setXy(x, z + (y - h) / 2);
    switch (move) {
        case ShotRules::Move::Holed: holed(); return 0;
        case ShotRules::Move::Water: inWater(); return 1;
        case ShotRules::Move::Rest: return 0;
        default: return 1;
    }
}

// The dot at the ring's index marks the ball's place of the previous frame,
// unless the ball runs along the ground.
void Golf::updateTrail(int x, int y, int z, int altitude) {
    ref<Vsprite> dot = m_trail[m_trailIndex];
    if (altitude < kFoot) {
        if (dot) m_perspective->remove(dot);
    } else {
        if (!dot) {
            dot = new Vsprite();
            dot->setImage(m_images, Picture::Ball);
            dot->setAlpha(16384);
            m_trail[m_trailIndex] = dot;
        }
        dot->setScale(m_ball->getScale());
        dot->setScaleMin(m_ball->m_scaleMin / 2);
        dot->setWxyz(x, y, z);
        if (!dot->isLinked()) m_perspective->add(dot);
    }
    m_trailIndex = (m_trailIndex + 1) & 7;
}

void Golf::holed() {
    sound(String::intern("incup"));
    m_phob->setVelocity(0, 0, 0);
    m_ball->off();
    m_ballShadow->off();
    m_aimMarker->off();
    m_mapBall->off();
    m_mapBallHeight->off();
    shotNoteOff();
    if (m_match.isOn()) {
        matchHoled();
        return;
    }
    scoreCard();
}

void Golf::outOfBounds() {
    m_strokes += 1;
    m_match.penalty();
    if (m_state == GameState::Flight) overheadSwitch(GameState::Overhead);
    shotNote(String::intern("Out of bounds, one stroke"));
    backToShotStart();
    m_state = GameState::Overhead;
}

void Golf::inWater() {
    sound(String::intern("water"));
    m_strokes += 1;
    m_match.penalty();
    if (m_state == GameState::Flight) {
        holeViewChange();
        overheadSwitch(GameState::Splash);
    }
    backToShotStart();
    shotNote(String::intern("Water hazard, one stroke"));
    m_mapBallHeight->setXyi(-1000, -1000);
    m_state = GameState::Splash;
}

// Practice: the ball back where the last shot was played from, and the
// strokes as they were before it, penalties included.
void Golf::retryShot() {
    if (!m_practice || m_strokes == 0 || m_state != GameState::Aiming) return;
    m_strokes = m_strokesBeforeShot;
    backToShotStart();
    int x = m_shotFrom->m_x, z = m_shotFrom->m_z;
    m_ballShadow->setWxyz(x, m_terrain->getHeight(x, z), z);
    m_mapBall->setXy(x, z);
    m_mapBallHeight->setXy(x, z);
    m_perspective->renderTerrain();
}

// The ball where the last shot began, seen as from the tee when it began
// there (towards the hole's aiming point), else towards the cup.
void Golf::backToShotStart() {
    m_ball->setWxyz(m_shotFrom->m_x, m_shotFrom->m_y, m_shotFrom->m_z);
    const int* row = m_holeCoords[m_course * 18 + m_hole];
    if ((m_shotFrom->m_x >> 15) == row[0] && (m_shotFrom->m_z >> 15) == row[1]) {
        holeViewChange(row[4] << 15, row[5] << 15);
    } else {
        holeViewChange();
    }
}

void Golf::wind() {
    if (((m_windSpeedTarget - m_windSpeed) >> 7) == 0) {
        m_windSpeedTarget = static_cast<int>(Vclock::now() & 0x3FFFF);
    } else {
        m_windSpeed += m_windSpeedTarget > m_windSpeed ? 128 : -128;
    }
    if (((m_windDirTarget - m_windDir) >> 7) == 0) {
        m_windDirTarget = static_cast<int>(Vclock::now() & 0x7FFF);
    } else {
        m_windDir += m_windDirTarget > m_windDir ? 2 : -2;
    }
    showWind();
    windArrow();
}

void Golf::windArrow() {
    if (!m_windArrow) return;
    int angle = m_windDir;
    if (m_state != GameState::Overhead && m_perspective) angle += m_perspective->getHeading();
    angle &= 0x7C00;
    if (angle == m_arrowAngle) return;
    m_arrowAngle = angle;
    int side = windArrowSide();
    m_arrowReader->make(m_windArrow, String::intern("arrow"), side, side, 48, 2, angle);
}
