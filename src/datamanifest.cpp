/*
 * Keeps the list of a data folder's files, each with its SHA-256, length and name, and holds the
 * folder to it in two steps. write makes the list and read parses it; checkSizes compares lengths
 * only and, when that succeeds, remembers the fingerprints, against which checkRead later tests
 * contents as files are loaded. The static members are the state those two share, and forget
 * empties it. verify hashes the whole folder for a report and leaves that state alone.
 */
#include "DataManifest.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RegularFile.h"
#include "Sha256.h"
#include "runtime.h"

const char* const DataManifest::kFileName = "manifest.txt";
std::map<std::string, std::string> DataManifest::m_fingerprints;
std::set<std::string> DataManifest::m_skipped;
std::string DataManifest::m_folder;

namespace {

// The largest data file, a page of the picture library, holds under 100 KB;
// the list holds a line for each of a few dozen files.
const int64_t kMaxDataBytes = int64_t{16} << 20;
const int64_t kMaxListBytes = int64_t{64} << 10;
const size_t kHexDigits = 64;

const char* const kReinstall = "; reinstalling the game restores it";

// Only lowercase digits pass, because hashes are later compared as plain strings, where "A" and
// "a" would differ.
bool isHex(const std::string& s) {
    return s.size() == kHexDigits &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string inFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

}  // namespace

// Lists the regular files directly in the folder, without descending into subfolders. All of them
// are hashed before the list is opened for writing, so a file that cannot be read leaves an
// earlier list as it was.
bool DataManifest::write(const std::string& folder, std::string& error) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = item.path().filename().string();
        // An earlier list is left out: writing the new one changes it, so its own entry could not
        // match.
        if (name != kFileName && item.is_regular_file(ec)) names.push_back(name);
    }
    if (ec) {
        error = folder + ": cannot be listed (" + ec.message() + ")";
        return false;
    }
    // Directory order is unspecified; sorting gives the same list for the same files on each
    // machine.
    std::sort(names.begin(), names.end());
    std::ostringstream list;
    for (const std::string& name : names) {
        std::vector<char> bytes;
        if (!RegularFile::read(inFolder(folder, name), kMaxDataBytes, bytes, error)) return false;
        list << Sha256::hex(bytes.data(), bytes.size()) << ' ' << bytes.size() << ' ' << name << '\n';
    }
    std::string path = inFolder(folder, kFileName);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << list.str();
    out.close();
    // Tested after close, since buffered output may fail only when it is flushed there.
    if (!out) error = path + ": cannot be written";
    return static_cast<bool>(out);
}

// Gives either the complete list or no entries and an error; one damaged line rejects the whole
// list, and so does an empty one. A failed RegularFile::read that left no error text is taken as
// an absent list.
bool DataManifest::read(const std::string& folder, std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    std::string path = inFolder(folder, kFileName);
    std::vector<char> bytes;
    if (!RegularFile::read(path, kMaxListBytes, bytes, error)) {
        if (error.empty()) error = "the data folder " + folder + " has no " + kFileName + ", the list of its files" + kReinstall;
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::istringstream fields(line);
        Entry entry;
        std::string rest;
        // A line must hold exactly three fields, so the read of a fourth has to fail: a name with
        // a space in it, such as "a b.wav", makes four and counts as damaged, as does a blank
        // line.
        if (!(fields >> entry.sha256 >> entry.size >> entry.name) || (fields >> rest) || !isHex(entry.sha256) ||
            entry.size < 0 || entry.size > kMaxDataBytes || !InputStream::isPlainName(entry.name.c_str())) {
            error = path + ":" + std::to_string(number) + ": damaged" + kReinstall;
            entries.clear();
            return false;
        }
        entries.push_back(entry);
    }
    if (entries.empty()) error = path + ": lists no files" + kReinstall;
    return !entries.empty();
}

