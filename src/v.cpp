/*
 * Fixed-point arithmetic in which 32768 stands for one, and also for a full turn in the angles,
 * plus a random generator, text helpers and array allocation. fran keeps its table and two indices
 * in statics shared by all callers.
 */
#include "V.h"

#include "Host.h"

Array<signed char> V::m_ranbuf;
int V::m_rank = 0;
int V::m_ranj = 0;

// The 64-bit product keeps the scaled dividend from overflowing; b must not be zero.
int V::fdiv(int a, int b) {
    return static_cast<int>((static_cast<int64_t>(a) * 32768) / b);
}

int V::fsin(int a) {
    // One parabola per quarter turn, mirrored and negated for the others.
    int u = a & 0x1FFF;
    // An angle of 10000 lies 1808 into the second quarter, so u becomes 6384.
    if (a & 0x2000) u = 8192 - u;
    int t = 4 * u - 16384;
    int r = t + fmul(-27861, fmul(t, t)) + 23349;
    return (a & 0x4000) ? -r : r;
}

int V::fcos(int a) { return fsin(a + 8192); }

int V::fatan2(int y, int x) {
    int64_t ay = y < 0 ? -static_cast<int64_t>(y) : y;
    int64_t ax = x < 0 ? -static_cast<int64_t>(x) : x;
    int64_t s = ax + ay;
    // With both arguments zero this leaves r at 0 and the angle at 4096.
    if (s == 0) s = 1;
    int64_t r;
    int base;
    if (x >= 0) {
        r = ((x - ay) * 32768) / s;
        base = 4096;
    } else {
        r = ((x + ay) * 32768) / s;
        base = 12288;
    }
    int ri = static_cast<int>(r);
    int r3 = fmul(fmul(ri, ri), ri);
    int angle = base + fmul(1023, r3) - fmul(5119, ri);
    return y < 0 ? -angle : angle;
}

int V::fran() {
    if (m_ranbuf.length == 0) {
        // Set before the warm-up calls below, which would otherwise seed again without end.
        m_ranbuf = allocByte(54);
        for (int i = 0; i < 54; i++) m_ranbuf[i] = static_cast<signed char>((53 + 21 * (i + 1)) & 255);
        m_rank = 54;
        m_ranj = 23;
        int t = static_cast<int>(Vclock::now() & 31);
        for (int i = 0; i < t + 54; i++) fran();
    }
    int j = m_ranj;
    m_ranj = j == 0 ? 53 : j - 1;
    int k = m_rank;
    m_rank = k == 0 ? 53 : k - 1;
    j = m_ranj;
    k = m_rank;
    int sum = ((m_ranbuf[k] & 255) + (m_ranbuf[j] & 255)) & 255;
    m_ranbuf[k] = static_cast<signed char>(sum);
    return sum * 128;
}

int V::ushr(int a, int n) {
    // C++ leaves shifts of 32 or more undefined, so those give 0 below.
    if ((n & 255) < 32) return static_cast<int>(static_cast<uint32_t>(a) >> (n & 255));
    return 0;
}

ref<String> V::flt(int f) {
    ref<StringBuffer> b = new StringBuffer();
    b->append(' ');
    // The shift rounds down: 49152 prints 1, and -1 prints -1.
    b->append(f >> 15);
    return b->toString();
}

void V::trace(ref<String> s) {
    fputs(s->c_str(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void V::trace(ref<String> s, int a) { printf("%s %d\n", s->c_str(), a); }

void V::trace(ref<String> s, int a, int b) { printf("%s %d %d\n", s->c_str(), a, b); }

Array<int> V::allocInt(int n) { return Array<int>(n); }
Array<short> V::allocShort(int n) { return Array<short>(n); }
Array<signed char> V::allocByte(int n) { return Array<signed char>(n); }
