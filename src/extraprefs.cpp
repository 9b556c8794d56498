/*
 * Holds the player's settings (volumes, window, scale, keys, rules) and the records of holes and
 * best rounds, and turns them into a versioned byte record of fixed size and back. Both load and
 * decode start from the defaults, so a missing or unusable record leaves a complete set of values.
 * Out-of-range fields read from the record fall back one by one, but the key assignments are taken
 * together or not at all.
 */
#include "ExtraPrefs.h"

#include <cstring>

#include "GameCodes.h"
#include "Vdisplay.h"

namespace {

const char* const kExtraPrefsKey = "brambletongolf2";

// Byte offsets of the fields.
const int kVersionAt = 0;
const int kEffectsAt = 1;
const int kMusicAt = 2;
const int kFlagsAt = 3;
const int kScaleAt = 4;
// One byte per action, in the order of kActions: the eight keys take bytes 5 to 12, just ahead of
// the rules.
const int kKeysAt = 5;
const int kRulesAt = 13;
const int kHoleStrokesAt = 18;
// Four bytes per round, the key and then the day, so round 2 has its key at 36 + 8 = 44 and its
// day at 46.
const int kBestDatesAt = 36;
const int kFullscreenFlag = 1;
const int kMostStrokesPerHole = 55;

// The mask undoes the sign of the stored bytes: 200 is held as -56, and -56 & 255 is 200 again.
// Results are 0 to 65535.
int read16(Array<signed char> bytes, int at) { return (bytes.a[at] & 255) + 256 * (bytes.a[at + 1] & 255); }

void write16(Array<signed char> bytes, int at, int value) {
    bytes.a[at] = static_cast<signed char>(value & 255);
    bytes.a[at + 1] = static_cast<signed char>((value >> 8) & 255);
}

struct Action {
    const char* name;
    char key;
};

// The position in this table is the action's number and also its place in the saved record, so
// reordering the rows would give saved keys to other actions.
const Action kActions[KeyAction::Count] = {
    {"Aim left", Key::Left}, {"Aim right", Key::Right}, {"Camera up", Key::Up}, {"Camera down", Key::Down},
    {"Swing", Key::Space},   {"Club menu", Key::Clubs}, {"Map", Key::Map},      {"Back", Key::Back},
};

// A value out of range is replaced, not clamped: a scale above kMaxScale goes back to kAutoScale,
// not to the largest scale.
int bounded(int value, int low, int high, int fallback) { return value >= low && value <= high ? value : fallback; }

}  // namespace

ExtraPrefs::ExtraPrefs() { setDefaults(); }

void ExtraPrefs::setDefaults() {
    m_effectsVolume = SoundPlayer::kMaxVolume;
    m_musicVolume = SoundPlayer::kMaxVolume;
    m_fullscreen = false;
    m_rules = ShotRules::RuleSet::Classic;
    m_scale = kAutoScale;
    setDefaultKeys();
    for (int& strokes : m_holeStrokes) strokes = kUnknown;
    for (int i = 0; i < kBestRounds; i++) m_bestKeys[i] = m_bestDays[i] = kUnknown;
}

void ExtraPrefs::setDefaultKeys() {
    for (int a = 0; a < KeyAction::Count; a++) m_keys[a] = kActions[a].key;
}

char ExtraPrefs::defaultKey(int action) { return action >= 0 && action < KeyAction::Count ? kActions[action].key : Key::None; }

const char* ExtraPrefs::actionName(int action) {
    return action >= 0 && action < KeyAction::Count ? kActions[action].name : "";
}

bool ExtraPrefs::isKeyboardKey(char code) {
    // Relies on the four arrow codes lying together, from Left to Down.
    return (code >= Key::Left && code <= Key::Down) || code == Key::Cancel || code == Key::Back || code == Key::Enter ||
           code == Key::Space || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || code == '*' ||
           code == '#';
}

const char* ExtraPrefs::keyName(char code) {
    // The names are constant strings, so callers may keep the pointer and need not free it.
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    if (code >= '0' && code <= '9') return kDigits[code - '0'];
    if (code >= 'A' && code <= 'Z') return kLetters[code - 'A'];
    switch (code) {
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Cancel: return "Backspace";
        case Key::Back: return "Escape";
        case Key::Enter: return "Enter";
        case Key::Space: return "Space";
        case '*': return "*";
        case '#': return "#";
        default: return "?";
    }
}

