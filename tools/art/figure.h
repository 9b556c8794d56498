// The golfer as a jointed figure: a description read from assets/art/golfers.txt,
// poses interpolated from key poses, joints placed in 3D and drawn as shaded parts.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace art {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, double k);
double dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
double length(Vec3 a);
Vec3 normalize(Vec3 a);
Vec3 rotate(Vec3 v, Vec3 axis, double degrees);  // right-handed, axis of any length

// One pose of the motion (see the [swing] section of golfers.txt).
struct Pose {
    double arm = 0, hinge = 0, chest = 0, hips = 0, tilt = 0, side = 0, head = 0, drop = 0, shift = 0, heel = 0;
};

struct KeyPose {
    double frame = 0;
    Pose pose;
};

// The pose at `frame`, a smooth curve through the keys (Catmull-Rom).
Pose poseAt(const std::vector<KeyPose>& keys, double frame);

struct Golfer {
    std::string name;
    int first = 0;
    double height = 1.8, build = 1;
    std::map<std::string, unsigned> colours;  // skin, hair, shirt, ...
    bool cap = true;                          // cap, or visor and ponytail
    bool skirt = false;
    unsigned colour(const std::string& part) const;
};

struct Motion {
    std::vector<Golfer> golfers;
    std::vector<KeyPose> swing, putt;
};

// Reads golfers.txt; false with a message in `error` when a line is not understood.
bool readMotion(const std::string& path, Motion& motion, std::string& error);

}  // namespace art
