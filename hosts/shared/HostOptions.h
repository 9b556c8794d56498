// The command line of the game, shared by the desktop and the headless host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GolferSkill.h"

struct StartSettings;

struct HostOptions {
    bool m_headless = false;
    bool m_help = false;
    bool m_version = false;
    bool m_checkData = false;  // verify every data file's fingerprint, print the result and stop
    int m_width = 480;  // the game's screen, in game pixels
    int m_height = 320;
    // Window pixels per game pixel: kAutoScale the largest that fits the
    // display, kStoredScale (not given) the one chosen in Settings.
    static constexpr int kAutoScale = 0;
    static constexpr int kStoredScale = -1;
    int m_scale = kStoredScale;
    std::string m_script;
    bool m_fullscreen = false;  // desktop: start full screen
    std::string m_shots;  // empty: the pictures folder (headless: the current folder)
    std::string m_data;   // empty: the build's data folder or "data" beside the program
    std::string m_prefs;  // empty: the user's data folder for the game
    int m_course = 0;     // 1..3: start that course at once; 0: the title screen
    int m_hole = 0;       // 1..18 with m_course; 0: the first hole
    bool m_autoplay = false;  // headless: the computer golfer plays instead of a script
    int m_holes = 18;         // with m_autoplay: holes to play
    bool m_demo = false;      // desktop: the game plays itself until a key or click
    // With m_autoplay or m_demo: the computer golfer's strength, and the seed of its errors.
    GolferSkill m_skill = GolferSkill::Amateur;
    uint32_t m_seed = kGolferSeed;
    // A match of this many players (1: none); with m_autoplay each plays
    // at the strength of m_skills (one for all, or one each).
    static constexpr int kMostPlayers = 4;
    int m_players = 1;
    std::vector<GolferSkill> m_skills;
    int m_rules = -1;         // 0 Classic, 1 Championship; -1: as chosen in New Game

    // False with error set when an option is unknown or its value is bad.
    bool parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
    // The course, hole, rules and players of settings as the options give them.
    void startPlay(StartSettings& settings) const;
};
