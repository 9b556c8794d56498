// The course checker: loads a map the way the game does and checks every
// hole on it against the course table: where the tee, the aim point and the
// cup lie, hazards near the tee, the green round the cup, and the lines of
// play.
#pragma once

#include <string>
#include <vector>

#include "holesurvey.h"

namespace course {

struct HoleReport {
    int course = 0, hole = 0;   // hole 0..17
    int par = 0;
    double length = 0;          // yards, tee to aim point to cup
    int teeTexture = 0, aimTexture = 0;  // texture pictures
    bool aimIsCup = false;      // the aim point lies within a few yards of the cup
    double cupMargin = 0;       // yards of green all round the cup (counted up to 10)
    double hazardDistance = 0;  // nearest water or sand to the tee (counted up to 30)
    double cupSlope = 0;        // steepest slope within 3 yards of the cup, percent
    double ballDrift = 0;       // farthest a ball left near the cup rolls, yards
    int crossedGreen = 0;       // hole number whose green a line of play crosses, 0 if none
    HoleDesign design;
    std::vector<std::string> failures;
};

struct MapReport {
    std::string name;
    bool found = false;
    int colors = 0, edges = 0, crossings = 0;
    double loadMs = 0;
    std::vector<HoleReport> holes;
};

// Checks the map holding hole index `firstHole` (0, 3, ..., 15) of `course`.
MapReport checkMap(const std::string& dataDir, int course, int firstHole);

// One line per hole, then one per map; returns the number of failures.
int printReports(const std::vector<MapReport>& maps);

// Holes of one course that share their pattern of hazards, one line per
// group: "course 0: holes 2, 8 share sand green front".
std::vector<std::string> sharedPatterns(const std::vector<MapReport>& maps);

// The design table, one line per hole, then the shared patterns; returns
// how many groups share one.
int printDesign(const std::vector<MapReport>& maps);

}  // namespace course
