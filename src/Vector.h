// A 3D vector of 17.15 fixed-point components, used by the ball's physics.
#pragma once

#include "V.h"

class Vector : public V {
public:
    virtual void add(ref<Vector> v);
    virtual void add(int x, int y, int z);
    virtual void crossProduct(ref<Vector> a, ref<Vector> b);
    virtual void divide(int d);
    virtual int dotProduct(ref<Vector> v);
    virtual int magnitude();
    virtual int magnitudeApprox();
    virtual void mulAdd(ref<Vector> v, int f);
    virtual void multiply(int f);
    virtual void negate();
    virtual void normalize();
    virtual void print(ref<String> label);
    virtual void set(ref<Vector> v);
    virtual void sub(ref<Vector> v);

    // The 17.15 square root of a non-negative 17.15 value held in 64 bits.
    static int root(int64_t q);

    int m_x = 0;
    int m_y = 0;
    int m_z = 0;
};
