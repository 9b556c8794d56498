/*
 * Pins the fixed-point arithmetic of V and Vector to integer results, nearly all of them exact. In
 * this format 32768 stands for 1.0, and as an angle for a full turn. Vectors are built by vec and
 * compared by component or by length, and the square root is held against a slower reference,
 * newtonRoot. The random generator takes its seed from the global clock, so its test puts a clock
 * of its own there, clears the generator's buffer before the first draw and restores the old clock
 * at the end.
 */
#include <gtest/gtest.h>

#include "Host.h"
#include "V.h"
#include "Vector.h"

namespace {

TEST(Fixed, Multiply) {
    // Products round down, not towards zero: -3 times one half is -1.5 and gives -2, and -1 times
    // 1 gives -1.
    struct Case {
        int a, b, product;
    } cases[] = {{32768, 12345, 12345}, {12345, 32768, 12345}, {-1, 1, -1}, {65536, 65536, 131072},
                 {0, 99999, 0},         {16384, 16384, 8192},  {-3, 16384, -2}};
    for (const Case& c : cases) EXPECT_EQ(V::fmul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

TEST(Fixed, SineAndCosine) {
    // The sine is an approximation, pinned as it is: an eighth of a turn, 4096, gives 23349 where
    // the true value is about 23170, and angle 0 gives -1. Angles beyond a full turn wrap.
    struct Case {
        int angle, sine;
    } cases[] = {{0, -1},         {2048, 13415}, {4096, 23349}, {8192, 32767},   {16384, 1},
                 {-8192, -32767}, {24576, -32767}, {32768 + 8192, 32767}};
    for (const Case& c : cases) EXPECT_EQ(V::fsin(c.angle), c.sine) << c.angle;
    EXPECT_EQ(V::fcos(8192), 1);
    EXPECT_EQ(V::fcos(0), 32767);
}

TEST(Fixed, ArcTangent) {
    ref<V> v = new V();
    // Results run from -16384 to 16384, half a turn each way, and the origin gives 4096 by
    // convention.
    struct Case {
        int y, x, angle;
    } cases[] = {{0, 0, 4096},       {32768, 0, 8192},  {0, -32768, 16384}, {-32768, 0, -8192},
                 {0, 1, 0},          {1, 1, 4096},      {-5, -5, -12288},   {100, -100, 12288}};
    for (const Case& c : cases) EXPECT_EQ(v->fatan2(c.y, c.x), c.angle) << c.y << "," << c.x;
}

TEST(Fixed, UnsignedShift) {
    ref<V> v = new V();
    EXPECT_EQ(v->ushr(-1, 24), 255);
    // Shifting by the full width has to give 0; a plain C++ shift by 32 would be undefined.
    EXPECT_EQ(v->ushr(-1, 32), 0);
    EXPECT_EQ(v->ushr(-1, 256 + 28), 15);  // only the low 8 bits of the count
    EXPECT_STREQ(v->flt(5 * 32768 + 100)->c_str(), " 5");
}

// Time stands still except when sleepMs moves it on, so the seed is known.
class FixedClock : public Vclock {
public:
    int64_t nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    int64_t m_now = 0;
};

TEST(Fixed, GeneratorSeededByClock) {
    FixedClock clock;
    clock.m_now = 32 * 1000;  // low five bits 0
    Vclock* saved = Vclock::m_current;
    Vclock::m_current = &clock;
    // With an empty buffer the generator starts over, whatever earlier tests have drawn.
    V::m_ranbuf = Array<signed char>();
    const int expected[] = {7936, 27264, 13824, 384, 19712, 6272, 25600, 12160};
    for (int e : expected) EXPECT_EQ(V::fran(), e);
    for (int i = 0; i < 1000; i++) {
        int r = V::fran();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32640);
        // Each draw is a value from 0 to 255 times 128: the first, 7936, is 62 * 128.
        EXPECT_EQ(r % 128, 0);
    }
    Vclock::m_current = saved;
}

ref<Vector> vec(int x, int y, int z) {
    ref<Vector> v = new Vector();
    v->add(x, y, z);
    return v;
}

TEST(VectorMath, Magnitudes) {
    EXPECT_EQ(vec(3 * 32768, 4 * 32768, 0)->magnitude(), 5 * 32768);
    // The squares are scaled back before the root: 100 * 100 = 10000 is below 32768 and becomes 0.
    EXPECT_EQ(vec(100, 0, 0)->magnitude(), 0);
    EXPECT_EQ(vec(0, 0, 100)->magnitudeApprox(), 34);
    EXPECT_EQ(vec(100, 0, 0)->magnitudeApprox(), 100);
    EXPECT_NEAR(vec(32768, 32768, 32768)->magnitude(), 56756, 4);  // sqrt(3)
}

// The root as Newton's steps from (q + 1) / 2 give it, stopped once a step
// moves less than four units: the ball's flight depends on this rounding.
int newtonRoot(int64_t q) {
    if (q <= 0) return 0;
    // The root of q in this format is the plain root of q * 32768. The start is never below the
    // true root of q taken as a whole number, and q = 32768 gives 32768 at once.
    int64_t n = q << 15, g = (q + 32768) >> 1;
    for (;;) {
        int64_t next = (g + n / g) >> 1;
        if (g - next <= 3) return static_cast<int>(next);
        g = next;
    }
}

TEST(VectorMath, RootRoundsAsNewtonsSteps) {
    for (int64_t q = -2; q < (1 << 20); q++) ASSERT_EQ(Vector::root(q), newtonRoot(q)) << q;
    // (q << 15) just below the square of r = 16384 m +- d: r * r - d * d, where
    // the steps may end on r rather than r - 1 (d of 3 or less), over all sizes.
    for (int64_t m = 1; m < (int64_t(1) << 17); m += m / 5 + 1) {
        for (int64_t d = -4; d <= 4; d++) {
            int64_t r = 16384 * m + d, q = (r * r - d * d) >> 15;
            for (int64_t near = q - 1; near <= q + 1; near++) ASSERT_EQ(Vector::root(near), newtonRoot(near)) << near;
        }
    }
    uint64_t x = 88172645463325252u;
    for (int i = 0; i < 200000; i++) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // Shifts of 15 to 54 places spread the samples over many sizes.
        int64_t q = static_cast<int64_t>(x >> (x % 40 + 15));
        ASSERT_EQ(Vector::root(q), newtonRoot(q)) << q;
    }
}

TEST(VectorMath, NormalizeAndDivide) {
    ref<Vector> zero = vec(0, 0, 0);
    zero->normalize();
    EXPECT_EQ(zero->m_x | zero->m_y | zero->m_z, 0);
    ref<Vector> tiny = vec(150, 0, 0);  // length 0 in its own units
    tiny->normalize();
    EXPECT_EQ(tiny->m_x, 0);
    ref<Vector> v = vec(3 * 32768, 0, 4 * 32768);
    v->normalize();
    // A 3-4-5 triangle: 0.6 * 32768 is about 19661 and 0.8 * 32768 about 26214.
    EXPECT_NEAR(v->m_x, 19661, 2);
    EXPECT_NEAR(v->m_z, 26214, 2);

    ref<Vector> d = vec(1000, -2000, 3);
    d->divide(32768);
    EXPECT_EQ(d->m_x, 1000);
    EXPECT_EQ(d->m_y, -2000);
    // Dividing by 16384, one half, doubles each component.
    d->divide(16384);
    EXPECT_EQ(d->m_x, 2000);
    EXPECT_EQ(d->m_z, 6);
}

TEST(VectorMath, ProductsAndSums) {
    ref<Vector> a = vec(32768, 0, 0);
    ref<Vector> b = vec(0, 32768, 0);
    ref<Vector> c = new Vector();
    c->crossProduct(a, b);
    EXPECT_EQ(c->m_z, 32768);
    EXPECT_EQ(c->m_x | c->m_y, 0);
    a->crossProduct(a, b);  // the result may be one of the inputs
    EXPECT_EQ(a->m_z, 32768);
    EXPECT_EQ(a->m_x, 0);
    EXPECT_EQ(vec(65536, 32768, 0)->dotProduct(vec(16384, 32768, 5)), 65536);
    ref<Vector> m = vec(10, 20, 30);
    // Adds the first argument scaled by one half: 10 + 16384, 20 + 32768 and 30 - 16384.
    m->mulAdd(vec(32768, 65536, -32768), 16384);
    EXPECT_EQ(m->m_x, 16394);
    EXPECT_EQ(m->m_y, 32788);
    EXPECT_EQ(m->m_z, -16354);
    m->sub(vec(10, 20, 30));
    m->negate();
    EXPECT_EQ(m->m_x, -16384);
}

}  // namespace
