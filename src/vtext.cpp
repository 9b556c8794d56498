#include "Vtext.h"

#include <algorithm>
#include <cstring>
#include <vector>

ref<Vfont> Vtext::m_fontDefault;
int Vtext::m_textcolorDefault = 0;

namespace {

constexpr int kOne = 32768;  // one pixel in 17.15
constexpr int64_t kMaxFileBytes = int64_t{4} << 20;  // a text file: the help holds a few KB

// Sums of character codes wrap around at 32 bits, like the sprite checksum.
int wrapped(uint32_t v) { return static_cast<int>(v); }

// Index of the first newline at or after i, or n when there is none.
int nextNewline(const char* chars, int i, int n) {
    const void* nl = std::memchr(chars + i, '\n', static_cast<size_t>(n - i));
    return nl ? static_cast<int>(static_cast<const char*>(nl) - chars) : n;
}

}  // namespace

Vtext::Vtext() : m_font(m_fontDefault), m_textColor(m_textcolorDefault) {}

Vtext::Vtext(ref<String> text) : Vtext() {
    m_text = text;
    recalc();
}

Vtext::~Vtext() {}

int Vtext::checksum(int ax, int ay, int as) {
    return wrapped(static_cast<uint32_t>(Vsprite::checksum(ax, ay, as)) + static_cast<uint32_t>(m_charSum) * 8u);
}

// Size of the text: one line height per line, the widest line with its
// one-pixel left margin; the field follows the last line.
void Vtext::recalc() {
    if (!m_text || !m_font) {
        m_charSum = 0;
        return;
    }
    int h = m_font->getHeight();
    uint32_t sum = 0;
    int height = h, widest = 0, line = 1;
    const char* chars = m_text->c_str();
    int n = m_text->length();
    for (int i = 0; i < n; i++) {
        char ch = chars[i];
        sum += static_cast<uint32_t>(ch);
        if (ch == '\n') {
            height += h;
            widest = std::max(widest, line);
            line = 1;
        } else if (ch == '\t') {
            line += m_font->tab(line);
        } else {
            line += m_font->charWidth(ch);
        }
    }
    for (int i = m_fieldLength - 1; i >= 0; i--) {
        sum += static_cast<uint32_t>(m_field[i]);
        line += m_font->charWidth(m_field[i]);
    }
    m_width = std::max(widest, line);
    m_height = height;
    m_charSum = wrapped(sum);
}

void Vtext::setText(ref<String> text) {
    m_text = text;
    recalc();
}

void Vtext::setText(ref<Vfont> font, ref<String> text) {
    m_font = font;
    setText(text);
}

// Breaks only at spaces, turning the space into the newline; a word wider
// than the line stays whole. The width carried to the new line is measured
// without the left margin.
void Vtext::wrap(char* chars, int length) {
    int limit = m_width;
    int line = 1, candidate = -1, candidateWidth = 0;
    for (int i = 0; i < length; i++) {
        char ch = chars[i];
        if (ch == '\n') {
            line = 1;
            candidate = -1;
            candidateWidth = 0;
        } else {
            line += ch == '\t' ? 0 : m_font->charWidth(ch);
            if (ch == ' ') {
                candidate = i;
                candidateWidth = line;
            }
        }
        if (line > limit) {
            line -= candidateWidth;
            if (candidate >= 0) chars[candidate] = '\n';
            candidate = -1;
            candidateWidth = 0;
        }
    }
}

void Vtext::setTextWrap(ref<StringBuffer> buffer) {
    if (!m_font) m_font = m_fontDefault;
    if (!buffer) return;
    if (m_font) wrap(buffer->m_buffer, buffer->m_length);
    setText(String::copyOf(buffer->m_buffer, buffer->m_length));
}

// The bytes are taken as they are: only '\n' starts a line. The file is read
// whole and put into the buffer at once, so that a large file loads quickly.
void Vtext::setFile(ref<String> name) {
    ref<StringBuffer> path = new StringBuffer();
    path->append('/');
    path->append(name);
    ref<InputStream> in = Class_::getResourceAsStream(path->toString(), kMaxFileBytes);
    if (!in) return;
    const std::vector<char>& bytes = in->m_bytes;
    ref<StringBuffer> text = new StringBuffer();
    text->setLength(static_cast<int>(bytes.size()));
    if (!bytes.empty()) std::memcpy(text->m_buffer, bytes.data(), bytes.size());
    in->close();
    setTextWrap(text);
}

