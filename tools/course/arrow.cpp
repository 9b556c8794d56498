/*
 * Turns a text description of one polygon into a filled vector shape and saves it in the game's
 * format. readArrow parses and checks the text line by line, collects the points, and then finds
 * their winding to choose the side that is filled. buildArrow passes the result to the writer and
 * prints a summary. Bad input leaves both functions as a DescriptionError, while a failed save is
 * reported on stderr and returns 1.
 */
#include "arrow.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "description.h"

namespace course {

namespace {

constexpr int TWIPS_PER_PIXEL = 32;

struct Reader {
    std::string file;
    int line = 0;
    [[noreturn]] void fail(const std::string& reason) const {
        throw DescriptionError(file + ":" + std::to_string(line) + ": " + reason);
    }
    double number(const std::string& w) const {
        char* end = nullptr;
        double v = std::strtod(w.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12px" is refused by the end test.
        // An empty word would pass that test and needs its own.
        if (w.empty() || *end != '\0') fail("expected a number, found '" + w + "'");
        return v;
    }
};

}  // namespace

ArrowShape readArrow(const std::string& path) {
    std::ifstream in(path);
    Reader r{path};
    if (!in) r.fail("cannot be read");
    int frame = 0;
    uint32_t argb = 0;
    std::vector<std::pair<double, double>> points;
    std::string raw;
    while (std::getline(in, raw)) {
        r.line++;
        // Without a '#', find returns npos and substr keeps the whole line.
        raw = raw.substr(0, raw.find('#'));
        // Bars and commas count as spaces, so a polygon is simply an even run of numbers taken in
        // pairs.
        for (char& c : raw)
            if (c == '|' || c == ',') c = ' ';
        std::istringstream words(raw);
        std::string key;
        if (!(words >> key)) continue;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        if (key == "frame") {
            if (rest.size() != 1) r.fail("'frame' takes the frame's size in pixels");
            frame = int(r.number(rest[0]));
            if (frame < 1 || frame > 512) r.fail("the frame is 1 to 512 pixels");
        } else if (key == "fill") {
            char* end = nullptr;
            if (rest.size() != 1) r.fail("'fill' takes a colour AARRGGBB");
            argb = uint32_t(std::strtoul(rest[0].c_str(), &end, 16));
            // Eight digits are required, so a colour without its alpha, such as FF0000, is
            // refused.
            if (*end != '\0' || rest[0].size() != 8) r.fail("'fill' takes a colour AARRGGBB, found '" + rest[0] + "'");
            if (argb == 0) r.fail("a fill of 0 would not show");
        } else if (key == "polygon") {
            // The points are checked against the frame as they are read, so its size must already
            // be known.
            if (frame == 0) r.fail("'frame' must come before the polygon");
            if (rest.size() < 6 || rest.size() % 2) r.fail("'polygon' takes at least three points 'x y'");
            for (size_t k = 0; k < rest.size(); k += 2) {
                // In a frame of 24 the circle has radius 12 about (12, 12): the point (12, 0) just
                // passes, while the corner (0, 0), about 17 away, fails.
                double x = r.number(rest[k]), y = r.number(rest[k + 1]);
                // The game turns the frame about its centre: the outline
                // must stay in the circle that fits the frame.
                if (std::hypot(x - frame / 2.0, y - frame / 2.0) > frame / 2.0)
                    r.fail("point (" + rest[k] + ", " + rest[k + 1] + ") leaves the frame when the arrow turns");
                points.push_back({x, y});
            }
        } else {
            r.fail("unknown word '" + key + "'");
        }
    }
    if (points.empty()) r.fail("no 'polygon' line");
    if (argb == 0) r.fail("no 'fill' line");

    ArrowShape out;
    out.frame = frame;
    int fill = out.shape.addFill(argb);
    double area2 = 0;  // positive: clockwise on the screen (y downwards)
    for (size_t k = 0; k < points.size(); k++) {
        auto& a = points[k];
        auto& b = points[(k + 1) % points.size()];
        // The shoelace sum, twice the signed area. The points (0,0), (10,0), (10,10) run clockwise
        // on the screen and give +100.
        area2 += a.first * b.second - b.first * a.second;
    }
    auto twips = [](double v) { return int(std::lround(v * TWIPS_PER_PIXEL)); };
    out.shape.moveTo(twips(points[0].first), twips(points[0].second));
    // Drawn clockwise, the inside lies in fill style 1.
    if (area2 > 0) out.shape.setFills(0, fill);
    else out.shape.setFills(fill, 0);
    // Running to points.size() inclusive wraps round to the first point and closes the outline, so
    // there are as many edges as points.
    for (size_t k = 1; k <= points.size(); k++) {
        auto& p = points[k % points.size()];
        out.shape.lineTo(twips(p.first), twips(p.second));
        out.edges++;
    }
    return out;
}

int buildArrow(const std::string& input, const std::string& output) {
    ArrowShape arrow = readArrow(input);
    // The shape and the frame must use the same unit: a frame of 24 pixels becomes 768.
    swf::Writer writer(arrow.frame * TWIPS_PER_PIXEL);
    writer.add(arrow.shape);
    if (!writer.save(output)) {
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    std::printf("arrow            %2d colour   %5d edges\n", arrow.shape.fillCount(), arrow.edges);
    return 0;
}

}  // namespace course
