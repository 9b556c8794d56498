#include "Vilib.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "RegularFile.h"
#include "Vdisplay.h"
#include "Vpicture.h"

namespace {

// The smallest picture record: six one-byte numbers.
const int MIN_RECORD = 6;
// Bytes of one library file; the tools split the library into files of 64 KiB.
const int64_t MAX_FILE_BYTES = int64_t{1} << 20;

inline int clampInt(int64_t v, int64_t lo, int64_t hi) { return static_cast<int>(std::clamp(v, lo, hi)); }

}  // namespace

Vilib::Vilib(ref<Vdisplay> display, ref<String> name, int unused) {
    m_display = display;
    open(name, unused);
}

Vilib::~Vilib() {}

ref<String> Vilib::fileName(int number) {
    ref<StringBuffer> b = new StringBuffer();
    b->append(m_name);
    b->append(number);
    b->append(String::intern(".bin"));
    return b->toString();
}

ref<InputStream> Vilib::openFile(int number) {
    return Class_::getResourceAsStream(fileName(number), MAX_FILE_BYTES);
}

// Total bytes of all library files, so that damaged sizes can be bounded;
// the files end at the first one that could not be opened.
int Vilib::streamSize() {
    int64_t total = 0;
    for (int i = 0; total < INT_MAX; i++) {
        int64_t size = RegularFile::size(InputStream::resourcePath(fileName(i)->c_str()), MAX_FILE_BYTES);
        if (size < 0) break;
        total += size;
    }
    return clampInt(total, 0, INT_MAX);
}

void Vilib::open(ref<String> name, int) {
    ref<StringBuffer> b = new StringBuffer();
    b->append('/');
    b->append(name);
    m_name = b->toString();
    m_in = openFile(0);
    m_fileIndex = 1;
    if (!m_in) return;
    m_left = streamSize();
    int count = rv();
    m_count = clampInt(count, 0, m_left / MIN_RECORD);
    m_pictures = Array<ref<Vpicture>>(m_count);
    int bufferSize = rv();
    for (int i = 0; i < m_count; i++) {
        ref<Vpicture> p = new Vpicture();
        m_pictures[i] = p;
        readPicture(p, bufferSize);
    }
    if (m_in) m_in->close();  // null when the stream ran out
    m_in = nullptr;
}

void Vilib::readPicture(ref<Vpicture> p, int bufferSize) {
    // A number missing at the end of the stream (-1) counts as 0.
    auto number = [this] { return std::max(rv(), 0); };
    p->m_format = static_cast<char>(number() & 255);
    p->m_width = static_cast<short>(number());
    p->m_height = static_cast<short>(number());
    p->m_centerX = static_cast<short>(number());
    p->m_centerY = static_cast<short>(number());
    int length = number();
    int mask = 0;
    if (p->m_format == 'j') {
        mask = number();
        if (!m_jpegHeader.a) {
            m_jpegHeader = allocByte(clampInt(bufferSize, JPEG_HEADER, int64_t{JPEG_HEADER} + m_left));
            read(m_jpegHeader, JPEG_HEADER);
            length = std::max(length - JPEG_HEADER, 0);
        }
    }
    // Nothing can be longer than what the files still hold.
    length = std::min(length, m_left);
    mask = std::min(mask, m_left - length);
    p->m_jpegLength = p->m_format == 'j' ? length : 0;
    p->m_data = allocByte(length + mask);
    read(p->m_data, length + mask);
}

int Vilib::read() {
    if (m_in) {
        int c = m_in->read();
        if (c >= 0) {
            m_left--;
            return c;
        }
        m_in->close();
    }
    m_in = openFile(m_fileIndex);
    if (!m_in) return -1;
    m_fileIndex++;
    int c = m_in->read();
    if (c >= 0) m_left--;
    return c;
}

void Vilib::read(Array<signed char> bytes, int n) {
    n = std::min(n, bytes.length);
    for (int pos = 0; pos < n;) {
        int got = m_in ? m_in->read(bytes, pos, n - pos) : -1;
        if (got > 0) {
            pos += got;
            m_left -= got;
            continue;
        }
        int c = read();
        if (c < 0) return;
        bytes[pos++] = static_cast<signed char>(c);
    }
}

// Continuation bytes come from the file of the first byte; values beyond
// 31 bits (damaged files only) stay at the largest int.
int Vilib::rv() {
    int first = read();
    if (first < 128) return first;
    int64_t value = first - 128;
    for (;;) {
        int c = m_in ? m_in->read() : -1;
        if (c < 0) return -1;
        m_left--;
        value = std::min<int64_t>(value << 7 | (c & 127), INT_MAX);
        if (c < 128) return static_cast<int>(value);
    }
}

