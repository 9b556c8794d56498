/*
 * Gives the program its text, text building and file input. Interned strings sit on one linked
 * list and borrow their characters, while copied ones own theirs; substring and
 * StringBuffer::toString both go through copyOf, so their results do not depend on the source
 * buffer. An InputStream loads its file whole in open, after which the reads only move m_pos
 * through memory until close empties it.
 */
#include "runtime.h"

#include <algorithm>
#include <cstring>

#include "DataManifest.h"
#include "RegularFile.h"

String* String::m_all = nullptr;
std::string InputStream::m_resourceDir = ".";

String::~String() {
    if (m_owned) delete[] m_chars;
}

// The search compares contents, so equal texts share one object and can then be compared by
// pointer. A new entry keeps the caller's pointer, so that text must stay valid for the whole run.
ref<String> String::intern(const char* text) {
    for (String* s = m_all; s; s = s->m_next) {
        if (strcmp(s->m_chars, text) == 0) return ref<String>(s);
    }
    String* s = new String();
    s->m_chars = text;
    s->m_refs = 1;  // the intern list's own reference, never released
    s->m_next = m_all;
    m_all = s;
    return ref<String>(s);
}

ref<String> String::copyOf(const char* text, int n) {
    char* chars = new char[n + 1]();
    memcpy(chars, text, n);
    String* s = new String();
    s->m_chars = chars;
    s->m_owned = true;
    return ref<String>(s);
}

ref<String> String::substring(int begin) const {
    return copyOf(m_chars + begin, length() - begin);
}

int String::length() const { return static_cast<int>(strlen(m_chars)); }

bool String::equals(const ref<String>& other) const {
    if (other.get() == this) return true;
    if (!other) return false;
    return strcmp(m_chars, other->m_chars) == 0;
}

StringBuffer::StringBuffer() : m_capacity(10), m_buffer(new char[11]()) {}

StringBuffer::~StringBuffer() { delete[] m_buffer; }

// The capacity leaves out the terminator, so the buffer is one byte larger: asking for 11
// allocates 22 bytes and records 21. The spare characters save reallocating on each single append.
void StringBuffer::ensureCapacity(int n) {
    if (n <= m_capacity) return;
    char* grown = new char[n + 11]();
    memcpy(grown, m_buffer, m_length + 1);
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = n + 10;
}

void StringBuffer::setLength(int n) {
    ensureCapacity(n);
    m_buffer[n] = 0;
    m_length = n;
}

void StringBuffer::append(char c) {
    ensureCapacity(m_length + 1);
    m_buffer[m_length++] = c;
    m_buffer[m_length] = 0;
}

void StringBuffer::append(const ref<String>& s) {
    int n = s->length();
    ensureCapacity(m_length + n);
    for (int i = 0; i < n; i++) append(s->charAt(i));
}

void StringBuffer::append(int value) {
    // Digits are collected from the least significant end, in 64 bits so that
    // the most negative number has a magnitude too.
    int64_t v = value;
    if (v < 0) {
        append('-');
        v = -v;
    }
    char digits[12];
    int n = 0;
    // The test comes last so that zero still yields one digit.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) append(digits[--n]);
}

ref<String> StringBuffer::toString() const { return String::copyOf(m_buffer, m_length); }

InputStream::~InputStream() { close(); }

bool InputStream::isPlainName(const char* name) {
    if (*name == 0) return false;
    if (strchr(name, '/') || strchr(name, '\\')) return false;
    return strstr(name, "..") == nullptr;
}

std::string InputStream::resourcePath(const char* name) {
    if (*name == '/') name++;
    if (!isPlainName(name) || DataManifest::skipped(name)) return std::string();
    return m_resourceDir + "/" + name;
}

bool InputStream::open(const char* name, int64_t maxBytes) {
    close();
    std::string path = resourcePath(name);
    // The checks stop at the first failure, so checkRead sees only bytes that were read, under the
    // name without its leading slash.
    m_open = !path.empty() && RegularFile::readOrWarn(path, maxBytes, m_bytes) &&
             DataManifest::checkRead(*name == '/' ? name + 1 : name, m_bytes);
    if (!m_open) m_bytes = std::vector<char>();
    return m_open;
}

int InputStream::read() {
    if (!m_open || m_pos >= m_bytes.size()) return -1;
    // Without the unsigned cast a byte of 0xFF would come back as -1, the end mark.
    return static_cast<unsigned char>(m_bytes[m_pos++]);
}

int InputStream::read(Array<signed char> bytes, int offset, int length) {
    // Subtracting from the array's length avoids the overflow that offset + length could have.
    if (!m_open || length <= 0 || offset < 0 || length > bytes.length - offset) return -1;
    // With 10 bytes left, a request for 16 returns 10 and the next one -1.
    size_t n = std::min(static_cast<size_t>(length), m_bytes.size() - m_pos);
    if (n == 0) return -1;
    memcpy(bytes.a + offset, m_bytes.data() + m_pos, n);
    m_pos += n;
    return static_cast<int>(n);
}

void InputStream::close() {
    m_open = false;
    m_bytes = std::vector<char>();
    m_pos = 0;
}

ref<InputStream> Class_::getResourceAsStream(ref<String> name, int64_t maxBytes) {
    ref<InputStream> in = new InputStream();
    if (in->open(name->c_str(), maxBytes)) return in;
    return nullptr;
}
