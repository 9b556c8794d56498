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
// Championship: a ball over the cup's middle drops below 1.6 m/s, one nearer
// its edge (2.125 inches out) only slower, in proportion.
const int kCupRadius = 1934;
const int kLipSpeed = 57337;
const int kLongestFrameMs = 60;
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
