#include "Vdisplay.h"

#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DataManifest.h"
#include "Host.h"
#include "RecordTrouble.h"
#include "RegularFile.h"

SoundNode* g_audio = nullptr;
std::string Vdisplay::m_prefsDir = ".";
SoundPlayer* Vdisplay::m_player = nullptr;

namespace {

bool writeAll(int fd, const Array<signed char>& data) {
    const signed char* at = data.a;
    for (size_t left = static_cast<size_t>(data.length); left > 0;) {
        ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: the folder's entry is flushed too.
void syncFolder(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A temporary file of its own beside the record (a new name every time, made
// by this save alone, never through a link), fully written and flushed to
// storage before it replaces the record: a crash at any moment, or another
// copy of the game saving at the same time, leaves one whole record. False
// with the reason when it cannot.
bool writeAtomically(const std::string& dir, const std::string& path, const Array<signed char>& data,
                     std::string& error) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data);
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    syncFolder(dir);
    return true;
}

// Bytes of one sound file; the longest, the music, holds under 400 KB.
const int64_t kMaxSoundBytes = int64_t{4} << 20;

bool inside(int offset, int count, int length) { return offset >= 0 && count >= 0 && offset <= length - count; }

// One decoder per thread, kept for the thread's life: the image library
// decodes many small pictures in a row.
class Decoder {
public:
    ~Decoder() {
        if (m_tj) tjDestroy(m_tj);
    }
    tjhandle get() {
        if (!m_tj) m_tj = tjInitDecompress();
        return m_tj;
    }

private:
    tjhandle m_tj = nullptr;
};

// Decodes a JPEG file image into packed RGB bytes; false when it cannot.
bool decodeRgb(const unsigned char* jpeg, int size, int maxPixels, int& width, int& height,
               std::vector<unsigned char>& rgb) {
    thread_local Decoder decoder;
    tjhandle tj = decoder.get();
    if (!tj) return false;
    int subsamp = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(tj, jpeg, static_cast<unsigned long>(size), &width, &height, &subsamp, &colorspace) == 0 &&
              width > 0 && height > 0 && static_cast<int64_t>(width) * height <= maxPixels;
    if (ok) {
        rgb.resize(static_cast<size_t>(width) * height * 3);
        ok = tjDecompress2(tj, jpeg, static_cast<unsigned long>(size), rgb.data(), width, 0, height, TJPF_RGB, 0) == 0;
    }
    return ok;
}

}  // namespace

std::string Vdisplay::prefsPath(ref<String> key) {
    if (!key || !InputStream::isPlainName(key->c_str())) return std::string();
    return m_prefsDir + "/" + key->c_str();
}

// A failed save, or one that would replace a refused record, is reported.
bool Vdisplay::prefsWrite(ref<String> key, Array<signed char> data) {
    std::string path = prefsPath(key);
    if (path.empty()) return false;
    std::string error = "a damaged record is still there";
    if (RecordTrouble::mayReplace(path) && writeAtomically(m_prefsDir, path, data, error)) return true;
    RecordTrouble::saveFailed(path + ": cannot be saved (" + error + ")");
    return false;
}

// A record that cannot be read, or of another size than the caller's, is
// treated as absent and kept aside, so that the next save does not replace it.
bool Vdisplay::prefsRead(ref<String> key, Array<signed char> data) {
    std::string path = prefsPath(key);
    if (path.empty()) return false;
    std::vector<char> bytes;
    std::string error;
    bool read = RegularFile::read(path, data.length, bytes, error);
    if (!read && error.empty()) return false;
    if (read && static_cast<int>(bytes.size()) != data.length) {
        error = path + ": " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(data.length);
    }
    if (!error.empty()) {
        RecordTrouble::keepAside(path, error);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), data.a);
    return true;
}

// Arguments outside either array are refused (false); a picture that does
// not decode, or would not fit in dst, leaves dst as it was.
bool Vdisplay::getImage(Array<signed char> src, int offset, int count, Array<int> dst, int dstOffset) {
    if (!inside(offset, count, src.length) || dstOffset < 0 || dstOffset % 4 != 0 || dstOffset / 4 > dst.length) {
        return false;
    }
    int first = dstOffset / 4;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* jpeg = reinterpret_cast<const unsigned char*>(src.a + offset);
    if (count == 0 || !decodeRgb(jpeg, count, dst.length - first, width, height, rgb)) return true;
    int* out = dst.a + first;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        *out++ = static_cast<int>(0xFF000000u | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    return true;
}

void Vdisplay::setVolume(int effects, int music) {
    if (m_player) m_player->setVolume(effects, music);
}

// Names are interned literals, so the cache compares String objects.
void Vdisplay::forgetSounds() {
    while (SoundNode* n = g_audio) {
        g_audio = n->m_next;
        delete n;
    }
}

bool Vdisplay::audio(ref<String> name) {
    if (!m_player || !name) return false;
    for (SoundNode* n = g_audio; n; n = n->m_next) {
        if (n->m_name.get() == name.get()) {
            m_player->play(n->m_sound);
            return true;
        }
    }
    std::string file = std::string(name->c_str()) + ".wav";
    // A sound left out at start-up is silence, not a failed player.
    if (DataManifest::skipped(file)) return true;
    std::string path = InputStream::resourcePath(file.c_str());
    if (path.empty() || RegularFile::size(path, kMaxSoundBytes) < 0) return false;
    int sound = m_player->load(path, name->c_str());
    if (sound < 0) return false;
    SoundNode* node = new SoundNode();
    node->m_name = name;
    node->m_sound = sound;
    node->m_next = g_audio;
    g_audio = node;
    m_player->play(sound);
    return true;
}