void ExtraPrefs::encode(Array<signed char>& bytes) const {
    if (bytes.length != kSize) return;
    // Bytes that no field claims are written as zero, so the record does not depend on what the
    // array held before.
    memset(bytes.a, 0, kSize);
    bytes.a[kVersionAt] = kVersion;
    bytes.a[kEffectsAt] = static_cast<signed char>(m_effectsVolume);
    bytes.a[kMusicAt] = static_cast<signed char>(m_musicVolume);
    bytes.a[kFlagsAt] = m_fullscreen ? kFullscreenFlag : 0;
    bytes.a[kScaleAt] = static_cast<signed char>(m_scale);
    for (int a = 0; a < KeyAction::Count; a++) bytes.a[kKeysAt + a] = m_keys[a];
    bytes.a[kRulesAt] = static_cast<signed char>(m_rules);
    for (int h = 0; h < kHoles; h++) bytes.a[kHoleStrokesAt + h] = static_cast<signed char>(m_holeStrokes[h]);
    for (int i = 0; i < kBestRounds; i++) {
        write16(bytes, kBestDatesAt + 4 * i, m_bestKeys[i]);
        write16(bytes, kBestDatesAt + 4 * i + 2, m_bestDays[i]);
    }
}

// The keys are kept only when each is a keyboard key no other action has.
bool ExtraPrefs::decode(Array<signed char>& bytes) {
    setDefaults();
    // The length is tested first, as it guards every read below. Another version is refused whole,
    // leaving the defaults.
    if (bytes.length != kSize || bytes.a[kVersionAt] != kVersion) return false;
    m_effectsVolume = bounded(bytes.a[kEffectsAt], 0, SoundPlayer::kMaxVolume, SoundPlayer::kMaxVolume);
    m_musicVolume = bounded(bytes.a[kMusicAt], 0, SoundPlayer::kMaxVolume, SoundPlayer::kMaxVolume);
    m_fullscreen = (bytes.a[kFlagsAt] & kFullscreenFlag) != 0;
    m_scale = bounded(bytes.a[kScaleAt], kAutoScale, kMaxScale, kAutoScale);
    m_rules = static_cast<ShotRules::RuleSet>(
        bounded(bytes.a[kRulesAt], 0, static_cast<int>(ShotRules::RuleSet::Count) - 1, 0));
    for (int h = 0; h < kHoles; h++) {
        m_holeStrokes[h] = bounded(bytes.a[kHoleStrokesAt + h], kUnknown, kMostStrokesPerHole, kUnknown);
    }
    for (int i = 0; i < kBestRounds; i++) {
        m_bestKeys[i] = read16(bytes, kBestDatesAt + 4 * i);
        m_bestDays[i] = read16(bytes, kBestDatesAt + 4 * i + 2);
    }
    // Gathered apart so that m_keys still holds the defaults if a later key turns out bad.
    char keys[KeyAction::Count];
    for (int a = 0; a < KeyAction::Count; a++) {
        keys[a] = static_cast<char>(bytes.a[kKeysAt + a]);
        // A bad key costs only the key assignments: the other fields are already in place, so the
        // record still counts as read.
        if (!isKeyboardKey(keys[a])) return true;
        // Comparing with the earlier keys is enough, since each pair is met once, at its later
        // member.
        for (int b = 0; b < a; b++) {
            if (keys[b] == keys[a]) return true;
        }
    }
    memcpy(m_keys, keys, sizeof keys);
    return true;
}

bool ExtraPrefs::load(Vdisplay& display) {
    Array<signed char> bytes(kSize);
    // decode is skipped when the read fails, so the defaults have to be set here as well.
    setDefaults();
    return display.prefsRead(String::intern(kExtraPrefsKey), bytes) && decode(bytes);
}

bool ExtraPrefs::save(Vdisplay& display) const {
    Array<signed char> bytes(kSize);
    encode(bytes);
    return display.prefsWrite(String::intern(kExtraPrefsKey), bytes);
}
