#include "Vector.h"

#include <cmath>

namespace {

// Below this the root's square stays well inside 64 bits.
const int64_t kDirectRootBelow = int64_t(1) << 47;

}  // namespace

void Vector::divide(int d) {
    m_x = fdiv(m_x, d);
    m_y = fdiv(m_y, d);
    m_z = fdiv(m_z, d);
}

int Vector::magnitude() const {
    int64_t x = m_x, y = m_y, z = m_z;
    int64_t q = (x * x + y * y + z * z) >> 15;
    return root(q < 0 ? -q : q);
}

// Newton's steps on n = q << 15 from (q + 32768) / 2 down, until a step moves
// less than four units. With s the integer root of n (181 or more) and
// n = s * s + t, a step from s + e lands on s + (e * e + t) / (2 * (s + e)),
// rounded down: a step that short starts from e of 4 or less, and lands on s
// itself unless t is within 8 of its top, 2 * s. For every other n the steps
// end on s, which is taken directly.
int Vector::root(int64_t q) {
    if (q <= 0) return 0;
    int64_t n = q << 15;
    if (q < kDirectRootBelow) {
        int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
        while (s * s > n) s--;
        while ((s + 1) * (s + 1) <= n) s++;
        if (n - s * s <= 2 * s - 9) return static_cast<int>(s);
    }
    int64_t g = (q + 32768) >> 1;
    for (;;) {
        int64_t next = (g + n / g) >> 1;
        if (g - next <= 3) return static_cast<int>(next);
        g = next;
    }
}

void Vector::normalize() {
    int m = magnitude();
    if (m <= 1) {
        m_x = m_y = m_z = 0;
        return;
    }
    multiply((1 << 30) / m);  // 32768 / m in 17.15, as a 32-bit division
}

void Vector::print(ref<String>) {}
