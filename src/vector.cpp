#include "Vector.h"

#include <cstdlib>

void Vector::add(ref<Vector> v) { add(v->m_x, v->m_y, v->m_z); }

void Vector::add(int x, int y, int z) {
    m_x += x;
    m_y += y;
    m_z += z;
}

void Vector::sub(ref<Vector> v) { add(-v->m_x, -v->m_y, -v->m_z); }

void Vector::set(ref<Vector> v) {
    m_x = v->m_x;
    m_y = v->m_y;
    m_z = v->m_z;
}

void Vector::negate() {
    m_x = -m_x;
    m_y = -m_y;
    m_z = -m_z;
}

void Vector::multiply(int f) {
    m_x = fmul(f, m_x);
    m_y = fmul(f, m_y);
    m_z = fmul(f, m_z);
}

void Vector::mulAdd(ref<Vector> v, int f) {
    m_x += fmul(v->m_x, f);
    m_y += fmul(v->m_y, f);
    m_z += fmul(v->m_z, f);
}

int Vector::dotProduct(ref<Vector> v) {
    return fmul(m_x, v->m_x) + fmul(m_y, v->m_y) + fmul(m_z, v->m_z);
}

void Vector::crossProduct(ref<Vector> a, ref<Vector> b) {
    int x = fmul(a->m_y, b->m_z) - fmul(a->m_z, b->m_y);
    int y = fmul(-a->m_x, b->m_z) + fmul(a->m_z, b->m_x);
    int z = fmul(a->m_x, b->m_y) - fmul(a->m_y, b->m_x);
    m_x = x;
    m_y = y;
    m_z = z;
}

void Vector::divide(int d) {
    m_x = fdiv(m_x, d);
    m_y = fdiv(m_y, d);
    m_z = fdiv(m_z, d);
}

int Vector::magnitude() {
    int64_t x = m_x, y = m_y, z = m_z;
    int64_t q = (x * x + y * y + z * z) >> 15;
    return root(q < 0 ? -q : q);
}

int Vector::root(int64_t q) {
    if (q <= 0) return 0;
    int64_t n = q << 15;
    int64_t g = (q + 32768) >> 1;
    for (;;) {
        int64_t next = (g + n / g) >> 1;
        if (g - next <= 3) return static_cast<int>(next);
        g = next;
    }
}

int Vector::magnitudeApprox() {
    int ax = abs(m_x), ay = abs(m_y), az = abs(m_z);
    int p = ax > ay ? ax : ay;
    int q = ax > ay ? ay : ax;
    int m = q > az ? q : az;
    int n = q > az ? az : q;
    return p + ((11 * m) >> 5) + (n >> 2);
}

void Vector::normalize() {
    int m = magnitude();
    if (m <= 1) {
        m_x = m_y = m_z = 0;
        return;
    }
    multiply(static_cast<int>((int64_t(1) << 30) / m));
}

void Vector::print(ref<String>) {}
