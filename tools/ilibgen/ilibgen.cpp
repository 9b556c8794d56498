// ilibgen: builds the game's image library from a manifest of PNG pictures,
// and lists or extracts the pictures of a built library.
//
//   ilibgen --manifest FILE --images DIR --out DATADIR [--name golf] [--split BYTES]
//       writes DATADIR/golf0.bin, golf1.bin, ..., each at most BYTES long
//       (default 65536), never split inside a number.
//   ilibgen --list DATADIR/golf
//       reads the library with the game's own Vilib and prints one line per
//       picture: index, format, width, height, anchor x and y, encoded bytes.
//   ilibgen --extract DATADIR/golf INDEX OUT.png
//       writes picture INDEX as the game decodes it (opacity level L as
//       alpha L * 32, 7 as 255).
//
// Manifest format:
//   # comment lines and blank lines are ignored
//   <index> <format r|j> <anchorX> <anchorY> <image.png>   [# what it shows]
// Indices run in order from 0 without gaps. Format r is run-length (15-bit
// colour, opacity in eighths), j is JPEG with an opacity mask where the
// picture has transparency. Anchors are integers (-32768..32767), or "mid"
// (half the size, rounded down) or "end" (size - 1). Image paths are relative
// to the --images folder. Sources are PNG; their alpha gives the opacity.
//
// Errors name the manifest line and stop the build before anything is
// written, so a good library is never replaced by a partial one. The output is
// the same bytes for the same sources.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "ilib_writer.h"
#include "manifest.h"
#include "png_io.h"

namespace {

struct Options {
    std::string manifest, images, out, name = "golf", list, extract, extractPng;
    long split = 65536;
    int extractIndex = -1;
};

int usage() {
    fprintf(stderr,
            "usage: ilibgen --manifest FILE --images DIR --out DATADIR [--name NAME] [--split BYTES]\n"
            "       ilibgen --list DATADIR/NAME\n"
            "       ilibgen --extract DATADIR/NAME INDEX OUT.png\n");
    return 2;
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        bool ok = true;
        if (a == "--manifest") ok = next(o.manifest);
        else if (a == "--images") ok = next(o.images);
        else if (a == "--out") ok = next(o.out);
        else if (a == "--name") ok = next(o.name);
        else if (a == "--list") ok = next(o.list);
        else if (a == "--split") ok = next(v) && (o.split = strtol(v.c_str(), nullptr, 10)) >= 16;
        else if (a == "--extract") {
            ok = next(o.extract) && next(v) && next(o.extractPng);
            o.extractIndex = ok ? atoi(v.c_str()) : -1;
        } else ok = false;
        if (!ok) return false;
    }
    return !o.list.empty() || !o.extract.empty() || (!o.manifest.empty() && !o.images.empty() && !o.out.empty());
}

bool encodeEntry(const ManifestEntry& e, const Options& o, ilib::Picture& picture, std::string& reason) {
    ilib::Rgba image;
    std::string path = (std::filesystem::path(o.images) / e.image).string();
    if (!std::filesystem::is_regular_file(path)) {
        reason = "image " + path + " is missing";
        return false;
    }
    if (!ilib::readPng(path, image, reason)) return false;
    int ax = 0, ay = 0;
    anchorValue(e.anchorX, image.width, ax);
    anchorValue(e.anchorY, image.height, ay);
    return ilib::makePicture(e.format, image, ax, ay, picture, reason);
}

int build(const Options& o) {
    std::vector<ManifestEntry> entries;
    std::string error;
    if (!readManifest(o.manifest, entries, error)) {
        fprintf(stderr, "ilibgen: %s\n", error.c_str());
        return 1;
    }
    std::vector<ilib::Picture> pictures(entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        if (!encodeEntry(entries[i], o, pictures[i], error)) {
            fprintf(stderr, "ilibgen: %s:%d: %s\n", o.manifest.c_str(), entries[i].line, error.c_str());
            return 1;
        }
    }
    ilib::Stream stream;
    if (!ilib::buildStream(pictures, stream, error) ||
        !ilib::writeFiles(ilib::split(stream, static_cast<size_t>(o.split)), o.out, o.name, error)) {
        fprintf(stderr, "ilibgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Opens DATADIR/NAME with the game's own reader.
ref<Vilib> openLibrary(const std::string& base) {
    std::filesystem::path p(base);
    InputStream::m_resourceDir = p.has_parent_path() ? p.parent_path().string() : ".";
    std::string name = p.filename().string();
    return new Vilib(new Vdisplay(), String::copyOf(name.c_str(), static_cast<int>(name.size())), 0);
}

int list(const Options& o) {
    ref<Vilib> lib = openLibrary(o.list);
    printf("# index format width height anchorX anchorY bytes\n");
    for (int i = 0; i < lib->m_count; i++) {
        ref<Vpicture> p = lib->getPicture(i);
        char format = p->m_format == 'r' || p->m_format == 'j' ? p->m_format : '?';
        printf("%d %c %d %d %d %d %d\n", i, format, p->m_width, p->m_height, p->m_centerX, p->m_centerY,
               p->m_data.length);
    }
    return lib->m_count > 0 ? 0 : 1;
}

int extract(const Options& o) {
    ref<Vilib> lib = openLibrary(o.extract);
    ref<Vpicture> p = lib->loadPicture(o.extractIndex);
    if (!p || !p->isDecoded()) {
        fprintf(stderr, "ilibgen: %s has no picture %d\n", o.extract.c_str(), o.extractIndex);
        return 1;
    }
    ilib::Rgba image;
    image.width = p->m_width;
    image.height = p->m_height;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (int i = 0; i < image.width * image.height; i++) {
        uint32_t w = static_cast<uint32_t>(p->m_pixels[i]);
        uint32_t level = w >> 29;
        if (level == 0) continue;
        uint8_t* out = &image.pixels[static_cast<size_t>(i) * 4];
        out[0] = static_cast<uint8_t>(w >> 16);
        out[1] = static_cast<uint8_t>(w >> 8);
        out[2] = static_cast<uint8_t>(w);
        out[3] = static_cast<uint8_t>(level == 7 ? 255 : level * 32);
    }
    std::string error;
    if (!ilib::writePng(o.extractPng, image, error)) {
        fprintf(stderr, "ilibgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) return usage();
    if (!o.list.empty()) return list(o);
    if (!o.extract.empty()) return extract(o);
    return build(o);
}
