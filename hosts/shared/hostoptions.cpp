/*
 * Reads the command line into HostOptions and carries the play choices over into StartSettings.
 * parse() first goes through the arguments one by one, with small helpers that accept a value only
 * if the whole text is valid, and then checks which options go together. It stops at the first
 * problem with a message in error, and the fields read up to then keep their new values.
 * startPlay() relies on those checks, so it belongs after a parse() that returned true.
 */
#include "HostOptions.h"

#include "Host.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace {

const int kMaxSide = 8192;
const int kMaxScale = 16;

// True only when the whole text is a number from 1 to max. from_chars() takes no leading space or
// plus sign, and p == end refuses a rest, so "12x" fails. A number above max is already stored in
// value when this returns false, so value means nothing after a failure.
bool positive(const char* text, int max, int& value) {
    const char* end = text + strlen(text);
    auto [p, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && p == end && value > 0 && value <= max;
}

// "WxH", each side from 1 to kMaxSide.
bool size(const char* text, int& w, int& h) {
    // Splits at the first x: "480x320" gives 480 and 320. In "480x320x2" the second part is
    // "320x2", which positive() refuses, as it does the empty width of "x320".
    const char* x = strchr(text, 'x');
    if (!x) return false;
    std::string width(text, x);
    return positive(width.c_str(), kMaxSide, w) && positive(x + 1, kMaxSide, h);
}

// "expert", "amateur" or "novice".
bool skill(const std::string& text, GolferSkill& value) {
    const std::pair<const char*, GolferSkill> names[] = {
        {"expert", GolferSkill::Expert}, {"amateur", GolferSkill::Amateur}, {"novice", GolferSkill::Novice}};
    for (const auto& [name, s] : names) {
        if (text == name) {
            value = s;
            return true;
        }
    }
    return false;
}

// Strengths apart by commas, one at least: "expert,amateur".
bool skills(const std::string& text, std::vector<GolferSkill>& values) {
    values.clear();
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(',', from);
        GolferSkill s;
        // Without a comma the piece is the rest of the text. An empty piece names no strength, so
        // "" and "expert," both fail; success therefore means at least one entry in values.
        if (!skill(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), s)) return false;
        values.push_back(s);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

// A whole number from 0 to 4294967295.
bool seed(const char* text, uint32_t& value) {
    // Unlike positive() this lets 0 through. For an unsigned type from_chars() takes no minus
    // sign, and a number past 32 bits is an error instead of wrapping round.
    const char* end = text + strlen(text);
    auto [p, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && p == end;
}

}  // namespace

// The defaults and limits in this text are written by hand, so a change to a member's default or
// to a limit in parse() has to be made here too.
const char* HostOptions::usage() {
    return "Usage: golf [options]\n"
           "  --size WxH      screen size in game pixels (default 480x320)\n"
           "  --scale N       window pixels per game pixel, 1 to 16, or auto (default: as in Settings, auto)\n"
           "  --fullscreen    start full screen (F11 switches)\n"
           "  --data DIR      folder of the game's data files\n"
           "  --prefs DIR     folder where the saved round and settings are kept\n"
           "  --course N      start course N (1 to 3) at once, without the menus\n"
           "  --hole H        with --course: start on hole H (1 to 18; default 1)\n"
           "  --headless      run without a window, driven by a script\n"
           "  --script FILE   the input script of a headless run\n"
           "  --shots DIR     folder for screenshots (default: the pictures folder; headless: the current folder)\n"
           "  --autoplay      with --headless: the computer golfer plays instead of a script\n"
           "  --players N     with --course or --autoplay: a match of N players (1 to 4) from the first hole;\n"
           "                  with --autoplay the computer plays them all\n"
           "  --holes N       with --autoplay: play N holes (default 18) and print the cards\n"
           "  --demo          the game plays itself until a key or a click\n"
           "  --skill S       with --autoplay or --demo: the computer golfer is an expert, amateur or novice\n"
           "                  (default amateur); with --players one for all, or one each: expert,novice\n"
           "  --seed N        with --autoplay or --demo: the seed of the golfer's errors (0 to 4294967295)\n"
           "  --rules R       play by the classic or the championship rules (default: as in New Game)\n"
           "  --check-data    check every data file against the data folder's list and stop\n"
           "  --help          show this help\n"
           "  --version       show the version\n"
           "Keys: 5, Enter or Space swing and select; 4 and 6 or the arrows aim; 2 and 8 move the\n"
           "camera; 1 clubs; 7 the map; 9 or Escape back; 0 or Backspace hide the buttons;\n"
           "F11 full screen; F12 screenshot. Mouse: click and drag as a finger, wheel zooms.\n"
           "Controller: d-pad or stick as the arrows, A swing, B back, X map, Y hide, shoulders 1 and 3.\n";
}

bool HostOptions::parse(int argc, const char* const* argv, std::string& error) {
    // Kept apart because m_skill and m_seed have defaults, so their values cannot show whether the
    // option was given.
    bool golferGiven = false;
    for (int i = 1; i < argc; i++) {
        std::string option = argv[i];
        bool takesValue = option == "--size" || option == "--scale" || option == "--script" || option == "--shots" ||
                          option == "--data" || option == "--prefs" || option == "--course" || option == "--hole" ||
                          option == "--holes" || option == "--skill" || option == "--seed" || option == "--rules" ||
                          option == "--players";
        // One check here lets every argv[++i] below read an argument that exists, so a new option
        // with a value must join the list above. The next argument is taken as the value even if
        // it looks like an option.
        if (takesValue && i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        golferGiven = golferGiven || option == "--skill" || option == "--seed";
        if (option == "--headless") {
            m_headless = true;
        } else if (option == "--autoplay") {
            m_autoplay = true;
        } else if (option == "--demo") {
            m_demo = true;
        } else if (option == "--fullscreen") {
            m_fullscreen = true;
        } else if (option == "--holes") {
            // The limit comes to 5400, which the message repeats as text.
            if (!positive(argv[++i], 54 * 100, m_holes)) {
                error = "--holes needs a whole number from 1 to 5400";
                return false;
            }
        } else if (option == "--skill") {
            if (!skills(argv[++i], m_skills)) {
                error = "--skill needs expert, amateur or novice";
                return false;
            }
            // The first strength also serves as the single one; skills() never succeeds with an
            // empty list.
            m_skill = m_skills[0];
        } else if (option == "--players") {
            if (!positive(argv[++i], kMostPlayers, m_players)) {
                error = "--players needs a whole number from 1 to 4";
                return false;
            }
        } else if (option == "--seed") {
            if (!seed(argv[++i], m_seed)) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return false;
            }
        } else if (option == "--help") {
            m_help = true;
        } else if (option == "--version") {
            m_version = true;
        } else if (option == "--check-data") {
            m_checkData = true;
        } else if (option == "--size") {
            if (!size(argv[++i], m_width, m_height)) {
                error = "--size needs WxH, for example 480x320";
                return false;
            }
        } else if (option == "--scale") {
            std::string value = argv[++i];
            if (value == "auto") {
                m_scale = kAutoScale;
            } else if (!positive(value.c_str(), kMaxScale, m_scale)) {
                error = "--scale needs a whole number from 1 to 16, or auto";
                return false;
            }
        } else if (option == "--script") {
            m_script = argv[++i];
        } else if (option == "--shots") {
            m_shots = argv[++i];
        } else if (option == "--data") {
            m_data = argv[++i];
        } else if (option == "--prefs") {
            m_prefs = argv[++i];
        } else if (option == "--course") {
            if (!positive(argv[++i], 3, m_course)) {
                error = "--course needs 1, 2 or 3";
                return false;
            }
        } else if (option == "--rules") {
            std::string value = argv[++i];
            // An unknown word becomes -2, and the test below turns any negative result into the
            // error.
            m_rules = value == "classic" ? 0 : value == "championship" ? 1 : -2;
            if (m_rules < 0) {
                error = "--rules needs classic or championship";
                return false;
            }
        } else if (option == "--hole") {
            if (!positive(argv[++i], 18, m_hole)) {
                error = "--hole needs a whole number from 1 to 18";
                return false;
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    // The combinations are checked only after all arguments are read, so their order does not
    // matter: "--hole 3 --course 1" is as good as the reverse. A 0 stands for not given, since
    // positive() never accepts it.
    if (m_hole != 0 && m_course == 0) {
        error = "--hole goes with --course";
        return false;
    }
    if (m_autoplay && (!m_headless || !m_script.empty())) {
        error = "--autoplay goes with --headless and without --script";
        return false;
    }
    // "--course 2 --players 3" passes, but adding "--hole 1" is refused, because any given hole
    // makes m_hole differ from 0.
    if (m_players > 1 && (m_hole != 0 || m_demo || (m_course == 0 && !m_autoplay))) {
        error = "--players goes with --course (from its first hole) or --autoplay";
        return false;
    }
    // "--skill expert,novice" needs "--players 2"; without it m_players is 1, and 2 strengths for
    // 1 player is an error. This also keeps the index into m_skills in startPlay() within range.
    if (m_skills.size() > 1 && static_cast<int>(m_skills.size()) != m_players) {
        error = "--skill gives one strength, or one for each of the --players";
        return false;
    }
    if (golferGiven && !m_autoplay && !m_demo) {
        error = "--skill and --seed go with --autoplay or --demo";
        return false;
    }
    // Help, version and the data check are excused, as they need no script.
    if (m_headless && m_script.empty() && !m_autoplay && !m_help && !m_version && !m_checkData) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

void HostOptions::startPlay(StartSettings& settings) const {
    settings.m_rules = m_rules;
    if (m_course > 0) {
        // The options count from 1 and the settings from 0: "--course 2 --hole 5" becomes course
        // 1, hole 4. Without --course both fields stay as the caller set them.
        settings.m_course = m_course - 1;
        settings.m_hole = m_hole > 0 ? m_hole - 1 : 0;
    }
    // A match: people at the screen, or under --autoplay the computer at
    // each player's strength, from the first course unless one is given.
    settings.m_players = m_players;
    if (m_players > 1 && settings.m_course < 0) settings.m_course = 0;
    // Without autoplay the loop does not run at all and m_controls is left alone.
    for (int i = 0; i < m_players && m_autoplay; i++) {
        GolferSkill skill = m_skills.size() > 1 ? m_skills[i] : m_skill;
        // Expert, Amateur and Novice become 1, 2 and 3, so the order of the enum matters here.
        settings.m_controls[i] = 1 + static_cast<int>(skill);
    }
}
