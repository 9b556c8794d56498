// The shot: aim, club choice, swing meter, launch, flight, cup, water, out of
// bounds, and the drifting wind.
#include "Golf.h"

#include "Vclock.h"
#include "Vilib.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vpolyn.h"
#include "Vswf.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"

namespace {

const int kCameraBack = 371348;     // 11.33 yards
const int kFullPower = 100 << 16;   // the meter's percent in 16.16
const int kMapSize = 16777216;      // 512 yards
const int kInch = 910;
const int kFoot = 10923;
const int kHoleSpeed = 363999;      // 11.11 yards/s: faster balls roll over the cup
// A shot that has not come to rest after this much game time ends where the ball is.
const int kLongestShotMs = 30000;

bool stopsMeter(char k) { return k == '5' || k == 5 || k == '\n' || k == ' '; }

}  // namespace

void Golf::aim(int delta) {
    m_aim += delta;
    m_markerDist = 0;
    int d = (m_aim - m_perspective->getHeading()) & 32767;
    if (d > 16384) d = 32768 - d;
    if (d <= 1024) return;
    m_perspective->move(kCameraBack);
    m_perspective->setHeading(m_aim);
    m_perspective->move(-kCameraBack);
    wipeLeftToRight();
    flush();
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
        clubSelect(10);
    } else {
        clubSelect(9);
    }
}

void Golf::startSwing() {
    m_aimMarker->off();
    int bottom = m_height - 8 < m_ball->m_y1 ? m_height - 8 : m_ball->m_y1;
    m_meterFrame->setXyi(m_width * 3 / 4 - 12, bottom - 100);
    add(m_meterFrame);
    m_phob->setVelocity(0, 0, 0);
    m_power = 0;
    render();
    forceSet();
    m_state = GameState::Meter;
}

void Golf::forceSet() {
    char k = keyGet();
    if (k == 6) {
        m_meterFrame->off();
        m_state = 6;
        return;
    }
    int frame = m_frameMs < 50 ? m_frameMs : 50;
    int increment = frame * 2048;
    if (m_club != 10) increment += increment >> 1;
    int next = m_power + increment;
    if (next > kFullPower) next = kFullPower;
    if (m_power == 0 || (m_power < kFullPower && !stopsMeter(k))) {
        m_power = next;
        int p = next >> 16;
        m_meterBar->setWidthHeight(24, p);
        m_meterBar->setXyi(0, 100 - p);
        m_meterBar->setColor(static_cast<int>(0xFFFF8040));
        return;
    }
    m_meterFrame->off();
    if (!stopsMeter(k)) spoilSwing();
    m_state = m_club == 10 ? 13 : 12;
}

// A meter that ran full spoils the swing: 10 to 15 degrees off line.
void Golf::spoilSwing() {
    sound(String::intern("bad"));
    int e = fmul(fran(), 456) + 910;
    m_aim += fran() < 16384 ? -e : e;
}

void Golf::ballHit() {
    sound(String::intern("hit"));
    m_state = GameState::Flight;
    m_stillFrames = 0;
    m_flightMs = 0;
    m_strokes += 1;
    int s = fmul(m_windSpeed, 196836);
    m_phob->m_wind->m_x = fmul(s, fsin(m_windDir));
    m_phob->m_wind->m_y = 0;
    m_phob->m_wind->m_z = -fmul(s, fcos(m_windDir));
    int x = m_ball->getWx(), y = m_ball->getWy(), z = m_ball->getWz();
    m_phob->setPosition(x, y, z);
    m_shotFrom->m_x = x;
    m_shotFrom->m_y = y;
    m_shotFrom->m_z = z;
    launchVelocity(m_club, m_power, m_aim, m_phob->m_velocity);
}

