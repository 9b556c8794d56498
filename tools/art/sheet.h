// Looking at the pictures: contact sheets, golfer strips, enlarged views.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// One picture as the sheets show it: straight (not premultiplied) 0xAARRGGBB.
struct Picture {
    int index = 0;
    int width = 0;
    int height = 0;
    int anchorX = 0;
    int anchorY = 0;
    char format = 'r';
    std::vector<uint32_t> pixels;
};

// One picture line of a manifest: <index> <format> <anchorX> <anchorY> <file>.
struct ManifestLine {
    int index = 0;
    char format = 'r';
    std::string anchorX, anchorY, file;
};
std::vector<ManifestLine> readManifest(const std::string& manifest);

// The pictures named by a manifest, read from the PNG files of an images folder.
std::vector<Picture> picturesFromManifest(const std::string& manifest, const std::string& images);

// Every picture of the built library DATADIR/golf*.bin, as the game's Vilib decodes it.
std::vector<Picture> picturesFromLibrary(const std::string& dataDir);

bool writeContactSheet(const std::vector<Picture>& pictures, const std::string& out);
bool writeGolferStrips(const std::vector<Picture>& pictures, const std::string& outDir);

bool zoom(const std::string& in, const std::string& out, int factor, int tiles);

}  // namespace art
