/*
 * Turns the text of a course description into a Map, or throws a DescriptionError naming file and
 * line at the first problem. readDescription loads the file; parseDescription cuts it into lines
 * and words and hands each line that has words to one Parser, whose take picks a handler by the
 * first word. The handlers fill the parser's Map, and finish checks what no single line can show
 * before returning it. Order matters in part: 'holes' comes before 'hole', and tee, fairway, green
 * and the like go to the latest 'hole'.
 */
#include "description.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "course_table.h"

namespace course {

namespace {

constexpr double CUP_CLEAR = 2;  // yards round the cup a green's break must leave alone

// One line of the description split into words; '|' separates path points.
struct Line {
    const std::string& file;
    int number;
    std::vector<std::string> words;

    [[noreturn]] void fail(const std::string& reason) const {
        throw DescriptionError(file + ":" + std::to_string(number) + ": " + reason);
    }

    double number_at(size_t i) const {
        const std::string& w = words[i];
        char* end = nullptr;
        double v = std::strtod(w.c_str(), &end);
        // strtod stops at the first character it cannot use, so the whole word must be consumed:
        // 12.5 is accepted, 12x is refused.
        if (w.empty() || *end != '\0') fail("expected a number, found '" + w + "'");
        return v;
    }

    // The numbers after the keyword; their count must lie in [least, most].
    std::vector<double> numbers(size_t least, size_t most, const char* usage) const {
        size_t n = words.size() - 1;
        if (n < least || n > most) fail(std::string("'") + words[0] + "' takes " + usage);
        std::vector<double> v;
        for (size_t i = 1; i <= n; i++) v.push_back(number_at(i));
        return v;
    }

    Point point(double x, double z) const {
        if (x < 0 || x > MAP_SIZE || z < 0 || z > MAP_SIZE) {
            std::ostringstream s;
            s << "point (" << x << ", " << z << ") lies off the 512 x 512 map";
            fail(s.str());
        }
        return {x, z};
    }

    double positive(double v, const char* what) const {
        // Written as !(v > 0) rather than v <= 0 so that NaN, which strtod can read, is refused as
        // well.
        if (!(v > 0)) fail(std::string(what) + " must be greater than 0");
        return v;
    }

    // "x z width | x z width | ...": at least two points.
    std::vector<PathPoint> path() const {
        std::vector<PathPoint> points;
        std::vector<double> group;
        auto close = [&] {
            if (group.size() != 3) fail(std::string("'") + words[0] + "' takes points 'x z width' separated by '|'");
            // The third value is a full width in the text but stored as half of it: '100 200 30 |
            // 150 260 24' gives half widths of 15 and 12.
            points.push_back({point(group[0], group[1]), positive(group[2], "a width") / 2});
            group.clear();
        };
        for (size_t i = 1; i < words.size(); i++) {
            if (words[i] == "|") close();
            else group.push_back(number_at(i));
        }
        // The last point has no bar after it, so it is closed here. A bar at the end of the line
        // leaves an empty group and fails.
        close();
        if (points.size() < 2) fail(std::string("'") + words[0] + "' needs at least two points");
        return points;
    }

    Blob blob(const std::vector<double>& v) const {
        Blob b;
        b.centre = point(v[0], v[1]);
        b.rx = positive(v[2], "a radius");
        b.rz = positive(v[3], "a radius");
        // Values after the fifth are ignored, which lets pond pass its depth along in the same
        // list.
        b.angle = v.size() > 4 ? v[4] : 0;
        return b;
    }
};

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == '#') break;
        // Commas count as blanks, and so does the carriage return that Windows line endings leave
        // in a file read as binary.
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') flush();
        else if (c == '|') {
            flush();
            // The bar is a word of its own even without blanks round it, so '5|30' becomes three
            // words.
            words.push_back("|");
        } else word += c;
    }
    flush();
    return words;
}

class Parser {
public:
    explicit Parser(const std::string& file) { m_map.file = file; }