// Callers give the width before any characters; a field already in use
// keeps no more characters than the new array holds.
void Vtext::setFieldWidth(int n) {
    m_fieldWidth = std::max(n, 0);
    m_field = Array<char>(m_fieldWidth);
    m_fieldLength = std::min(m_fieldLength, m_fieldWidth);
    if (m_font) m_width += m_fieldWidth * m_font->charWidth('0');
}

void Vtext::setField(ref<StringBuffer> buffer) {
    m_fieldLength = 0;
    if (!buffer) return;
    int count = std::min(buffer->m_length, m_fieldWidth);
    for (int i = 0; i < count; i++) m_field[i] = buffer->m_buffer[buffer->m_length - 1 - i];
    m_fieldLength = count;
    recalc();
}

// A counter never shows less than 0: signs go into fields with setField.
void Vtext::setNumber(int value) {
    value = std::max(value, 0);
    int n = 0;
    do {
        if (n >= m_fieldWidth) break;
        m_field[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    m_fieldLength = n;
    recalc();
}

int Vtext::getNumber() {
    uint32_t v = 0;
    for (int i = m_fieldLength - 1; i >= 0; i--) v = v * 10u + static_cast<uint32_t>(m_field[i] - '0');
    return wrapped(v);
}

// Adds one in place: 09 becomes 10; 99 grows to 100 when the field has room,
// and 999 in a field of three wraps to 000. An empty field stays empty.
void Vtext::increment() {
    for (int i = 0; i < m_fieldLength; i++) {
        int d = m_field[i] + 1;
        if (d <= '9') {
            m_field[i] = static_cast<char>(d);
            recalc();
            return;
        }
        m_field[i] = '0';
    }
    if (m_fieldLength > 0 && m_fieldLength < m_fieldWidth) m_field[m_fieldLength++] = '1';
    recalc();
}

void Vtext::decrement() { setNumber(getNumber() - 1); }

void Vtext::draw(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1) {
    drawRect(frame, stride, rows, clipX0, clipY0, clipX1, clipY1, m_color);
    if (!m_font) return;
    int h = m_font->getHeight();
    int lineStart = m_left + kOne;
    int x = lineStart, y = m_top;
    int top = (clipY0 - h) * kOne;
    const char* chars = m_text ? m_text->c_str() : "";
    int n = m_text ? m_text->length() : 0;
    for (int i = 0; i < n; i++) {
        char ch = chars[i];
        if (ch == '\n') {
            y += h * kOne;
            x = lineStart;
            if ((y >> 15) > clipY1) break;
            continue;
        }
        // The rest of a line above the clip or right of it cannot show: go
        // on at the next line. The last line is measured out for the field,
        // unless it already runs past the right edge, where the field cannot show either.
        if (y <= top || (x >> 15) >= clipX1) {
            int nl = nextNewline(chars, i, n);
            if (nl < n) {
                i = nl - 1;
                continue;
            }
            if ((x >> 15) >= clipX1) break;
        }
        if (ch == '\t') {
            x += m_font->tab((x - m_left) >> 15) * kOne;
            continue;
        }
        int w = m_font->charWidth(ch);
        if (w == 0) continue;
        int px = x >> 15;
        if (ch != ' ' && y > top && std::max(px, clipX0) < std::min(px + w, clipX1)) {
            m_font->draw(ch, frame, stride, rows, clipX0, clipY0, clipX1, clipY1, x, y, m_textColor, m_alpha);
        }
        x += w * kOne;
    }
    for (int i = m_fieldLength - 1; i >= 0; i--) {
        char ch = m_field[i];
        int w = m_font->charWidth(ch);
        if (ch != ' ' && w != 0) {
            m_font->draw(ch, frame, stride, rows, clipX0, clipY0, clipX1, clipY1, x, y, m_textColor, m_alpha);
        }
        x += w * kOne;
    }
}
