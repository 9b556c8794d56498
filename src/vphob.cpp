#include "Vphob.h"

#include <algorithm>

#include "VpolyTerrain.h"

int Vphob::m_gravity = 0;

namespace {

// Products of the flight's fixed-point numbers wrap at 32 bits, so that a
// ball in the strongest wind still flies the same way on every run.
int wrappedProduct(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

}  // namespace

Vphob::Vphob()
    : m_accel(new Vector()),
      m_normal(new Vector()),
      m_slideDir(new Vector()),
      m_force(new Vector()),
      m_position(new Vector()),
      m_scratch1(new Vector()),
      m_scratch2(new Vector()),
      m_velocity(new Vector()),
      m_wind(new Vector()) {}

Vphob::~Vphob() {}

ref<Vector> Vphob::getPosition() { return m_position; }

void Vphob::setGround(ref<VpolyTerrain> ground) { m_ground = ground; }

void Vphob::setPosition(int x, int y, int z) {
    m_position->m_x = x;
    m_position->m_y = y;
    m_position->m_z = z;
}

void Vphob::setVelocity(int x, int y, int z) {
    m_velocity->m_x = x;
    m_velocity->m_y = y;
    m_velocity->m_z = z;
}

void Vphob::step(int time) {
    while (time > 0) {
        int d = std::min(time, SUB_STEP);
        subStep(d);
        time -= d;
    }
}

void Vphob::subStep(int d) {
    calcForces();
    m_velocity->mulAdd(m_accel, d);
    m_position->mulAdd(m_velocity, d);
    m_onGround = belowGround() != 0;
    if (!m_onGround) return;
    m_spin = 0;
    bounce();
}

// The velocity after a contact: water holds the ball; elsewhere the part into
// the surface turns round, scaled by the restitution, and friction brakes the slide.
void Vphob::bounce() {
    if (m_friction == 32768 && m_restitution == 0) {
        setVelocity(0, 0, 0);
        return;
    }
    int vn = m_velocity->dotProduct(m_normal);
    if (vn >= 0) return;
    int j = -fmul(m_restitution + 32768, vn);
    m_velocity->mulAdd(m_normal, j);
    int vt = m_velocity->dotProduct(m_slideDir);
    if (vt == 0) return;
    // Sliding faster than 1.125 x |gravity| as a speed (12.35 yards/s): friction takes
    // half its share of the slide above that speed, so a faster ball always runs further.
    int fast = m_gravity + (m_gravity >> 3);
    int k = vt < fast ? (fast - vt) >> 1 : j;
    m_velocity->mulAdd(m_slideDir, fmul(m_friction, k));
}

void Vphob::calcForces() {
    ref<Vector> force = m_force;
    if (m_drag == 0) {
        force->m_x = 0;
        force->m_y = m_gravity;
        force->m_z = 0;
    } else {
        force->set(m_velocity);
        if (m_altitude > 32768) force->sub(m_wind);
        force->negate();
        int s = m_velocity->magnitudeApprox() >> 15;
        force->multiply(wrappedProduct(wrappedProduct(s, s), m_drag));
        force->add(0, m_gravity, 0);
    }
    if (m_spin != 0 && !m_onGround) {
        // Across the way the ball goes, so that it turns without speeding up.
        force->m_x -= fmul(m_velocity->m_z, m_spin);
        force->m_z += fmul(m_velocity->m_x, m_spin);
    }
    if (m_onGround) {
        // The pressing part of the force, turned round, plus friction against the slide.
        ref<Vector> n = m_scratch1;
        m_scratch2->set(force);
        m_scratch2->negate();
        n->set(m_normal);
        n->multiply(m_scratch2->dotProduct(m_normal));
        n->mulAdd(m_slideDir, fmul(m_friction, n->magnitude()));
        force->add(n);
    }
    m_accel->set(force);
}

int Vphob::belowGround() {
    if (!m_ground) return 0;
    ref<Vector> p = m_position;
    int h = m_ground->getHeight(p->m_x, p->m_z);
    m_altitude = static_cast<int>(static_cast<uint32_t>(p->m_y) - static_cast<uint32_t>(h));
    if (m_altitude >= 0) return 0;
    m_altitude = 0;
    p->m_y = h;
    recordSurface(h);
    return 1;
}

// Friction, restitution, normal and slide direction of the ground under the
// ball, which lies on it at height h.
void Vphob::recordSurface(int h) {
    ref<Vector> p = m_position;
    int k = groundClass(p->m_x, p->m_z);
    bool known = k < m_ground->m_friction.length && k < m_ground->m_restitution.length;
    m_friction = known ? m_ground->m_friction[k] : 0;
    m_restitution = known ? m_ground->m_restitution[k] : 0;

    // The rise over one yard east and one yard north.
    m_scratch1->m_x = 32768;
    m_scratch1->m_y = m_ground->getHeight(p->m_x + 32768, p->m_z) - h;
    m_scratch1->m_z = 0;
    m_scratch2->m_x = 0;
    m_scratch2->m_y = m_ground->getHeight(p->m_x, p->m_z - 32768) - h;
    m_scratch2->m_z = -32768;
    m_normal->crossProduct(m_scratch1, m_scratch2);
    m_normal->normalize();

    // The velocity's part along the surface, turned round.
    m_slideDir->crossProduct(m_normal, m_velocity);
    m_slideDir->crossProduct(m_slideDir, m_normal);
    m_slideDir->negate();
    m_slideDir->normalize();
}

// Colour class under (x, z): 0 off the terrain; the polygon's one-interval
// cache answers when the ball is still on the span of the last query.
int Vphob::groundClass(int x, int z) {
    ref<VpolyTerrain> g = m_ground;
    if (x < 0 || z < 0 || x >= g->m_widthFx || z >= g->m_heightFx) return 0;
    int q = x >> 11;
    if ((z >> 15) == g->m_cacheRow && g->m_cacheLeft <= q && q < g->m_cacheRight) return g->m_cacheColor;
    return g->getXy2(x, z);
}
