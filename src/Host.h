// What the game thread needs from a host, and nothing more: a view that
// presents frames and tells the screen's size, a sound output, the clock
// that paces the game and the settings it starts with. Every host (hosts/)
// provides these; the engine and the game know no host. SilentSound.h is
// the sound output of a host that plays none.
#pragma once

#include <cstdint>
#include <string>

class Viewport;

// Key codes are 0 to kKeyCodes - 1 (GameCodes.h names them).
constexpr int kKeyCodes = 128;

// The host's side of presenting frames: shows the recorded rectangles (or
// one rectangle) of the frame buffer and returns once they were copied or
// about a second has passed.
class Vpresenter {
public:
    virtual ~Vpresenter() {}
    virtual void redrawAll() = 0;
    virtual void redraw(int x0, int y0, int x1, int y1) = 0;
};

// The host's view as the game thread sees it: it presents frames and tells
// the size of the screen in game pixels.
class GameView : public Vpresenter {
public:
    virtual int boundsWidth() = 0;
    virtual int boundsHeight() = 0;
    // From now on the view presents vp's frames and feeds it touches and keys.
    virtual void setViewport(Viewport* vp) = 0;
    // Full screen on or off, and window pixels per game pixel (0: the
    // largest that fits the display); a host without a window has neither.
    // Returns at once: the window changes a little later.
    virtual void setWindow(bool fullscreen, int scale) = 0;
    // From now on the keyboard key that gives code by itself gives
    // codes[code] instead (codes holds kKeyCodes, one per code); the game
    // controller keeps its own keys.
    virtual void setKeyMap(const char* codes) = 0;
};

// Plays the game's short sounds; the host hands one over (none: sounds off).
class SoundPlayer {
public:
    virtual ~SoundPlayer() {}
    // Loads the sound file at path; a handle >= 0, or -1 when it cannot be loaded.
    virtual int load(const std::string& path, const char* name) = 0;
    // Starts a loaded sound without waiting for it.
    virtual void play(int sound) = 0;
    // The loudness of the sounds and of the music from now on, each 0
    // (silent) to kMaxVolume (full); sounds playing take it at once.
    virtual void setVolume(int effects, int music) = 0;
    static constexpr int kMaxVolume = 10;
    // The name of the sound that is the music (the others are effects).
    static constexpr const char* kMusic = "music";
};

// The clock and the sleep that pace the game. The desktop uses the system's
// monotonic clock; the headless host installs a virtual one whose sleep only
// advances the time.
class Vclock {
public:
    virtual ~Vclock() {}
    virtual int64_t nowMs();
    virtual void sleepMs(int ms);

    // The clock in use (the system clock unless a host replaced it).
    static Vclock* m_current;
    static int64_t now() { return m_current->nowMs(); }
    static void sleep(int ms) { m_current->sleepMs(ms); }
};

// What the host hands the game thread to start with.
struct StartSettings {
    std::string m_data;   // the folder of the data files
    std::string m_prefs;  // the folder of the preferences record, a file per key
    SoundPlayer* m_sounds = nullptr;  // the host's sound output; none: sounds off
    // Course (0..2) and hole (0..17) to start at once; a course of -1 starts
    // with the title screen.
    int m_course = -1;
    int m_hole = 0;
    // The rules to play by (ShotRules::RuleSet); -1: the ones chosen in New Game.
    int m_rules = -1;
    // With m_course: a match of this many players (1: none), each played as
    // its Match::Control says (0 a person).
    int m_players = 1;
    int m_controls[4] = {};
};
