// A hole's design in figures, read off the map the game plays: the fairway's
// width where the drive lands, the sand and water in play, and the green's
// slopes. The hazards in play are those within 20 yards of the line of play
// (tee, aim point, cup) or of the green; each is named by its kind, the part
// of the hole it guards and its side, and the set of those names is the
// hole's pattern of hazards.
#pragma once

#include <string>
#include <vector>

#include "GameCodes.h"
#include "VpolyTerrain.h"

namespace course {

struct HoleDesign {
    double landingWidth = 0;  // yards of fairway across the line at the drive's landing; 0 on a par 3
    int hazards = 0;          // separate bunkers and waters in play
    std::vector<std::string> pattern;  // sorted names, each once: "sand green front", "water drive across", ...
    double greenSlopeMean = 0, greenSlopeMost = 0;  // percent, over the green round the cup
    double greenArea = 0;     // square yards
};

class HoleSurvey {
public:
    // Reads the ground of the whole map once, a sample per square yard.
    explicit HoleSurvey(VpolyTerrain& terrain);

    HoleDesign survey(int course, int hole);  // hole 0..17

    // The pattern as one line: "none" when no hazard is in play.
    static std::string patternText(const std::vector<std::string>& pattern);

    static constexpr double IN_PLAY = 20;    // yards from the line of play or the green
    static constexpr double LANDING = 230;   // yards from the tee where a drive comes down

private:
    struct LinePoint {
        double along = 0, side = 0;  // yards from the tee along the line; right of it is positive
        double distance = 0;         // yards from the line
    };
    struct Line {
        double x[3], z[3];
        int points = 0;
        double length() const;
    };

    static constexpr int SIZE = 512;
    ::Ground groundAt(int x, int z) const { return m_ground[z * SIZE + x]; }
    double height(double x, double z);

    static Line lineOfPlay(int course, int hole);
    static LinePoint nearestOnLine(const Line& line, double x, double z);
    std::vector<int> greenCells(int cupX, int cupZ) const;
    std::vector<int> component(int start, std::vector<char>& seen) const;
    double landingWidth(const Line& line);
    static std::string greenSide(const Line& line, double x, double z);
    void addHazardNames(const std::vector<int>& cells, const Line& line, const std::vector<double>& greenDistance,
                        int par, std::vector<std::string>& names) const;
    void greenSlopes(const std::vector<int>& green, HoleDesign& d);

    VpolyTerrain& m_terrain;
    std::vector<::Ground> m_ground;
};

}  // namespace course