    // The line must have at least one word. Hills, patches, water, breaks and bunkers pile up from
    // line to line, while a repeated setting such as seed or fairway replaces the earlier one.
    void take(const Line& l) {
        const std::string& k = l.words[0];
        if (k == "course") course(l);
        else if (k == "holes") holes(l);
        else if (k == "seed") m_map.seed = unsigned(l.numbers(1, 1, "a number")[0]);
        else if (k == "land") land(l);
        else if (k == "wobble") m_map.wobble = l.numbers(1, 1, "a factor")[0];
        else if (k == "step") m_map.heightStep = l.positive(l.numbers(1, 1, "a height in yards")[0], "the step");
        else if (k == "greenstep") m_map.greenStep = l.positive(l.numbers(1, 1, "a height in yards")[0], "the green step");
        else if (k == "hill") hill(l);
        else if (k == "ridge") ridge(l);
        else if (k == "patch") m_map.patches.push_back(l.blob(l.numbers(4, 5, "x z rx rz [angle]")));
        else if (k == "pond") pond(l);
        else if (k == "cover") cover(l);
        else if (k == "creek") creek(l);
        else if (k == "sea") sea(l);
        else if (k == "hole") hole(l);
        else if (k == "tee") tee(l);
        else if (k == "fairway") currentHole(l).fairway = l.path();
        else if (k == "rough") currentHole(l).rough = l.positive(l.numbers(1, 1, "a width")[0], "the rough's width");
        else if (k == "green") green(l);
        else if (k == "tilt") tilt(l);
        else if (k == "break") greenBreak(l);
        else if (k == "bunker") currentHole(l).bunkers.push_back(l.blob(l.numbers(4, 5, "x z rx rz [angle]")));
        else l.fail("unknown word '" + k + "'");
        // Kept for finish, which has no line of its own to name when something is missing from the
        // whole file.
        m_lastLine = l.number;
    }

    Map finish() {
        auto fail = [&](const std::string& reason) {
            throw DescriptionError(m_map.file + ":" + std::to_string(m_lastLine) + ": " + reason);
        };
        // A negative course and a first hole of 0 mean never set; the handlers store only 0 to 2
        // and 1 to 16.
        if (m_map.course < 0) fail("no 'course' line");
        if (m_map.firstHole == 0) fail("no 'holes' line");
        if (!m_map.hasGround)
            fail("no 'land' line: the ground between the holes would be left unassigned");
        for (int n = m_map.firstHole; n < m_map.firstHole + 3; n++) {
            const Hole* h = findHole(n);
            if (!h) fail("hole " + std::to_string(n) + " is not described");
            auto holeFail = [&](const std::string& reason) {
                throw DescriptionError(m_map.file + ":" + std::to_string(h->line) + ": " + reason);
            };
            if (h->fairway.empty()) holeFail("hole " + std::to_string(n) + " has no fairway");
            // A radius of 0 means no green line was given, since green accepts only positive
            // radii. The error names the 'hole' line rather than the end of the file.
            if (h->green.rx == 0) holeFail("hole " + std::to_string(n) + " has no green");
        }
        return m_map;
    }

private:
    void course(const Line& l) {
        double c = l.numbers(1, 1, "0, 1 or 2")[0];
        // Compared before the conversion, so that 1.5 is refused and not cut down to 1.
        if (c != 0 && c != 1 && c != 2) l.fail("the course is 0, 1 or 2");
        m_map.course = int(c);
    }

    void holes(const Line& l) {
        if (l.words.size() != 2) l.fail("'holes' takes a group such as 1-3");
        const std::string& g = l.words[1];
        for (int first = 1; first <= 16; first += 3) {
            if (g == std::to_string(first) + "-" + std::to_string(first + 2)) {
                m_map.firstHole = first;
                return;
            }
        }
        l.fail("'" + g + "' is not a group of holes (1-3, 4-6, ..., 16-18)");
    }

    void land(const Line& l) {
        std::vector<double> v = l.numbers(1, 3, "base [rolling size]");
        m_map.base = v[0];
        if (v.size() > 1) m_map.rolling = v[1];
        if (v.size() > 2) m_map.rollingSize = l.positive(v[2], "the size");
        m_map.hasGround = true;
    }

    void hill(const Line& l) {
        std::vector<double> v = l.numbers(4, 4, "x z radius height");
        Hill h;
        // A hill is a ridge whose two ends coincide, so both can share one list.
        h.a = h.b = l.point(v[0], v[1]);
        h.radius = l.positive(v[2], "the radius");
        h.height = v[3];
        m_map.hills.push_back(h);
    }

    void ridge(const Line& l) {
        std::vector<double> v = l.numbers(6, 6, "x1 z1 x2 z2 radius height");
        Hill h;
        h.a = l.point(v[0], v[1]);
        h.b = l.point(v[2], v[3]);
        h.radius = l.positive(v[4], "the radius");
        h.height = v[5];
        m_map.hills.push_back(h);
    }

    void cover(const Line& l) {
        std::vector<double> v = l.numbers(2, 3, "share size [height]");
        if (v[0] < 0 || v[0] > 1) l.fail("the share is 0 to 1");
        m_map.cover = v[0];
        m_map.coverSize = l.positive(v[1], "the size");
        if (v.size() > 2) m_map.coverAbove = v[2];
    }

