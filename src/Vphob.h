// The golf ball as a point mass over the terrain: gravity, air drag against
// the wind, bounces, friction and slopes, advanced in sub-steps of 1/64 s.
// Lengths are yards, time seconds, all 17.15 fixed point; the mass is 1, so
// forces are accelerations. x and z span the ground, y points up.
#pragma once

#include "Vector.h"

class VpolyTerrain;

class Vphob : public V {
public:
    Vphob();
    ~Vphob() override;

    // Puts a ball below the ground back on it and records the surface there; 1 then, else 0.
    virtual int belowGround();
    // The acceleration of the next sub-step, into m_accel.
    virtual void calcForces();
    // The position itself, shared.
    virtual ref<Vector> getPosition();
    virtual void setGround(ref<VpolyTerrain> ground);
    virtual void setPosition(int x, int y, int z);
    virtual void setVelocity(int x, int y, int z);
    // Advances by time seconds (17.15).
    virtual void step(int time);

    // Longest sub-step: 1/64 s.
    static constexpr int SUB_STEP = 512;

    // Vertical acceleration, yards/s^2; set by the hole set-up.
    static int m_gravity;

    ref<Vector> m_accel;
    int m_restitution = 0;
    ref<Vector> m_normal;
    ref<Vector> m_slideDir;
    int m_drag = 1;
    ref<Vector> m_force;
    int m_friction = 0;
    ref<VpolyTerrain> m_ground;
    bool m_onGround = false;
    int m_altitude = 0;
    ref<Vector> m_position;
    ref<Vector> m_scratch1;
    ref<Vector> m_scratch2;
    ref<Vector> m_velocity;
    ref<Vector> m_wind;
    // The sideways turn of a curving shot, radians a second (positive to the
    // right), until the ball first comes down.
    int m_spin = 0;

private:
    void subStep(int d);
    void bounce();
    int groundClass(int x, int z);
    void recordSurface(int h);
};
