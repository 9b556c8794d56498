// The runtime every class of the game is written against: reference-counted
// objects, shared arrays, interned strings, string buffers and resource streams.
//
// The game's numbers (fixed-point positions, scores, times) are signed 32-bit
// numbers, int32_t (int) here. Every field of every class starts at zero
// (default member initialisers): a new object of the game is all zeros and
// sets only what differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

class Object {
public:
    virtual ~Object() {}
    int m_refs = 0;
};

// Owning pointer: copies count the target, the last release destroys it.
template <class T>
class ref {
public:
    ref() {}
    ref(std::nullptr_t) {}
    ref(T* p) : m_ptr(p) { retain(p); }
    ref(const ref& o) : m_ptr(o.m_ptr) { retain(m_ptr); }
    ref(ref&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ref(const ref<U>& o) : m_ptr(o.get()) { retain(m_ptr); }
    ~ref() { release(m_ptr); }

    ref& operator=(const ref& o) { reset(o.m_ptr); return *this; }
    ref& operator=(ref&& o) noexcept {
        if (this != &o) {
            T* old = m_ptr;
            m_ptr = o.m_ptr;
            o.m_ptr = nullptr;
            release(old);
        }
        return *this;
    }
    ref& operator=(T* p) { reset(p); return *this; }
    ref& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* get() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const ref& o) const { return m_ptr == o.m_ptr; }
    bool operator==(std::nullptr_t) const { return m_ptr == nullptr; }

    // Downcast to a subclass the caller knows the target to be.
    template <class U>
    ref<U> cast() const { return ref<U>(static_cast<U*>(m_ptr)); }

private:
    static void retain(T* p) {
        if (p) p->m_refs++;
    }
    static void release(T* p) {
        if (p && --p->m_refs == 0) delete p;
    }
    // The new target is counted before the old one is released, so that
    // assigning a reference reachable only through the old target is safe.
    void reset(T* p) {
        retain(p);
        T* old = m_ptr;
        m_ptr = p;
        release(old);
    }

    T* m_ptr = nullptr;
};

// Shared array: all copies share the elements and one share count.
// No bounds checks: callers keep their indices inside length.
template <class T>
class Array {
public:
    Array() {}
    explicit Array(int n) : Array(n, alignof(T)) {}
    // n elements, the first at an address that is a multiple of alignment
    // bytes (a multiple of the element's size).
    Array(int n, int alignment) {
        if (n > 0) {
            int spare = (alignment - 1) / static_cast<int>(sizeof(T));
            T* elements = new T[n + spare]();
            int offset = static_cast<int>((alignment - reinterpret_cast<uintptr_t>(elements) % alignment) % alignment);
            // The share count, then how far a lies from the allocation.
            m_ref = new int[2]{1, offset / static_cast<int>(sizeof(T))};
            a = elements + m_ref[1];
            length = n;
        }
    }
    Array(const Array& o) : m_ref(o.m_ref), a(o.a), length(o.length) {
        if (m_ref) ++*m_ref;
    }
    Array(Array&& o) noexcept : m_ref(o.m_ref), a(o.a), length(o.length) {
        o.m_ref = nullptr;
        o.a = nullptr;
        o.length = 0;
    }
    ~Array() { release(); }
    Array& operator=(const Array& o) {
        if (o.m_ref) ++*o.m_ref;
        release();
        m_ref = o.m_ref;
        a = o.a;
        length = o.length;
        return *this;
    }
    Array& operator=(Array&& o) noexcept {
        if (this != &o) {
            release();
            m_ref = o.m_ref;
            a = o.a;
            length = o.length;
            o.m_ref = nullptr;
            o.a = nullptr;
            o.length = 0;
        }
        return *this;
    }

    T& operator[](int i) const { return a[i]; }
    bool operator==(const Array& o) const { return a == o.a; }

    int* m_ref = nullptr;
    T* a = nullptr;
    int length = 0;

private:
    // delete[] destroys the elements from the last to the first, which is the
    // order in which an array of references lets go of its objects.
    void release() {
        if (m_ref && --*m_ref == 0) {
            T* elements = a - m_ref[1];
            delete[] m_ref;
            m_ref = nullptr;
            a = nullptr;
            length = 0;
            delete[] elements;
        }
    }
};

// Immutable text. Literals are interned once and shared for the whole run.
class String : public Object {
public:
    ~String() override;
    static ref<String> intern(const char* text);
    ref<String> substring(int begin) const;
    int length() const;
    char charAt(int i) const { return m_chars[i]; }
    bool equals(const ref<String>& other) const;
    const char* c_str() const { return m_chars; }

    // A String that owns a copy of the first n characters of text.
    static ref<String> copyOf(const char* text, int n);

    const char* m_chars = nullptr;
    bool m_owned = false;
    String* m_next = nullptr;
    static String* m_all;
};

class StringBuffer : public Object {
public:
    StringBuffer();
    ~StringBuffer() override;
    void setLength(int n);
    void append(char c);
    void append(const ref<String>& s);
    void append(int value);
    ref<String> toString() const;

    int m_capacity = 0;
    int m_length = 0;
    char* m_buffer = nullptr;

private:
    void ensureCapacity(int n);
};

// A data file, read whole when it is opened.
class InputStream : public Object {
public:
    // No data file of the game comes near this many bytes.
    static const int64_t kAnyResource = int64_t{16} << 20;

    ~InputStream() override;
    // False when the file is missing, no plain name, no regular file or
    // larger than maxBytes; the last two are reported on standard error.
    bool open(const char* name, int64_t maxBytes = kAnyResource);
    int read();
    int read(Array<signed char> bytes, int offset, int length);
    void close();

    bool m_open = false;
    std::vector<char> m_bytes;
    size_t m_pos = 0;

    // The folder that holds the game's data files; set by the host at start.
    static std::string m_resourceDir;
    // Whether a resource name names a plain file inside that folder.
    static bool isPlainName(const char* name);
    // The path of a resource in that folder; empty when the name is no plain name.
    static std::string resourcePath(const char* name);
};

class Class_ {
public:
    static ref<InputStream> getResourceAsStream(ref<String> name, int64_t maxBytes = InputStream::kAnyResource);
};

class Runtime : public Object {};
