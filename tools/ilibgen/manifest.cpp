/*
 * Reads a text manifest line by line into a vector of entries and stops at the first malformed
 * line. The index that starts a line must equal the number of entries accepted so far, so indices
 * run 0, 1, 2 without gaps. Anchors are kept as text, because "mid" and "end" depend on the
 * picture's size; anchorValue turns them into numbers once a size is given.
 */
#include "manifest.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Reads one non-empty, non-comment line; an empty reason when it is fine.
std::string parseLine(const std::string& line, int expectedIndex, ManifestEntry& entry) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string index, format, extra;
    if (!(in >> index)) return "";  // blank or comment only
    if (!(in >> format >> entry.anchorX >> entry.anchorY >> entry.image) || (in >> extra)) {
        return "expected: <index> <r|j> <anchorX> <anchorY> <image.png>";
    }
    int value = 0;
    if (!parseInt(index, value)) return "index '" + index + "' is not a number";
    if (value != expectedIndex) {
        return "index " + index + " out of order, expected " + std::to_string(expectedIndex);
    }
    if (format != "r" && format != "j") return "format '" + format + "' is neither r nor j";
    entry.format = format[0];
    int probe = 0;
    // Only whether the text parses matters here, so the size 1 is arbitrary and probe is
    // discarded.
    for (const std::string* a : {&entry.anchorX, &entry.anchorY}) {
        if (!anchorValue(*a, 1, probe)) return "anchor '" + *a + "' is not an integer, mid or end";
    }
    return "";
}

}  // namespace

bool anchorValue(const std::string& text, int size, int& value) {
    if (text == "mid") {
        // Integer division: sizes 4 and 5 both give 2.
        value = size / 2;
    } else if (text == "end") {
        value = size - 1;
    } else {
        return parseInt(text, value);
    }
    return true;
}

bool readManifest(const std::string& path, std::vector<ManifestEntry>& out, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    out.clear();
    std::string line;
    for (int number = 1; std::getline(file, line); number++) {
        ManifestEntry entry;
        entry.line = number;
        std::string reason = parseLine(line, static_cast<int>(out.size()), entry);
        if (!reason.empty()) {
            error = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        // An empty reason also comes back for blank and comment lines; their image name is still
        // empty, which keeps them out of the list and the index count.
        if (!entry.image.empty()) out.push_back(entry);
    }
    if (out.empty()) {
        error = path + ": no pictures";
        return false;
    }
    return true;
}
