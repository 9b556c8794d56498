// The second preferences record, beside the 40-byte record of the round
// (which stays as it is): the player's settings, and room for what comes
// later. Stored under its own key, a file per key, saved the same safe way.
//
// Layout, 64 bytes:
//   0      version, 1
//   1      sound effects volume, 0 to 10
//   2      music volume, 0 to 10
//   3      flags: bit 0 full screen
//   4      window scale, 0 (auto: the largest that fits) to 4
//   5..12  the keyboard key of each KeyAction, as the key code the key
//          gives by itself (GameCodes.h)
//   13     the rules of play (ShotRules::RuleSet): 0 Classic, 1 Championship
//   14..17 reserved, zero: later fields take them and raise the version
//   18..35 the strokes of each hole of the round in progress, 0 unknown
//   36..63 the seven best rounds' dates, 4 bytes each: the round's key
//          (strokes * 3 + course, which must match the best round of the
//          40-byte record at the same place) and its day (days since
//          2000-01-01), 16-bit values low byte first
// A record of version 1 from before these fields holds zeros there, which
// read as unknown strokes and dates: no new version is needed for them.
// A record of another size or an unknown version is ignored (defaults); a
// field out of its bounds takes its default.
#pragma once

#include <cstdint>

#include "Host.h"
#include "ShotRules.h"
#include "runtime.h"

class Vdisplay;

// The actions whose keyboard key the player may change.
namespace KeyAction {
enum Code : int { AimLeft, AimRight, CameraUp, CameraDown, Swing, Clubs, Map, Back, Count };
}

class ExtraPrefs {
public:
    static constexpr int kSize = 64;
    static constexpr int kHoles = 18;
    static constexpr int kBestRounds = 7;
    static constexpr int kUnknown = 0;  // strokes of a hole, a day
    static constexpr int kVersion = 1;
    static constexpr int kMaxScale = 4;
    static constexpr int kAutoScale = 0;

    ExtraPrefs();

    // Reads the stored record; false (and the defaults) when there is none
    // or it is damaged.
    bool load(Vdisplay& display);
    // Stores the record; false when it could not be written.
    bool save(Vdisplay& display) const;

    // The record's bytes, and back; bytes of another length or version
    // give the defaults (false).
    void encode(Array<signed char>& bytes) const;
    bool decode(Array<signed char>& bytes);
    void setDefaults();
    void setDefaultKeys();

    // The key an action has by default, and whether a code is one a key of
    // the keyboard gives by itself (and so may be chosen for an action).
    static char defaultKey(int action);
    static bool isKeyboardKey(char code);
    // The name of an action, and of a key code, as the Settings screen shows them.
    static const char* actionName(int action);
    static const char* keyName(char code);

    int m_effectsVolume;
    int m_musicVolume;
    bool m_fullscreen;
    int m_scale;  // 0: auto
    char m_keys[KeyAction::Count];
    ShotRules::RuleSet m_rules;
    // The round in progress, hole by hole (kUnknown where not known).
    int m_holeStrokes[kHoles];
    // What each best round's date belongs to, and the date.
    int m_bestKeys[kBestRounds];
    int m_bestDays[kBestRounds];
};
