// A 3D vector of 17.15 fixed-point components, used by the ball's physics.
// The small operations are here, to be inlined into the flight's sub-steps.
#pragma once

#include <cstdlib>

#include "V.h"

class Vector final : public V {
public:
    void add(const ref<Vector>& v) { add(v->m_x, v->m_y, v->m_z); }
    void add(int x, int y, int z) {
        m_x += x;
        m_y += y;
        m_z += z;
    }
    // The result may be one of the inputs.
    void crossProduct(const ref<Vector>& a, const ref<Vector>& b);
    void divide(int d);
    int dotProduct(const ref<Vector>& v) const { return fmul(m_x, v->m_x) + fmul(m_y, v->m_y) + fmul(m_z, v->m_z); }
    int magnitude() const;
    int magnitudeApprox() const;
    void mulAdd(const ref<Vector>& v, int f) {
        m_x += fmul(v->m_x, f);
        m_y += fmul(v->m_y, f);
        m_z += fmul(v->m_z, f);
    }
    void multiply(int f) {
        m_x = fmul(f, m_x);
        m_y = fmul(f, m_y);
        m_z = fmul(f, m_z);
    }
    void negate() {
        m_x = -m_x;
        m_y = -m_y;
        m_z = -m_z;
    }
    void normalize();
    void print(ref<String> label);
    void set(const ref<Vector>& v) {
        m_x = v->m_x;
        m_y = v->m_y;
        m_z = v->m_z;
    }
    void sub(const ref<Vector>& v) { add(-v->m_x, -v->m_y, -v->m_z); }

    // The 17.15 square root of a non-negative 17.15 value held in 64 bits.
    static int root(int64_t q);

    int m_x = 0;
    int m_y = 0;
    int m_z = 0;
};

inline void Vector::crossProduct(const ref<Vector>& a, const ref<Vector>& b) {
    int x = fmul(a->m_y, b->m_z) - fmul(a->m_z, b->m_y);
    int y = fmul(-a->m_x, b->m_z) + fmul(a->m_z, b->m_x);
    int z = fmul(a->m_x, b->m_y) - fmul(a->m_y, b->m_x);
    m_x = x;
    m_y = y;
    m_z = z;
}

inline int Vector::magnitudeApprox() const {
    int ax = abs(m_x), ay = abs(m_y), az = abs(m_z);
    int p = ax > ay ? ax : ay;
    int q = ax > ay ? ay : ax;
    int m = q > az ? q : az;
    int n = q > az ? az : q;
    return p + ((11 * m) >> 5) + (n >> 2);
}
