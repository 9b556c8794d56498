// The art tool: draws every picture of the image library "golf" as PNG files.
#pragma once

#include <string>
#include <vector>

namespace art {

constexpr double kPi = 3.14159265358979;

bool writeTextures(const std::string& dir);  // pictures 1..11
bool writeIcons(const std::string& dir);     // pictures 12..24
bool writeScenery(const std::string& dir);   // pictures 25..31 and 78
bool writeTitle(const std::string& dir);     // picture 0
// Golfer frames: b the address, b + 1 .. b + 16 the swing, b + 17 the putting
// stance, b + 18 .. b + 22 the putt. Each is cut to its ink, so its anchor (the
// ball) is found by drawing it.
constexpr int kFramesPerGolfer = 23;
constexpr int kPuttStance = 17;
struct FrameAnchor {
    int index, x, y;
    std::string file;
};
bool writeGolfers(const std::string& assets, const std::string& dir, std::vector<FrameAnchor>& anchors);  // 32..77

}  // namespace art
