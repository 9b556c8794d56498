/*
 * Turns a text script of timed input into the list m_events, one event per line of the form "at MS
 * COMMAND ...". load reads the bytes and passes them to parse, which splits each line into words,
 * has parseLine fill a ScriptEvent and then checks that event against the one before it. The
 * parsing helpers answer with a reason as text, and an empty reason means success. The first
 * reason found stops the reading, empties m_events and goes into m_error with the file and line
 * number.
 */
#include "HeadlessScript.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "GameCodes.h"
#include "RegularFile.h"
#include "runtime.h"

namespace {

const int64_t kMaxTime = 24LL * 3600 * 1000;  // a day of play
const int kMaxCoordinate = 65535;
const int kMaxScreen = 8192;
const int64_t kMaxScriptBytes = int64_t{4} << 20;  // hours of events

struct NamedKey {
    const char* name;
    char code;
};

// The same codes as the keyboard of the desktop host gives.
const NamedKey kNamedKeys[] = {{"left", Key::Left},   {"right", Key::Right},  {"up", Key::Up},
                               {"down", Key::Down},   {"enter", Key::Enter},  {"space", Key::Space},
                               {"escape", Key::Back}, {"backspace", Key::Cancel}};

// Commands that take the same arguments share a table, and the table decides the parser: parseLine
// sends kPointCommands to parsePoint and kKeyCommands to parseKey.
struct Command {
    const char* name;
    ScriptEvent::Kind kind;
};

const Command kPointCommands[] = {{"tap", ScriptEvent::Tap}, {"down", ScriptEvent::Down},
                                  {"move", ScriptEvent::Move}, {"up", ScriptEvent::Up}};
const Command kKeyCommands[] = {{"key", ScriptEvent::Key}, {"press", ScriptEvent::Press},
                                {"release", ScriptEvent::Release}};

// The whole word must be the number: from_chars stops at the first other character, so "12ms"
// fails on p == end, and a number too big for int64_t fails on ec. "-5" does parse and is refused
// by the range test, but value has then been overwritten, so use it only after true.
bool number(const std::string& word, int64_t max, int64_t& value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && p == end && value >= 0 && value <= max;
}

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A single character stands for itself (letters upper-cased, as the keyboard
// gives them), "code N" for any code, or one of the names above.
std::string parseKey(const std::vector<std::string>& words, char& key) {
    // Words 0 to 2 are "at", the time and the command, so the key is the fourth word.
    if (words.size() < 4) return "missing key";
    const std::string& k = words[3];
    if (k == "code") {
        int64_t n = 0;
        // The limit of 127 lets the cast to char keep the value whether char is signed or not.
        if (words.size() != 5 || !number(words[4], 127, n) || n == 0) return "'code' needs a number from 1 to 127";
        key = static_cast<char>(n);
        return "";
    }
    if (words.size() != 4) return "extra text after the key";
    // The character functions need the value of an unsigned char; a negative char from a non-ASCII
    // byte would be undefined behaviour. "a" gives 'A', while "5" stays '5'.
    if (k.size() == 1 && std::isgraph(static_cast<unsigned char>(k[0]))) {
        key = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
        return "";
    }
    for (const NamedKey& n : kNamedKeys) {
        if (k == n.name) {
            key = n.code;
            return "";
        }
    }
    return "unknown key " + quoted(k);
}

// Serves positions and the size of 'resize' alike, with max as the limit for both numbers. e is
// written after both have passed, and the limits in use, 65535 and 8192, make the narrowing to int
// lossless.
std::string parsePoint(const std::vector<std::string>& words, int64_t max, ScriptEvent& e) {
    int64_t x = 0, y = 0;
    if (words.size() != 5) return quoted(words[2]) + " needs two numbers";
    if (!number(words[3], max, x) || !number(words[4], max, y)) {
        return quoted(words[2]) + " needs two numbers from 0 to " + std::to_string(max);
    }
    e.m_x = static_cast<int>(x);
    e.m_y = static_cast<int>(y);
    return "";
}

// The text must be longer than the tail, so a bare ".png" does not count as a file name.
bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

bool HeadlessScript::load(const std::string& path) {
    std::vector<char> bytes;
    std::string error;
    if (!RegularFile::read(path, kMaxScriptBytes, bytes, error)) {
        m_error = error.empty() ? path + ": cannot be read" : error;
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return parse(in, path);
}

bool HeadlessScript::parse(std::istream& in, const std::string& file) {
    m_events.clear();
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and # lines are counted too, so that the number in m_error is the line's
        // place in the file.
        lineNumber++;
        std::vector<std::string> words = split(line);
        if (words.empty() || words[0][0] == '#') continue;
        ScriptEvent e;
        std::string reason = parseLine(words, e);
        // Events must come in order of time. Equal times pass and keep the order of the file; for
        // a line after 'end' that is also too early, the message about the time wins.
        if (reason.empty() && !m_events.empty()) {
            const ScriptEvent& last = m_events.back();
            if (last.m_kind == ScriptEvent::End) reason = "nothing may follow 'end'";
            if (e.m_at < last.m_at) {
                reason = "time " + std::to_string(e.m_at) + " is earlier than the previous " + std::to_string(last.m_at);
            }
        }
        if (!reason.empty()) {
            m_error = file + ":" + std::to_string(lineNumber) + ": " + reason;
            m_events.clear();
            return false;
        }
        m_events.push_back(e);
    }
    return true;
}

// The kind is stored before the arguments are checked, so e may be half filled when a reason comes
// back; parse then drops it. words must not be empty.
std::string HeadlessScript::parseLine(const std::vector<std::string>& words, ScriptEvent& e) const {
    if (words[0] != "at" || words.size() < 3) return "expected 'at MS COMMAND'";
    if (!number(words[1], kMaxTime, e.m_at)) return "time " + quoted(words[1]) + " is not a number of milliseconds";
    const std::string& command = words[2];
    for (const Command& c : kPointCommands) {
        if (command == c.name) {
            e.m_kind = c.kind;
            return parsePoint(words, kMaxCoordinate, e);
        }
    }
    for (const Command& c : kKeyCommands) {
        if (command == c.name) {
            e.m_kind = c.kind;
            return parseKey(words, e.m_key);
        }
    }
    if (command == "pinch") {
        e.m_kind = ScriptEvent::Pinch;
        if (words.size() != 4 || (words[3] != "in" && words[3] != "out")) return "'pinch' needs in or out";
        // Spreading the fingers enlarges the picture, so "out" becomes ZoomIn, as a growing
        // distance does in TouchView::twoFingersMoved.
        e.m_key = words[3] == "out" ? Key::ZoomIn : Key::ZoomOut;
        return "";
    }
    if (command == "shot") {
        e.m_kind = ScriptEvent::Shot;
        if (words.size() != 4 || !endsWith(words[3], ".png") || !InputStream::isPlainName(words[3].c_str())) {
            return "'shot' needs a file name ending in .png, without a folder";
        }
        e.m_file = words[3];
        return "";
    }
    if (command == "resize") {
        e.m_kind = ScriptEvent::Resize;
        std::string reason = parsePoint(words, kMaxScreen, e);
        // parsePoint accepts 0 because it is a valid position, so "resize 0 320" gets this far and
        // is refused here.
        if (reason.empty() && (e.m_x == 0 || e.m_y == 0)) reason = "'resize' needs a size of at least 1 x 1";
        return reason;
    }
    if (command == "end") {
        e.m_kind = ScriptEvent::End;
        return words.size() == 3 ? "" : "extra text after 'end'";
    }
    return "unknown command " + quoted(command);
}
