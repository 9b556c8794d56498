/*
 * Keeps a player's name beside each best round, together with the key of the round it belongs to.
 * load and decode fill the table from a byte record of fixed size, and encode and save write it
 * back. nameOf answers only when the caller's key agrees with the slot's, so a slot out of step
 * with the scores gives no name rather than a wrong one.
 */
#include "BestNames.h"

#include <cstring>

#include "Vdisplay.h"

namespace {

const char* const kBestNamesKey = "brambletongolf4";
// An entry is the key in two bytes, low byte first, then a name field of fixed length padded with
// zeros. Key 300 is stored as 44 and 1, and read back as 44 + 256 * 1.
const int kEntrySize = 2 + Match::kNameLength;

int byteAt(const Array<signed char>& bytes, int at) { return bytes.a[at] & 255; }

}  // namespace

void BestNames::clear() {
    for (int i = 0; i < ExtraPrefs::kBestRounds; i++) {
        m_keys[i] = ExtraPrefs::kUnknown;
        m_names[i].clear();
    }
}

void BestNames::encode(Array<signed char>& bytes) const {
    if (bytes.length != kSize) return;
    memset(bytes.a, 0, kSize);
    bytes.a[0] = kVersion;
    for (int i = 0; i < ExtraPrefs::kBestRounds; i++) {
        int at = 1 + i * kEntrySize;
        bytes.a[at] = static_cast<signed char>(m_keys[i] & 255);
        bytes.a[at + 1] = static_cast<signed char>((m_keys[i] >> 8) & 255);
        for (size_t c = 0; c < m_names[i].size() && c < Match::kNameLength; c++) bytes.a[at + 2 + c] = m_names[i][c];
    }
}

// Each entry apart: one that is not a name is none, the others stay.
bool BestNames::decode(Array<signed char>& bytes) {
    clear();
    if (bytes.length != kSize || bytes.a[0] != kVersion) return false;
    for (int i = 0; i < ExtraPrefs::kBestRounds; i++) {
        int at = 1 + i * kEntrySize;
        std::string name;
        bool sound = true, ended = false;
        for (int c = 0; c < Match::kNameLength; c++) {
            int ch = byteAt(bytes, at + 2 + c);
            // A zero byte ends the name; any other byte after it, or one outside 32 to 126, spoils
            // the entry.
            if (ch == 0) {
                ended = true;
            } else if (ended || ch < 32 || ch > 126) {
                sound = false;
            } else {
                name += static_cast<char>(ch);
            }
        }
        if (!sound) continue;
        m_keys[i] = byteAt(bytes, at) + 256 * byteAt(bytes, at + 1);
        m_names[i] = name;
    }
    return true;
}

bool BestNames::load(Vdisplay& display) {
    Array<signed char> bytes(kSize);
    clear();
    return display.prefsRead(String::intern(kBestNamesKey), bytes) && decode(bytes);
}

bool BestNames::save(Vdisplay& display) const {
    Array<signed char> bytes(kSize);
    encode(bytes);
    return display.prefsWrite(String::intern(kBestNamesKey), bytes);
}

std::string BestNames::nameOf(int i, int key) const {
    if (i < 0 || i >= ExtraPrefs::kBestRounds || m_keys[i] != key) return "";
    return m_names[i];
}

void BestNames::insert(int at, int key, const std::string& name) {
    if (at < 0 || at >= ExtraPrefs::kBestRounds) return;
    // Works from the end down so that each entry is copied before it is overwritten; the last one
    // drops out.
    for (int j = ExtraPrefs::kBestRounds - 1; j > at; j--) {
        m_keys[j] = m_keys[j - 1];
        m_names[j] = m_names[j - 1];
    }
    m_keys[at] = key;
    m_names[at] = name.substr(0, Match::kNameLength);
}
