// A course map's description: the hand-written text that the course builder
// turns into the map file of three holes. Lengths are yards (map pixels),
// heights yards above the lowest ground; x runs east, z south, 0..512.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace course {

// A malformed description: "file:line: reason".
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Point {
    double x = 0, z = 0;
};

// An ellipse with natural, wobbly edges.
struct Blob {
    Point centre;
    double rx = 0, rz = 0;
    double angle = 0;  // degrees, clockwise from east
};

// A point of a path (fairway centre line, creek) with its half-width there.
struct PathPoint {
    Point p;
    double halfWidth = 0;
};

struct Hill {
    Point a, b;           // a == b for a round hill, else a ridge from a to b
    double radius = 0;    // yards to where the slope ends
    double height = 0;    // yards, negative for a hollow
};

struct Pond {
    Blob shape;
    std::vector<PathPoint> path;  // a creek when not empty
    double sea = 0;               // the sea round the map: mean width of its band, yards
    double depth = 0.4;           // yards of the surface below the lowest bank
};

struct Hole {
    int number = 0;   // 1..18
    int line = 0;
    double teeLength = 9, teeWidth = 6;
    std::vector<PathPoint> fairway;
    double rough = 6;                 // width of the rough around fairway and green
    Blob green;                       // centred on the cup unless moved
    double greenWobble = 1;           // yards the green's edge wanders
    double tiltX = 0, tiltZ = 0;      // green's rise, yards per 10 yards east / south
    std::vector<Hill> breaks;         // swells on the green, placed from the cup, clear of it
    std::vector<Blob> bunkers;
};

struct Map {
    std::string file;
    int course = -1;
    int firstHole = 0;                // 1, 4, 7, 10, 13 or 16
    unsigned seed = 1;
    double base = 4;                  // height of the map's edges
    double rolling = 0, rollingSize = 80;  // random relief: amplitude and feature size, yards
    double wobble = 1;                // scale of the natural edge wobble
    double heightStep = 0;            // 0: the builder chooses
    double greenStep = 0;             // yards between a green's own levels; 0: the map's levels
    bool hasGround = false;
    std::vector<Hill> hills;
    std::vector<Blob> patches;        // the course's "R and B" ground
    double cover = 0, coverSize = 40; // share of the land the "R and B" ground covers in scattered stands
    double coverAbove = 1e9;          // above this height (yards) the cover thins out
    std::vector<Pond> water;
    std::vector<Hole> holes;
};

// Reads a description; throws DescriptionError naming the file and line.
Map readDescription(const std::string& path);
Map parseDescription(const std::string& text, const std::string& name);

}  // namespace course