// Decides how a bad file is treated: for these names checkSizes and checkRead carry on without the
// file, for others they refuse to start or end the game.
bool DataManifest::optional(const std::string& name) {
    auto endsWith = [&](const char* tail) {
        size_t n = strlen(tail);
        return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    return endsWith(".wav") || name == "help.txt" || name == "icon.png";
}

std::string DataManifest::damaged(const std::string& folder, const std::string& name, const std::string& why) {
    return "the data file " + inFolder(folder, name) + " " + why +
           (optional(name) ? "; the game goes on without it" : kReinstall);
}

// Reads no contents, so a file of the right length but with changed bytes passes here and is
// caught by checkRead. The first bad file that is not optional ends the check; optional ones are
// reported in skipped and passed over.
bool DataManifest::checkSizes(const std::string& folder, std::string& error, std::vector<std::string>& skipped) {
    forget();
    std::vector<Entry> entries;
    if (!read(folder, entries, error)) return false;
    std::map<std::string, std::string> fingerprints;
    for (const Entry& entry : entries) {
        int64_t size = RegularFile::size(inFolder(folder, entry.name), kMaxDataBytes);
        std::string why;
        if (size < 0) {
            why = std::filesystem::exists(inFolder(folder, entry.name)) ? "cannot be read" : "is missing";
        } else if (size != entry.size) {
            why = "is damaged (" + std::to_string(size) + " bytes, not " + std::to_string(entry.size) + ")";
        }
        if (why.empty()) {
            // Collected in a local map and published after the loop, so a failed check leaves no
            // fingerprints behind.
            fingerprints[entry.name] = entry.sha256;
        } else if (optional(entry.name)) {
            skipped.push_back(damaged(folder, entry.name, why));
            m_skipped.insert(entry.name);
        } else {
            error = damaged(folder, entry.name, why);
            // m_skipped is filled during the loop, unlike the fingerprints, and has to be emptied
            // again on failure.
            m_skipped.clear();
            return false;
        }
    }
    m_fingerprints = fingerprints;
    m_folder = folder;
    return true;
}

// Returns the number of bad files, 0 for a whole folder; a list that cannot be read counts as 1.
// Lengths are compared before hashes, so that a cut-off file is reported with its byte count.
int DataManifest::verify(const std::string& folder, FILE* out) {
    std::vector<Entry> entries;
    std::string error;
    if (!read(folder, entries, error)) {
        fprintf(out, "%s\n", error.c_str());
        return 1;
    }
    int bad = 0;
    for (const Entry& entry : entries) {
        std::vector<char> bytes;
        std::string result = "ok";
        if (!RegularFile::read(inFolder(folder, entry.name), kMaxDataBytes, bytes, error)) {
            result = error.empty() ? "missing" : "cannot be read";
        } else if (static_cast<int64_t>(bytes.size()) != entry.size) {
            result = "damaged (" + std::to_string(bytes.size()) + " bytes, not " + std::to_string(entry.size) + ")";
        } else if (Sha256::hex(bytes.data(), bytes.size()) != entry.sha256) {
            result = "damaged (its contents differ)";
        }
        bad += result != "ok";
        fprintf(out, "%s: %s\n", inFolder(folder, entry.name).c_str(), result.c_str());
    }
    if (bad == 0) {
        fprintf(out, "all %zu data files are whole\n", entries.size());
    } else {
        fprintf(out, "%d of %zu data files are damaged or missing%s\n", bad, entries.size(), kReinstall);
    }
    return bad;
}

bool DataManifest::skipped(const std::string& name) { return m_skipped.count(name) > 0; }

// A name without a fingerprint passes, which covers files not on the list and reads before
// checkSizes has succeeded. On a mismatch an optional file gives false, and another ends the
// process.
bool DataManifest::checkRead(const std::string& name, const std::vector<char>& bytes) {
    auto known = m_fingerprints.find(name);
    if (known == m_fingerprints.end() || Sha256::hex(bytes.data(), bytes.size()) == known->second) return true;
    std::string line = damaged(m_folder, name, "is damaged (its contents differ from " + std::string(kFileName) + ")");
    fprintf(stderr, "golf: %s\n", line.c_str());
    if (!optional(name)) {
        // Nothing of the player's is open for writing: a save replaces the
        // record whole, so the game can stop at once from any thread.
        fflush(nullptr);
        // _Exit runs no destructors or exit handlers, which could pull objects from under threads
        // still at work. It need not flush open streams either, hence the fflush before it.
        std::_Exit(1);
    }
    // Dropping the fingerprint keeps the message to one per file; skipped reports the name from
    // here on.
    m_fingerprints.erase(known);
    m_skipped.insert(name);
    return false;
}

void DataManifest::forget() {
    m_fingerprints.clear();
    m_skipped.clear();
    m_folder.clear();
}
