/*
 * Turns a match into a record of fixed size and back, and keeps it in the display's preferences
 * under one key. save() encodes and writes; load() reads and has decode() check the fields against
 * their ranges and each other before the caller's match is touched. A match that is not on is
 * stored as a record with no players, which load() tells apart from a damaged one.
 */
#include "MatchRecord.h"

#include <cstring>

#include "RecordTrouble.h"
#include "Vdisplay.h"

namespace {

const int kVersionAt = 0;
const int kCountAt = 1;
const int kCourseAt = 2;
const int kHoleAt = 3;
const int kCurrentAt = 4;
// One byte a player, with room for five before the first player's bytes.
const int kOrderAt = 5;
const int kPlayersAt = 10;
// Player i starts at 10 + 72 * i, so player 2 at 154.
const int kPlayerSize = 72;
// Within a player's bytes.
const int kNameAt = 0;
// The name has the 12 bytes before this, so Match::kNameLength must not exceed 12.
const int kFlagsAt = 12;
const int kControlAt = 13;
const int kStrokesAt = 14;
const int kPenaltiesAt = 15;
const int kHoledAt = 16;
const int kBallXAt = 18;
const int kBallZAt = 22;
// Strokes and penalties have one byte a hole; 18 holes fill the space up to kHolePenaltiesAt.
const int kHoleStrokesAt = 26;
const int kHolePenaltiesAt = 44;
const int kFemaleFlag = 1;

// The elements are signed: without the mask a stored 200 would come back as -56.
int byteAt(const Array<signed char>& bytes, int at) { return bytes.a[at] & 255; }

// Lowest byte first, whatever the machine's own order: 44, 1, 0, 0 reads as 1 * 256 + 44 = 300.
int read32(const Array<signed char>& bytes, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | static_cast<uint32_t>(byteAt(bytes, at + i));
    return static_cast<int>(v);
}

void write32(Array<signed char>& bytes, int at, int value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++) bytes.a[at + i] = static_cast<signed char>((v >> (8 * i)) & 255);
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// A name: printable characters, then zeros to the end of its field.
bool readName(const Array<signed char>& bytes, int at, std::string& name) {
    name.clear();
    int i = 0;
    for (; i < Match::kNameLength && byteAt(bytes, at + i) != 0; i++) {
        int c = byteAt(bytes, at + i);
        if (!within(c, 32, 126)) return false;
        name += static_cast<char>(c);
    }
    // A name that fills its field has no closing zero, and this loop then has nothing to check.
    for (; i < Match::kNameLength; i++) {
        if (byteAt(bytes, at + i) != 0) return false;
    }
    return !name.empty();
}

}  // namespace

const char* MatchRecord::key() { return "brambletongolf3"; }

// An array of the wrong length is left as it was.
void MatchRecord::encode(const Match& match, Array<signed char>& bytes) {
    if (bytes.length != kSize) return;
    // Unused bytes must be zero: readName() refuses a name with anything after its first zero.
    memset(bytes.a, 0, kSize);
    bytes.a[kVersionAt] = kVersion;
    // Version set and count zero is the mark of no match, which load() looks for.
    if (!match.isOn()) return;
    bytes.a[kCountAt] = static_cast<signed char>(match.count());
    bytes.a[kCourseAt] = static_cast<signed char>(match.course());
    bytes.a[kHoleAt] = static_cast<signed char>(match.hole());
    bytes.a[kCurrentAt] = static_cast<signed char>(match.current());
    for (int i = 0; i < match.count(); i++) {
        bytes.a[kOrderAt + i] = static_cast<signed char>(match.teeOrder(i));
        const Match::Player& p = match.player(i);
        int at = kPlayersAt + i * kPlayerSize;
        // A longer name is cut to the field.
        for (size_t c = 0; c < p.name.size() && c < Match::kNameLength; c++) bytes.a[at + kNameAt + c] = p.name[c];
        bytes.a[at + kFlagsAt] = p.female ? kFemaleFlag : 0;
        bytes.a[at + kControlAt] = static_cast<signed char>(p.control);
        bytes.a[at + kStrokesAt] = static_cast<signed char>(p.strokes);
        bytes.a[at + kPenaltiesAt] = static_cast<signed char>(p.penalties);
        bytes.a[at + kHoledAt] = p.holed ? 1 : 0;
        write32(bytes, at + kBallXAt, p.ballX);
        write32(bytes, at + kBallZAt, p.ballZ);
        for (int h = 0; h < Match::kHoles; h++) {
            bytes.a[at + kHoleStrokesAt + h] = static_cast<signed char>(p.holeStrokes[h]);
            bytes.a[at + kHolePenaltiesAt + h] = static_cast<signed char>(p.holePenalties[h]);
        }
    }
}

