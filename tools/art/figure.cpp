/*
 * Turns the text description of the golfers into records and key poses, and computes the poses
 * between those keys. readMotion walks the file line by line, remembers the current section and
 * hands each data line to readGolferLine or readKeyLine. The key lists it fills have strictly
 * rising frames, which poseAt relies on when it divides by the gap between two keys. The vector
 * functions at the top serve the code that places the joints.
 */
#include "figure.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace art {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec3 a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back unchanged, which avoids a division by zero.
Vec3 normalize(Vec3 a) {
    double l = length(a);
    return l > 0 ? a * (1 / l) : a;
}

Vec3 rotate(Vec3 v, Vec3 axis, double degrees) {
    Vec3 k = normalize(axis);
    double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    // Rodrigues' formula: 90 degrees about y takes z to x, and x to -z.
    return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

namespace {

constexpr int kFields = 10;

// This order is also the column order of a key line in the file, so changing it changes how the
// file is read. kFields must match the list.
double& field(Pose& p, int i) {
    double* f[kFields] = {&p.arm, &p.hinge, &p.chest, &p.hips, &p.tilt, &p.side, &p.head, &p.drop, &p.shift, &p.heel};
    return *f[i];
}

// Passes through p1 at t = 0 and p2 at t = 1, but may overshoot between them: 0, 10, 10, 0 gives
// 11.25 at t = 0.5.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
    return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

}  // namespace

Pose poseAt(const std::vector<KeyPose>& keys, double frame) {
    if (keys.empty()) return {};
    if (frame <= keys.front().frame) return keys.front().pose;
    if (frame >= keys.back().frame) return keys.back().pose;
    size_t i = 0;
    while (keys[i + 1].frame < frame) ++i;
    // Here a.frame < frame <= b.frame. The early returns above keep i + 1 inside the list.
    const KeyPose& a = keys[i];
    const KeyPose& b = keys[i + 1];
    // At either end the missing neighbour is replaced by the end key itself.
    const KeyPose& before = i > 0 ? keys[i - 1] : a;
    const KeyPose& after = i + 2 < keys.size() ? keys[i + 2] : b;
    double t = (frame - a.frame) / (b.frame - a.frame);
    Pose out;
    for (int f = 0; f < kFields; ++f) {
        // Copies, because field() needs a Pose it may modify.
        Pose pa = a.pose, pb = b.pose, p0 = before.pose, p3 = after.pose;
        field(out, f) = catmullRom(field(p0, f), field(pa, f), field(pb, f), field(p3, f), t);
    }
    return out;
}

// A part without a colour line is drawn in magenta and raises no error.
unsigned Golfer::colour(const std::string& part) const {
    auto it = colours.find(part);
    return it == colours.end() ? 0xFF00FF : it->second;
}

namespace {

bool readGolferLine(Golfer& g, const std::string& key, std::istringstream& words) {
    if (key == "first") return static_cast<bool>(words >> g.first);
    if (key == "height") return static_cast<bool>(words >> g.height);
    if (key == "build") return static_cast<bool>(words >> g.build);
    if (key == "style") {
        std::string head, lower;
        if (!(words >> head >> lower)) return false;
        g.cap = head == "cap";
        g.skirt = lower == "skirt";
        return (g.cap || head == "ponytail") && (g.skirt || lower == "trousers");
    }
    // A key not matched above is taken as the name of a colour. A value that is not hexadecimal
    // makes stoul throw, which readMotion catches.
    std::string hex;
    if (!(words >> hex)) return false;
    g.colours[key] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
    return true;
}

bool readKeyLine(std::vector<KeyPose>& keys, const std::string& first, std::istringstream& words) {
    KeyPose k;
    k.frame = std::stod(first);
    for (int f = 0; f < kFields; ++f)
        if (!(words >> field(k.pose, f))) return false;
    // Refuses repeated or falling frames, so poseAt has a positive gap to divide by.
    if (!keys.empty() && k.frame <= keys.back().frame) return false;
    keys.push_back(k);
    return true;
}

}  // namespace

bool readMotion(const std::string& path, Motion& motion, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        bool ok = true;
        // A header such as "[golfer name]" arrives as two words, so the closing bracket is cut
        // from the name; in "[swing]" it is cut from the section.
        if (first.front() == '[') {
            section = first.substr(1);
            if (section == "golfer") {
                std::string name;
                words >> name;
                motion.golfers.push_back({});
                motion.golfers.back().name = name.substr(0, name.find(']'));
                section = "golfer";
            } else {
                section = section.substr(0, section.find(']'));
                ok = section == "swing" || section == "putt";
            }
        } else {
            try {  // number conversions throw on a malformed value
                if (section == "golfer") ok = readGolferLine(motion.golfers.back(), first, words);
                else if (section == "swing" || section == "putt")
                    ok = readKeyLine(section == "swing" ? motion.swing : motion.putt, first, words);
                else ok = false;
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": not understood";
            return false;
        }
    }
    // writeGolfers takes front() of both key lists, so neither may be empty.
    if (motion.golfers.empty() || motion.swing.empty() || motion.putt.empty()) {
        error = path + ": needs golfers, [swing] and [putt]";
        return false;
    }
    return true;
}

}  // namespace art
