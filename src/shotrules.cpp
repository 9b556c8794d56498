#include "ShotRules.h"

#include <algorithm>
#include <cstdlib>

#include "GroundClass.h"
#include "Vector.h"
#include "Vphob.h"
#include "VpolyTerrain.h"

namespace {

const int kMapSize = 16777216;      // 512 yards
const int kInch = 910;
const int kTwoFeet = 21844;
const int kHoleSpeed = 363999;      // 11.11 yards/s: faster balls roll over the cup
// Championship: a ball over the cup's middle drops if it would have run on no
// further than a real one at 1.6 m/s on a real green (some 2.5 yards); this
// green slows a ball about five times as fast (3.2 yards/s each second), so
// that is 4 yards/s here. One nearer the edge (2.125 inches out) drops only
// slower, in proportion.
const int kCupRadius = 1934;
const int kLipSpeed = 131072;
const int kLongestFrameMs = 60;
// The second stop: within a percent of the mark the shot flies straight.
const int kStraight = 1 << 16;
// A putt's line turns by this much less: a putter's face turns little.
const int64_t kPuttShare = 4;
// 2 pi, 17.15.
const int64_t kTurnRadians = 205887;
// The flight's turn over its time without drag, against the angle off its line (17.15: twice).
const int64_t kSpinShare = 65536;
// A shot that has not come to rest after this much game time ends where the ball is.
const int kLongestShotMs = 30000;
// A ball within an inch of the same distance from the cup for more frames than this rests.
const int kStillFrames = 19;

}  // namespace

ShotRules::ShotRules() : m_toCup(new Vector()) {}

ShotRules::~ShotRules() {}

int ShotRules::meterStep(int club, int frameMs) {
    int step = std::min(frameMs, 50) * 2048;
    return club == kPutter ? step : step + (step >> 1);
}

int ShotRules::meterAfterFrame(int club, int power, int frameMs) {
    return std::min(power + meterStep(club, frameMs), kFullPower);
}

int ShotRules::meterReading(int club, int steps) {
    int64_t p = int64_t(meterStep(club, kFrameMs)) * steps;
    return static_cast<int>(std::min<int64_t>(p, kFullPower));
}

int ShotRules::fullSteps(int club) {
    int step = meterStep(club, kFrameMs);
    return (kFullPower + step - 1) / step;
}

int ShotRules::backFrom(int power) { return std::max(power, kMark + kWindow); }

int ShotRules::meterBackAfterFrame(int club, int reading, int frameMs) {
    return std::max(reading - meterStep(club, frameMs), kPastStart);
}

int ShotRules::backReading(int club, int power, int steps) {
    int64_t r = backFrom(power) - int64_t(meterStep(club, kFrameMs)) * steps;
    return static_cast<int>(std::max<int64_t>(r, kPastStart));
}

int ShotRules::backSteps(int club, int power) {
    int step = meterStep(club, kFrameMs);
    return (backFrom(power) - kPastStart + step - 1) / step;
}

ShotRules::Curve ShotRules::curveKind(int reading) {
    if (reading < 0) return Curve::Slice;
    int off = reading - kMark;
    if (std::abs(off) <= kStraight) return Curve::Straight;
    return off > 0 ? Curve::Draw : Curve::Fade;
}

// In proportion to how far the stop is off the mark, the whole window's width at most.
int ShotRules::curveAngle(int reading) {
    switch (curveKind(reading)) {
        case Curve::Straight: return 0;
        case Curve::Slice: return kHardCurve;
        default: break;
    }
    int off = std::clamp(kMark - reading, -kWindow, kWindow);
    return static_cast<int>(int64_t(kMostCurve) * off / kWindow);
}

// The heading turns at a steady rate, by twice the angle over the time a ball
// launched upwards at vy would take to come down without drag: the ball comes
// down about angle off its line (a little less, as drag shortens the flight).
void ShotRules::curveLaunch(Vphob& ball, int angle) {
    ball.m_spin = 0;
    if (angle == 0) return;
    ref<Vector> v = ball.m_velocity;
    int64_t radians = int64_t(angle) * kTurnRadians >> 15;
    if (v->m_y <= 0) {
        radians /= kPuttShare;
        // The sine and cosine of a small angle by their series, closer than the aim's parabolas.
        int64_t r2 = radians * radians >> 15;
        int s = static_cast<int>(radians - (radians * r2 >> 15) / 6);
        int c = static_cast<int>(32768 - r2 / 2 + (r2 * r2 >> 15) / 24);
        int x = v->m_x, z = v->m_z;
        v->m_x = V::fmul(x, c) - V::fmul(z, s);
        v->m_z = V::fmul(x, s) + V::fmul(z, c);
        return;
    }
    int64_t gravity = std::abs(Vphob::m_gravity);
    ball.m_spin = static_cast<int>(radians * kSpinShare * gravity / (int64_t(v->m_y) * 65536));
}