    void pond(const Line& l) {
        std::vector<double> v = l.numbers(4, 6, "x z rx rz [angle [depth]]");
        Pond p;
        p.shape = l.blob(v);
        // The depth is the sixth value, so the angle has to be written to reach it: 'pond 100 120
        // 20 12 0 4' has angle 0 and depth 4.
        if (v.size() > 5) p.depth = l.positive(v[5], "the depth");
        m_map.water.push_back(p);
    }

    void creek(const Line& l) {
        Pond p;
        p.path = l.path();
        m_map.water.push_back(p);
    }

    void sea(const Line& l) {
        Pond p;
        // Ponds, creeks and the sea share one list; each fills a different member of Pond: shape,
        // path or sea.
        p.sea = l.positive(l.numbers(1, 1, "the width of the water along the map's edges")[0], "the width");
        m_map.water.push_back(p);
    }

    void hole(const Line& l) {
        if (m_map.firstHole == 0) l.fail("'holes' must come before the first hole");
        double n = l.numbers(1, 1, "the hole's number")[0];
        // The last test refuses fractions such as 5.5, after the range tests have shut out numbers
        // too large for an int.
        if (n < m_map.firstHole || n > m_map.firstHole + 2 || n != int(n))
            l.fail("hole " + l.words[1] + " is not on this map (holes " + std::to_string(m_map.firstHole) + "-" +
                   std::to_string(m_map.firstHole + 2) + ")");
        if (findHole(int(n))) l.fail("hole " + l.words[1] + " is described twice");
        Hole h;
        h.number = int(n);
        h.line = l.number;
        m_map.holes.push_back(h);
    }

    void tee(const Line& l) {
        std::vector<double> v = l.numbers(2, 2, "length width");
        Hole& h = currentHole(l);
        h.teeLength = l.positive(v[0], "the length");
        h.teeWidth = l.positive(v[1], "the width");
    }

    void green(const Line& l) {
        std::vector<double> v = l.numbers(2, 6, "rx rz [angle [dx dz [wobble]]]");
        Hole& h = currentHole(l);
        // Four values would be a dx without its dz. Five give the full offset and six add the
        // wobble.
        if (v.size() == 4) l.fail("'green' moves by both dx and dz");
        h.green.rx = l.positive(v[0], "a radius");
        h.green.rz = l.positive(v[1], "a radius");
        h.green.angle = v.size() > 2 ? v[2] : 0;
        if (v.size() > 3) h.green.centre = {v[3], v[4]};  // offset from the cup until the build
        if (v.size() > 5) h.greenWobble = v[5];
    }

    void tilt(const Line& l) {
        std::vector<double> v = l.numbers(2, 2, "east south (yards per 10 yards)");
        Hole& h = currentHole(l);
        h.tiltX = v[0];
        h.tiltZ = v[1];
    }

    // A swell (or dip) under part of the green, its centre placed from the
    // cup; it stays two yards clear of the cup so that a ball left there stays.
    void greenBreak(const Line& l) {
        std::vector<double> v = l.numbers(4, 4, "dx dz radius height (from the cup)");
        Hill b;
        b.a = b.b = {v[0], v[1]};
        b.radius = l.positive(v[2], "a radius");
        b.height = v[3];
        // Measures from the cup to the near rim of the swell: dx 6, dz 8 and radius 8 leave 10 - 8
        // = 2 yards and pass, while radius 9 leaves 1 and fails.
        if (std::hypot(v[0], v[1]) - b.radius < CUP_CLEAR)
            l.fail("a break must stay " + std::to_string(int(CUP_CLEAR)) + " yards clear of the cup");
        currentHole(l).breaks.push_back(b);
    }

    Hole& currentHole(const Line& l) {
        if (m_map.holes.empty()) l.fail("'" + l.words[0] + "' belongs to a hole: put it after a 'hole' line");
        // Use the reference for the current line only: the next 'hole' line adds to the list and
        // may move its elements.
        return m_map.holes.back();
    }

    const Hole* findHole(int n) const {
        for (const Hole& h : m_map.holes)
            if (h.number == n) return &h;
        return nullptr;
    }

    Map m_map;
    // Starts at 1 so that a file without any words still gets a usable line number in its errors.
    int m_lastLine = 1;
};

}  // namespace

Map parseDescription(const std::string& text, const std::string& name) {
    Parser parser(name);
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        number++;
        Line line{name, number, splitWords(raw)};
        if (!line.words.empty()) parser.take(line);
    }
    return parser.finish();
}

Map readDescription(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DescriptionError(path + ":0: cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseDescription(text.str(), path);
}

}  // namespace course