// The speed at which a ball without drag under the game's gravity would come
// down at 0.9 of the club's range for the power on level ground; the putter
// rolls it along the ground.
void Golf::launchVelocity(int club, int power, int aim, ref<Vector> v) {
    int p2 = power >> 15;
    int range = m_clubRangeLoft[club][0], loft = m_clubRangeLoft[club][1];
    int d = static_cast<int>((int64_t(p2) * range) / 200);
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

int Golf::ballMove() {
    int t = m_frameMs >= 1 && m_frameMs <= 60 ? m_frameMs * 32 : 1920;
    m_flightMs += t >> 5;
    int prevX = m_ball->getWx(), prevY = m_ball->getWy(), prevZ = m_ball->getWz();
    m_phob->step(t);
    ref<Vector> pos = m_phob->getPosition();
    int x = pos->m_x, y = pos->m_y, z = pos->m_z;
    if (x < 0 || z < 0 || x >= kMapSize || z >= kMapSize) {
        outOfBounds();
        return 1;
    }
    int h = m_terrain->getHeight(x, z);
    updateTrail(prevX, prevY, prevZ, y - h);
    int r = 0;
    bool overTheCup = overCup(x, y, z, prevX, prevZ, r);
    m_ball->setWxyz(x, y, z);
    m_ballShadow->setWxyz(x, h, z);
    m_mapBall->setXy(x, z);
    m_mapBallHeight->setXy(x, z + (y - h) / 2);
    if (overTheCup && m_phob->m_velocity->magnitudeApprox() <= kHoleSpeed) {
        holed();
        return 0;
    }
    int diff = r - m_lastDist;
    if (diff < 0) diff = -diff;
    if (diff < kInch) {
        m_stillFrames += 1;
    } else {
        m_stillFrames = 0;
        m_lastDist = r;
    }
    bool atRest = m_stillFrames > 19 || m_flightMs > kLongestShotMs;
    ref<Vector> v = m_phob->m_velocity;
    bool stopped = m_phob->m_onGround && v->m_x == 0 && v->m_y == 0 && v->m_z == 0;
    if (!atRest && !stopped) return 1;
    if (m_terrain->getTexture(x, z) == 3) {
        inWater();
        return 1;
    }
    return atRest ? 0 : 1;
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

bool Golf::overCup(int x, int y, int z, int prevX, int prevZ, int& r) {
    m_toCup->m_x = m_cup->getWx() - x;
    m_toCup->m_y = m_cup->getWy() - y;
    m_toCup->m_z = m_cup->getWz() - z;
    r = m_toCup->magnitudeApprox();
    if (r >= 21844) return false;
    return r <= kInch || distanceSquaredToLine(m_cup->getWx(), m_cup->getWz(), prevX, prevZ, x, z) <= kInch;
}

void Golf::holed() {
    sound(String::intern("incup"));
    m_phob->setVelocity(0, 0, 0);
    m_ball->off();
    m_ballShadow->off();
    m_aimMarker->off();
    m_mapBall->off();
    m_mapBallHeight->off();
    scoreCard();
}

void Golf::outOfBounds() {
    m_strokes += 1;
    if (m_state == GameState::Flight) overheadSwitch(GameState::Overhead);
    message(String::intern("Out of bounds"));
    m_ball->setWxyz(m_shotFrom->m_x, m_shotFrom->m_y, m_shotFrom->m_z);
    holeViewChange();
    m_state = GameState::Overhead;
}

void Golf::inWater() {
    sound(String::intern("water"));
    m_strokes += 1;
    if (m_state == GameState::Flight) {
        holeViewChange();
        overheadSwitch(GameState::Splash);
    }
    m_ball->setWxyz(m_shotFrom->m_x, m_shotFrom->m_y, m_shotFrom->m_z);
    const int* row = m_holeCoords[m_course * 18 + m_hole];
    if ((m_shotFrom->m_x >> 15) == row[0] && (m_shotFrom->m_z >> 15) == row[1]) {
        holeViewChange(row[4] << 15, row[5] << 15);
    } else {
        holeViewChange();
    }
    m_mapBallHeight->setXyi(-1000, -1000);
    m_state = GameState::Splash;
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
    if (m_windLabel) m_windLabel->setNumber((m_windSpeed + 16384) >> 15);
    windArrow();
}

void Golf::windArrow() {
    if (!m_windArrow) return;
    int angle = m_windDir;
    if (m_state != GameState::Overhead && m_perspective) angle += m_perspective->getHeading();
    angle &= 0x7C00;
    if (angle == m_arrowAngle) return;
    m_arrowAngle = angle;
    m_arrowReader->make(m_windArrow, String::intern("arrow"), 24, 24, 48, 2, angle);
}

int Golf::distanceSquaredToLine(int px, int pz, int ax, int az, int bx, int bz) {
    int dx = bx - ax, dz = bz - az;
    int l = fmul(dx, dx) + fmul(dz, dz);
    if (l == 0) return 0x7FFFFFFF;
    int t = fmul(fmul(px - ax, dx) + fmul(pz - az, dz), static_cast<int>((int64_t(1) << 30) / l));
    if (static_cast<uint32_t>(t) > 32768) return 0x7FFFFFFF;
    int ex = px - (ax + fmul(t, dx)), ez = pz - (az + fmul(t, dz));
    return fmul(ex, ex) + fmul(ez, ez);
}