int ShotRules::restitution(RuleSet rules, Ground g) {
    return rules == RuleSet::Championship ? groundClass(g).restitution : 0;
}

// The wedge plays out of sand as from the fairway.
int ShotRules::distanceKept(RuleSet rules, Ground lie, int club) {
    if (rules != RuleSet::Championship || (lie == Ground::Sand && club == kWedge)) return 100;
    return 100 - groundClass(lie).lieLoss;
}

void ShotRules::setCup(int x, int y, int z) {
    m_cupX = x;
    m_cupY = y;
    m_cupZ = z;
}

void ShotRules::start(int x, int z) {
    m_stillFrames = 0;
    m_flightMs = 0;
    m_prevX = x;
    m_prevZ = z;
}

// The map's edges, the cup, rest and water, in that order.
ShotRules::Move ShotRules::frame(Vphob& ball, VpolyTerrain& ground, int frameMs) {
    int t = frameMs >= 1 && frameMs <= kLongestFrameMs ? frameMs * 32 : kLongestFrameMs * 32;
    m_flightMs += t >> 5;
    ball.step(t);
    ref<Vector> p = ball.getPosition();
    int x = p->m_x, y = p->m_y, z = p->m_z;
    if (x < 0 || z < 0 || x >= kMapSize || z >= kMapSize) return Move::Out;
    int r = 0, offCentre = 0;
    bool overTheCup = overCup(x, y, z, r, offCentre);
    m_prevX = x;
    m_prevZ = z;
    ref<Vector> v = ball.m_velocity;
    if (overTheCup && dropsIn(v->magnitude(), offCentre)) return Move::Holed;
    bool atRest = countStill(r);
    bool stopped = ball.m_onGround && v->m_x == 0 && v->m_y == 0 && v->m_z == 0;
    if (!atRest && !stopped) return Move::Flying;
    if (groundClass(ground.groundAt(x, z)).water) return Move::Water;
    return atRest ? Move::Rest : Move::Flying;
}

bool ShotRules::timedOut() const { return m_flightMs > kLongestShotMs; }

// Within two feet of the cup, the ball is over it when it is within an inch
// of it or its path through the frame passed that near (by the square of the
// distance against an inch: some six inches); under Championship rules, within
// the cup's radius of its middle, a true distance. offCentre is the nearest it came.
bool ShotRules::overCup(int x, int y, int z, int& r, int& offCentre) {
    m_toCup->m_x = m_cupX - x;
    m_toCup->m_y = m_cupY - y;
    m_toCup->m_z = m_cupZ - z;
    r = m_toCup->magnitude();
    if (r >= kTwoFeet) return false;
    int path = distanceSquaredToLine(m_cupX, m_cupZ, m_prevX, m_prevZ, x, z);
    if (m_ruleSet == RuleSet::Classic) return r <= kInch || path <= kInch;
    offCentre = path == 0x7FFFFFFF ? r : std::min(r, Vector::root(path));
    return offCentre < kCupRadius;
}

bool ShotRules::dropsIn(int speed, int offCentre) const {
    if (m_ruleSet == RuleSet::Classic) return speed <= kHoleSpeed;
    return speed < static_cast<int>(int64_t(kLipSpeed) * (kCupRadius - offCentre) / kCupRadius);
}

// The ball at distance r from the cup: whether it has come to rest, or the shot has lasted too long.
bool ShotRules::countStill(int r) {
    if (std::abs(r - m_lastDist) < kInch) {
        m_stillFrames += 1;
    } else {
        m_stillFrames = 0;
        m_lastDist = r;
    }
    return m_stillFrames > kStillFrames || timedOut();
}

int ShotRules::distanceSquaredToLine(int px, int pz, int ax, int az, int bx, int bz) {
    int dx = bx - ax, dz = bz - az;
    int l = V::fmul(dx, dx) + V::fmul(dz, dz);
    if (l == 0) return 0x7FFFFFFF;
    int t = V::fmul(V::fmul(px - ax, dx) + V::fmul(pz - az, dz), static_cast<int>((int64_t(1) << 30) / l));
    if (static_cast<uint32_t>(t) > 32768) return 0x7FFFFFFF;
    int ex = px - (ax + V::fmul(t, dx)), ez = pz - (az + V::fmul(t, dz));
    return V::fmul(ex, ex) + V::fmul(ez, ez);
}