// Clears match first, so that after any failure it is off rather than half read.
bool MatchRecord::decode(Array<signed char>& bytes, Match& match) {
    match.clear();
    if (bytes.length != kSize || bytes.a[kVersionAt] != kVersion) return false;
    int count = byteAt(bytes, kCountAt), course = byteAt(bytes, kCourseAt), hole = byteAt(bytes, kHoleAt);
    int current = byteAt(bytes, kCurrentAt);
    if (!within(count, 2, Match::kMostPlayers) || !within(course, 0, 2) || !within(hole, 0, Match::kHoles - 1) ||
        !within(current, 0, count - 1)) {
        return false;
    }
    int order[Match::kMostPlayers];
    unsigned seen = 0;
    for (int i = 0; i < count; i++) {
        order[i] = byteAt(bytes, kOrderAt + i);
        // With count entries, all in range and none seen twice, the order holds each player once.
        // For 1, 1 the first sets bit 1 and the second is refused.
        if (!within(order[i], 0, count - 1) || (seen & (1u << order[i])) != 0) return false;
        seen |= 1u << order[i];
    }
    Match read;
    read.begin(count, course);
    bool allHoled = true;
    for (int i = 0; i < count; i++) {
        if (!decodePlayer(bytes, kPlayersAt + i * kPlayerSize, hole, read.player(i))) return false;
        allHoled = allHoled && read.player(i).holed;
    }
    // The current player must still have a ball to play, or the hole could not go on.
    if (allHoled || read.player(current).holed) return false;
    // Must follow begin(), which resets the hole, the order and the current player.
    read.restore(count, course, hole, current, order);
    match = read;
    return true;
}

// Fills p before it checks, so on false p may hold bad values and the caller must drop it, as
// decode() does with its own copy.
bool MatchRecord::decodePlayer(Array<signed char>& bytes, int at, int hole, Match::Player& p) {
    int control = byteAt(bytes, at + kControlAt);
    p.female = (byteAt(bytes, at + kFlagsAt) & kFemaleFlag) != 0;
    p.strokes = byteAt(bytes, at + kStrokesAt);
    p.penalties = byteAt(bytes, at + kPenaltiesAt);
    int holed = byteAt(bytes, at + kHoledAt);
    p.ballX = read32(bytes, at + kBallXAt);
    p.ballZ = read32(bytes, at + kBallZAt);
    bool sound = readName(bytes, at + kNameAt, p.name) &&
                 within(control, 0, static_cast<int>(Match::Control::Count) - 1) &&
                 within(p.strokes, 0, kMostStrokes) && within(p.penalties, 0, p.strokes) && within(holed, 0, 1) &&
                 (holed == 0 || p.strokes > 0) && within(p.ballX, 0, kMapEdge) && within(p.ballZ, 0, kMapEdge);
    if (!sound) return false;
    // Converted only now that the number is known to name a Control.
    p.control = static_cast<Match::Control>(control);
    p.holed = holed == 1;
    for (int h = 0; h < Match::kHoles; h++) {
        p.holeStrokes[h] = byteAt(bytes, at + kHoleStrokesAt + h);
        p.holePenalties[h] = byteAt(bytes, at + kHolePenaltiesAt + h);
        bool played = h < hole;
        // Holes before the current one need a score, the rest must be unplayed: with hole 2, only
        // entries 0 and 1 carry strokes. The current hole's count is still in p.strokes.
        if (played ? !within(p.holeStrokes[h], 1, kMostStrokes) : p.holeStrokes[h] != Match::kNotPlayed) return false;
        if (!within(p.holePenalties[h], 0, p.holeStrokes[h])) return false;
    }
    return true;
}

// A whole record that holds no sound match is kept aside, as a damaged one
// of the wrong size is: the next save would replace it.
bool MatchRecord::load(Vdisplay& display, Match& match) {
    Array<signed char> bytes(kSize);
    match.clear();
    if (!display.prefsRead(String::intern(key()), bytes)) return false;
    if (decode(bytes, match)) return true;
    // decode() refuses a record without players too, but that is what save() writes when no match
    // is on, not damage.
    bool none = bytes.a[kVersionAt] == kVersion && bytes.a[kCountAt] == 0;
    if (!none) {
        std::string path = Vdisplay::m_prefsDir + "/" + key();
        RecordTrouble::keepAside(path, path + ": not a match the game can resume");
    }
    return false;
}

// With no match on this writes an empty record, so that an old match is not resumed.
bool MatchRecord::save(Vdisplay& display, const Match& match) {
    Array<signed char> bytes(kSize);
    encode(match, bytes);
    return display.prefsWrite(String::intern(key()), bytes);
}
