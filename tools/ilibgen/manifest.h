// The image library's manifest: one picture per line.
#pragma once

#include <string>
#include <vector>

struct ManifestEntry {
    int line = 0;
    char format = 'r';
    std::string anchorX;  // an integer, "mid" or "end"
    std::string anchorY;
    std::string image;
};

// False with "FILE:LINE: reason" when the manifest is malformed.
bool readManifest(const std::string& path, std::vector<ManifestEntry>& out, std::string& error);

// The anchor's value for a picture side of the given size; false if the text
// is neither an integer nor "mid" or "end".
bool anchorValue(const std::string& text, int size, int& value);
