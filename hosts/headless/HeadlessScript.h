// The input script of a headless run: one event a line,
//   at MS COMMAND ARGUMENTS
// MS being virtual milliseconds since the start, never going back. Blank
// lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct ScriptEvent {
    enum Kind { Tap, Down, Move, Up, Key, Press, Release, Pinch, Shot, Resize, End };
    int64_t m_at = 0;
    Kind m_kind = End;
    int m_x = 0;       // touch position, or the new screen size
    int m_y = 0;
    char m_key = 0;    // key code; '+' or '-' for a pinch
    std::string m_file;  // screenshot name
};

class HeadlessScript {
public:
    // False with m_error "FILE:LINE: reason" when a line is malformed.
    bool load(const std::string& path);
    bool parse(std::istream& in, const std::string& file);

    std::vector<ScriptEvent> m_events;
    std::string m_error;

private:
    std::string parseLine(const std::vector<std::string>& words, ScriptEvent& e) const;
};
