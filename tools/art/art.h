// The art tool: draws every picture of the image library "golf" as PNG files.
#pragma once

#include <string>

namespace art {

bool writeTextures(const std::string& dir);  // pictures 1..11
bool writeIcons(const std::string& dir);     // pictures 12..24
bool writeScenery(const std::string& dir);   // pictures 25..31
bool writeTitle(const std::string& dir);     // picture 0
bool writeGolfers(const std::string& assets, const std::string& dir);  // pictures 32..77

}  // namespace art