ref<Vpicture> Vilib::getPicture(int index) {
    if (index < 0 || index >= m_count) return nullptr;
    return m_pictures[index];
}

ref<Vpicture> Vilib::loadPicture(int index) {
    ref<Vpicture> p = getPicture(index);
    if (!p) return nullptr;
    if (!p->m_pixels.a && p->hasSaneSize()) {
        p->m_pixels = allocInt(p->m_width * p->m_height);
        if (p->m_format == 'j') {
            decodeJpeg(p);
        } else if (p->m_format == 'r') {
            p->drawRle(p->m_pixels);
        }
    }
    p->m_used = 1;
    return p;
}

// Scan data behind the shared header, with this picture's size patched in.
void Vilib::decodeJpeg(ref<Vpicture> p) {
    int n = p->m_jpegLength;
    if (!m_display || n > m_jpegHeader.length - JPEG_HEADER || n > p->m_data.length) return;
    if (n > 0) memcpy(m_jpegHeader.a + JPEG_HEADER, p->m_data.a, static_cast<size_t>(n));
    m_jpegHeader[163] = static_cast<signed char>(p->m_height >> 8);
    m_jpegHeader[164] = static_cast<signed char>(p->m_height);
    m_jpegHeader[165] = static_cast<signed char>(p->m_width >> 8);
    m_jpegHeader[166] = static_cast<signed char>(p->m_width);
    m_display->getImage(m_jpegHeader, 0, JPEG_HEADER + n, p->m_pixels, 0);
    // The decoder sets the top byte of every pixel it writes; scan data that
    // did not decode leaves the picture transparent, mask or not.
    bool decoded = (static_cast<uint32_t>(p->m_pixels[0]) >> 24) != 0;
    if (decoded && p->m_data.length > n) applyMask(p);
}

// Runs of (length 1..32, level 0..7) over the decoded pixels; level 0 writes
// the counting-down markers of a transparent run.
void Vilib::applyMask(ref<Vpicture> p) {
    const unsigned char* mask = reinterpret_cast<const unsigned char*>(p->m_data.a);
    int* pixels = p->m_pixels.a;
    int total = p->m_width * p->m_height;
    int pos = 0;
    for (int i = p->m_jpegLength; i < p->m_data.length && pos < total; i++) {
        int count = mask[i] >> 3;
        if (count == 0) count = 32;
        count = std::min(count, total - pos);
        int level = mask[i] & 7;
        for (int k = 0; k < count; k++, pos++) {
            pixels[pos] = level == 0 ? count - 1 - k
                                     : static_cast<int>(static_cast<uint32_t>(level) << 29 | (pixels[pos] & 0xFFFFFF));
        }
    }
}

int Vilib::preload(int from, int to) {
    int clock = m_clock;
    for (int i = std::max(from, 0); i <= to && i < m_count; i++) {
        loadPicture(i);
        if (m_clock != clock) return 0;
    }
    return 1;
}

int Vilib::free(int bytes) {
    if (m_count <= 0) return 0;
    if (m_clock < 0 || m_clock >= m_count) m_clock = 0;
    int64_t wanted = bytes;
    int hand = m_clock;
    for (int step = 0; step < 2 * m_count; step++) {
        Vpicture* p = m_pictures[hand].get();
        if (p && p->m_used) {
            p->m_used = 0;
        } else if (p && p->m_pixels.a) {
            wanted -= int64_t{4} * p->m_pixels.length;
            p->m_pixels = Array<int>();
            if (wanted < 1) {
                m_clock = hand;
                return 1;
            }
        }
        hand = hand == m_count - 1 ? 0 : hand + 1;
    }
    m_clock = hand;
    return 0;
}

void Vilib::deletePicture(int index) {
    if (index >= 0 && index < m_count) m_pictures[index] = nullptr;
}

void Vilib::delete2(int from, int to) {
    // A range starting below 0 keeps its parity.
    int64_t first = from < 0 ? (from & 1) : from;
    for (int64_t i = first; i <= to && i < m_count; i += 2) deletePicture(static_cast<int>(i));
}

int Vilib::drawPicture(int index, Array<int> frame, int stride, int rows, int left, int top, int right, int bottom,
                       int originX, int originY, int scale, int depth, int alpha) {
    ref<Vpicture> p = getPicture(index);
    if (!p) return 0;
    bool wholeAtOneToOne = scale == 32768 && alpha == 32768 && right - left == p->m_width &&
                           bottom - top == p->m_height;
    if (!p->m_pixels.a && p->m_format == 'r' && wholeAtOneToOne) {
        p->drawRle(frame, top * stride + left, stride);
        return 0;
    }
    loadPicture(index);
    return p->draw(frame, stride, rows, left, top, right, bottom, originX, originY, scale, depth, alpha);
}
