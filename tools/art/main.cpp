// art: draws the pictures of the image library "golf", and looks at them.
//   art --draw ASSETS OUTDIR            write every picture as PNG into OUTDIR
//                                       (ASSETS holds golf.manifest and art/)
//   art --contact-sheet DATADIR OUT.png every picture of the built library on a
//                                       checkerboard, its index beside it
//   art --strips DATADIR OUTDIR         each golfer's 23 frames side by side
//   art --sheet MANIFEST IMAGES OUT.png the contact sheet from the drawn PNG files
//   art --zoom IN.png OUT.png N [T]     IN enlarged N times, tiled T x T (seam check)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "art.h"
#include "sheet.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: art --draw ASSETS OUTDIR\n"
                 "       art --contact-sheet DATADIR OUT.png\n"
                 "       art --strips DATADIR OUTDIR\n"
                 "       art --sheet MANIFEST IMAGES OUT.png\n"
                 "       art --zoom IN.png OUT.png FACTOR [TILES]\n");
    return 2;
}

// The golfer frames' anchors come from drawing them: the manifest must agree.
bool manifestAgrees(const std::string& manifest, const std::vector<art::FrameAnchor>& anchors) {
    std::vector<art::ManifestLine> lines = art::readManifest(manifest);
    bool ok = true;
    for (const art::FrameAnchor& a : anchors) {
        auto line = std::find_if(lines.begin(), lines.end(), [&](const art::ManifestLine& m) { return m.index == a.index; });
        if (line != lines.end() && line->format == 'r' && line->anchorX == std::to_string(a.x) &&
            line->anchorY == std::to_string(a.y) && line->file == a.file)
            continue;
        if (ok) std::fprintf(stderr, "art: %s must list the golfer frames as drawn:\n", manifest.c_str());
        std::fprintf(stderr, "%d r %d %d %s\n", a.index, a.x, a.y, a.file.c_str());
        ok = false;
    }
    return ok;
}

bool drawAll(const std::string& assets, const std::string& out) {
    bool ok = art::writeTextures(out);
    ok = art::writeIcons(out) && ok;
    ok = art::writeScenery(out) && ok;
    ok = art::writeTitle(out) && ok;
    std::vector<art::FrameAnchor> anchors;
    ok = art::writeGolfers(assets, out, anchors) && ok;
    return manifestAgrees(assets + "/golf.manifest", anchors) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string mode = argv[1];
    bool ok = false;
    if (mode == "--draw" && argc == 4) ok = drawAll(argv[2], argv[3]);
    else if (mode == "--sheet" && argc == 5)
        ok = art::writeContactSheet(art::picturesFromManifest(argv[2], argv[3]), argv[4]);
    else if (mode == "--contact-sheet" && argc == 4)
        ok = art::writeContactSheet(art::picturesFromLibrary(argv[2]), argv[3]);
    else if (mode == "--strips" && argc == 4) ok = art::writeGolferStrips(art::picturesFromLibrary(argv[2]), argv[3]);
    else if (mode == "--zoom" && (argc == 5 || argc == 6))
        ok = art::zoom(argv[2], argv[3], std::atoi(argv[4]), argc == 6 ? std::atoi(argv[5]) : 1);
    else return usage();
    if (!ok) std::fprintf(stderr, "art: %s failed\n", mode.c_str());
    return ok ? 0 : 1;
}
