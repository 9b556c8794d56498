/*
 * Deals with saved records that cannot be read or written. keepAside() renames a damaged file to a
 * free name or, failing that, lists its path so that mayReplace() refuses it. Troubles are
 * reported through tell(), which also holds a short notice until takeNotice() collects it. The
 * state is static and lasts until forget().
 */
#include "RecordTrouble.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::vector<std::string> RecordTrouble::m_notice;
std::vector<std::string> RecordTrouble::m_kept;
bool RecordTrouble::m_saveReported = false;

namespace {

// Names tried for a record kept aside before giving up.
const int kAsideNames = 99;

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Renames from to to unless to exists; errno set when it fails.
bool renameNew(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    // The look and the rename are one step here, so a file that appears meanwhile is not
    // overwritten; it fails with EEXIST.
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
    // The browser's files: one thread does every file operation in turn, so
    // nothing can come between the look and the rename.
    struct stat st;
    // lstat does not follow links, so even a link that leads nowhere counts as a taken name.
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

void RecordTrouble::keepAside(const std::string& path, const std::string& why) {
    for (int n = 1; n <= kAsideNames; n++) {
        // The first name ends in ".damaged", the next in ".damaged-2", and so on up to
        // ".damaged-99".
        std::string aside = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (renameNew(path, aside)) {
            tell(why + "; kept as " + aside + ", the game starts afresh",
                 {"Saved record damaged:", "kept as " + baseName(aside)});
            return;
        }
        // Only a taken name is worth another try; any other error ends the search, and the file
        // stays where it is.
        if (errno != EEXIST) {
            tell(why + "; it cannot be kept aside (" + strerror(errno) + "), so the game will not save over it",
                 {"Saved record damaged:", "the game will not save"});
            m_kept.push_back(path);
            return;
        }
    }
    tell(why + "; " + std::to_string(kAsideNames) + " damaged records are kept already, so the game will not save over it",
         {"Saved record damaged:", "the game will not save"});
    m_kept.push_back(path);
}

bool RecordTrouble::mayReplace(const std::string& path) {
    // Paths are compared as text, so callers must spell a path just as keepAside() was given it.
    return std::find(m_kept.begin(), m_kept.end(), path) == m_kept.end();
}

void RecordTrouble::saveFailed(const std::string& why) {
    // Reported once until forget(), however many saves fail.
    if (m_saveReported) return;
    m_saveReported = true;
    tell(why + "; rounds and best scores are not kept", {"The game cannot save:", "scores are not kept"});
}

std::vector<std::string> RecordTrouble::takeNotice() {
    std::vector<std::string> notice;
    // The swap empties m_notice, so a notice is handed out once and tell() can hold a new one.
    notice.swap(m_notice);
    return notice;
}

void RecordTrouble::forget() {
    m_notice.clear();
    m_kept.clear();
    m_saveReported = false;
}

void RecordTrouble::tell(const std::string& line, std::vector<std::string> notice) {
    fprintf(stderr, "golf: %s\n", line.c_str());
    // The first notice stays until it is taken; later ones reach standard error only.
    if (m_notice.empty()) m_notice = std::move(notice);
}
