/*
 * Checks the runtime's counted references, shared arrays, interned strings, growing character
 * buffer and resource streams. The lifetime tests use objects whose destructors raise a counter or
 * append to a string, so the moment and order of destruction can be read afterwards. Several tests
 * also read count, capacity and pointer fields directly, so they depend on the runtime's internal
 * layout as well as its results. The stream tests share a static folder setting, which their
 * fixture redirects to a temporary folder and then puts back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "V.h"
#include "runtime.h"

namespace {

// The counter belongs to the test and must outlive the object, since the destructor writes through
// the pointer.
class Counted : public Object {
public:
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }
    int* m_deaths;
};

// Drops the reference that keeps it alive from inside its own operation.
class SelfReleasing : public Object {
public:
    explicit SelfReleasing(int* deaths) : m_deaths(deaths) {}
    ~SelfReleasing() override { ++*m_deaths; }
    // Clearing the last reference destroys this object before the call returns, so nothing after
    // the assignment may touch a member.
    void letGo() { m_self = nullptr; }
    ref<SelfReleasing> m_self;
    int* m_deaths;
};

TEST(Runtime, LastReferenceDestroysAtOnce) {
    int deaths = 0;
    {
        ref<Counted> a = new Counted(&deaths);
        ref<Counted> b = a;
        EXPECT_EQ(a->m_refs, 2);
        a = nullptr;
        EXPECT_EQ(deaths, 0);
        b = b;  // self-assignment keeps it
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);

    ref<SelfReleasing> s = new SelfReleasing(&deaths);
    s->m_self = s;
    // Once s is cleared, m_self alone keeps the object alive, so raw is valid up to letGo() and
    // must not be used after it.
    SelfReleasing* raw = s.get();
    s = nullptr;
    EXPECT_EQ(deaths, 1);
    raw->letGo();
    EXPECT_EQ(deaths, 2);
}

TEST(Runtime, ArrayOfReferencesReleasesLastToFirst) {
    // Static because a local class cannot use its function's automatic variables; it therefore
    // keeps its text if the test is repeated, hence the clear() below.
    static std::string order;
    class Named : public Object {
    public:
        explicit Named(char c) : m_c(c) {}
        ~Named() override { order += m_c; }
        char m_c;
    };
    order.clear();
    {
        Array<ref<Named>> a(3);
        EXPECT_FALSE(a[0]);
        a[0] = new Named('a');
        a[1] = new Named('b');
        a[2] = new Named('c');
        // The copy shares the storage, so the elements die once, with the last array: "cba", not
        // "cbacba".
        Array<ref<Named>> copy = a;
        EXPECT_EQ(*a.m_ref, 2);
    }
    EXPECT_EQ(order, "cba");
}

TEST(Runtime, EmptyArrayHasNoStorage) {
    Array<int> e = V::allocInt(0);
    EXPECT_EQ(e.length, 0);
    // An empty array has no counter to read, so code must not dereference m_ref without checking
    // it.
    EXPECT_EQ(e.m_ref, nullptr);
    EXPECT_EQ(e.a, nullptr);
    Array<int> copy = e;
    EXPECT_EQ(copy.m_ref, nullptr);
    Array<int> n = V::allocInt(5);
    EXPECT_EQ(*n.m_ref, 1);
    for (int i = 0; i < 5; i++) EXPECT_EQ(n[i], 0);
}

// Arrays on a cache line: zeroed, shared by copies, freed from where they
// were allocated (the sanitizer build checks the last).
TEST(Runtime, AlignedArraysStartOnTheBoundary) {
    for (int n : {1, 15, 16, 1000, 100000}) {
        Array<int> a(n, 64);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(a.a) % 64, 0u) << n;
        EXPECT_EQ(a.length, n);
        for (int i = 0; i < n; i++) ASSERT_EQ(a[i], 0) << n;
        a[n - 1] = 7;
        // The vector holds two copies, which with the original makes a count of three; the 7
        // written through a shows in them.
        std::vector<Array<int>> copies(2, a);
        EXPECT_EQ(*a.m_ref, 3);
        EXPECT_EQ(copies[1][n - 1], 7);
    }
}

TEST(Runtime, InternedLiteralsAreOneObject) {
    // Two separate arrays with equal text, so a match must come from comparing characters, not
    // addresses.
    char first[] = "Hole ";
    char second[] = "Hole ";
    ref<String> a = String::intern(first);
    ref<String> b = String::intern(second);
    EXPECT_EQ(a.get(), b.get());
    String* raw = a.get();
    a = nullptr;
    b = nullptr;
    EXPECT_EQ(raw->m_refs, 1);  // the intern list's own reference
    EXPECT_EQ(String::m_all->m_chars, first);
}

TEST(Runtime, Substring) {
    ref<String> s = String::intern("Par 4");
    EXPECT_STREQ(s->substring(0)->c_str(), "Par 4");
    EXPECT_STREQ(s->substring(4)->c_str(), "4");
    EXPECT_EQ(s->substring(5)->length(), 0);
    EXPECT_TRUE(s->substring(0)->equals(s));
    EXPECT_FALSE(s->equals(nullptr));
}

TEST(Runtime, StringBufferGrowth) {
    ref<StringBuffer> b = new StringBuffer();
    EXPECT_EQ(b->m_capacity, 10);
    for (int i = 0; i < 11; i++) b->append('x');
    // Both capacities equal the old one plus the length needed: 10 + 11 = 21 here, 10 + 25 = 35
    // below.
    EXPECT_EQ(b->m_capacity, 21);
    EXPECT_EQ(b->m_length, 11);

    ref<StringBuffer> c = new StringBuffer();
    c->append(String::intern("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(c->m_capacity, 35);
    EXPECT_STREQ(c->toString()->c_str(), "abcdefghijklmnopqrstuvwxy");
}

TEST(Runtime, StringBufferNumbers) {
    struct Case {
        int value;
        // The lowest int is written as a subtraction because 2147483648 does not fit an int;
        // negating that value would overflow too.
        const char* text;
    } cases[] = {{-45, "-45"}, {0, "0"}, {7, "7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        ref<StringBuffer> b = new StringBuffer();
        b->append(c.value);
        EXPECT_STREQ(b->toString()->c_str(), c.text);
    }
    ref<StringBuffer> b = new StringBuffer();
    b->append('a');
    b->setLength(0);
    EXPECT_EQ(b->m_length, 0);
    EXPECT_EQ(b->m_buffer[0], 0);
}

class ResourceDir : public ::testing::Test {
protected:
    void SetUp() override {
        FILE* f = fopen((m_dir / "data.bin").c_str(), "wb");
        fputs("AB", f);
        fclose(f);
        m_saved = InputStream::m_resourceDir;
        InputStream::m_resourceDir = m_dir.string();
    }
    void TearDown() override {
        InputStream::m_resourceDir = m_saved;
    }
    test_support::TempFolder m_folder{"golf_rt"};
    // Must stay below m_folder: members are initialised in declaration order, and this refers to
    // that folder's path.
    const std::filesystem::path& m_dir = m_folder.path();
    std::string m_saved;
};

TEST_F(ResourceDir, OpensPlainNamesOnly) {
    struct Case {
        const char* name;
        bool opens;
    } cases[] = {{"data.bin", true}, {"/data.bin", true}, {"missing.bin", false}, {"../data.bin", false},
                 {"sub/data.bin", false}, {"//data.bin", false}, {"..", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<bool>(Class_::getResourceAsStream(String::intern(c.name))), c.opens) << c.name;
    }
}

TEST_F(ResourceDir, ReadsBytesThenEnd) {
    ref<InputStream> in = Class_::getResourceAsStream(String::intern("data.bin"));
    ASSERT_TRUE(in);
    Array<signed char> buf = V::allocByte(4);
    // Room for three bytes but the file has two, so the count is short; the end shows as -1 on the
    // next read.
    EXPECT_EQ(in->read(buf, 1, 3), 2);
    EXPECT_EQ(buf[1], 'A');
    EXPECT_EQ(buf[2], 'B');
    EXPECT_EQ(in->read(), -1);
    EXPECT_EQ(in->read(buf, 0, 1), -1);
    in->close();
    EXPECT_EQ(in->read(), -1);
}

}  // namespace
