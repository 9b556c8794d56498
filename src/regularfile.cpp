/*
 * Reads or measures a file only if it is a regular one within a size bound. Both read() and size()
 * go through openChecked(), which checks the opened descriptor rather than the path, so the file
 * checked is the file read. A missing file fails with an empty error, which lets readOrWarn() stay
 * silent about it, while other failures carry a reason.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// ENOTDIR counts too: a parent in the path that is not a directory means the file cannot exist.
bool missing(int err) { return err == ENOENT || err == ENOTDIR; }

// Opens without waiting (a pipe with no writer would block the open) and
// checks the kind and the size; the descriptor, or -1 with the reason.
int openChecked(const std::string& path, int64_t maxBytes, int64_t& size, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (!missing(errno)) error = path + ": cannot be opened (" + strerror(errno) + ")";
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
    } else if (st.st_size > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        size = st.st_size;
        return fd;
    }
    // On success the caller owns the descriptor; here it is refused, so it is closed before
    // returning.
    close(fd);
    return -1;
}

}  // namespace

bool RegularFile::read(const std::string& path, int64_t maxBytes, std::vector<char>& bytes, std::string& error) {
    bytes.clear();
    error.clear();
    int64_t size = 0;
    Descriptor fd(openChecked(path, maxBytes, size, error));
    if (fd.get() < 0) return false;
    // One byte more than the bound shows a file that grew since it was measured.
    bytes.resize(static_cast<size_t>(size) + 1);
    size_t got = 0;
    for (;;) {
        // A full buffer means the file may go on. With a bound of 100 and a measured size of 10,
        // the buffer starts at 11 bytes, then grows to 23, 47, 95 and at last 101, where a full
        // buffer proves the file too large.
        if (got == bytes.size()) {
            if (static_cast<int64_t>(got) > maxBytes) break;
            bytes.resize(static_cast<size_t>(std::min<int64_t>(maxBytes + 1, static_cast<int64_t>(got) * 2 + 1)));
        }
        ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        // A signal interrupted the read before any data came, so nothing is lost by repeating it.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot be read (" + strerror(errno) + ")";
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (static_cast<int64_t>(got) > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        bytes.clear();
        return false;
    }
    // Drops the spare bytes; an empty file succeeds with no bytes.
    bytes.resize(got);
    return true;
}

bool RegularFile::readOrWarn(const std::string& path, int64_t maxBytes, std::vector<char>& bytes) {
    std::string error;
    if (read(path, maxBytes, bytes, error)) return true;
    if (!error.empty()) fprintf(stderr, "golf: %s\n", error.c_str());
    return false;
}

int64_t RegularFile::size(const std::string& path, int64_t maxBytes) {
    std::string error;
    int64_t size = -1;
    Descriptor fd(openChecked(path, maxBytes, size, error));
    // An empty file gives 0, so -1 is left to mean missing, refused or too large.
    return fd.get() < 0 ? -1 : size;
}
