// Base of every engine class: fixed-point arithmetic (17.15, 1.0 = 32768),
// angles (32768 units to the full turn), the generator and the allocators.
#pragma once

#include "runtime.h"

class V : public Object {
public:
    virtual int fatan2(int y, int x);
    virtual ref<String> flt(int f);
    virtual int ushr(int a, int n);
    virtual void trace(ref<String> s);
    virtual void trace(ref<String> s, int a);
    virtual void trace(ref<String> s, int a, int b);

    // a * b >> 15 in 64 bits, its low 32 bits kept.
    static int fmul(int a, int b) { return static_cast<int>((static_cast<int64_t>(a) * b) >> 15); }
    // (a << 15) / b in 64 bits, truncated toward zero.
    static int fdiv(int a, int b);
    static int fsin(int a);
    static int fcos(int a);
    static int fran();

    static Array<int> allocInt(int n);
    static Array<short> allocShort(int n);
    static Array<signed char> allocByte(int n);

    static Array<signed char> m_ranbuf;
    static int m_rank;
    static int m_ranj;
};
