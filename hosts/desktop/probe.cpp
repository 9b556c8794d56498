// What the window test asks of a screenshot and of the window:
//   golf_probe size FILE.png                 width and height
//   golf_probe pixel FILE.png X Y            red, green and blue of a pixel
//   golf_probe glyphs FILE.png X0 Y0 X1 Y1   light pixels of little colour in the
//                                            box: the fill of the buttons' glyphs
//   golf_probe differ A.png B.png            pixels that differ (all when the sizes do)
//   golf_probe close WINDOW                  asks the window to close, as a
//                                            window manager's close button does
// Exit status 1 when a file or the display cannot be opened, 2 on bad usage.
#include <X11/Xlib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool load(const char* path, Image& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGB;
    img.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr)) return false;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    return true;
}

int glyphs(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height); y++) {
        for (int x = std::max(x0, 0); x < std::min(x1, img.width); x++) {
            const unsigned char* p = img.at(x, y);
            int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            n += lo >= 150 && hi - lo <= 40;
        }
    }
    return n;
}

long differ(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return static_cast<long>(std::max(a.rgb.size(), b.rgb.size()) / 3);
    long n = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) n += memcmp(&a.rgb[i], &b.rgb[i], 3) != 0;
    return n;
}

// The WM_DELETE_WINDOW message of the window manager's protocol.
bool closeWindow(Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
    XCloseDisplay(display);
    return sent;
}

int usage() {
    fprintf(stderr, "usage: golf_probe size|pixel|glyphs|differ|close ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1];
    if (command == "close") return closeWindow(strtoul(argv[2], nullptr, 0)) ? 0 : 1;
    Image img;
    if (!load(argv[2], img)) {
        fprintf(stderr, "golf_probe: cannot read %s\n", argv[2]);
        return 1;
    }
    if (command == "size") {
        printf("%d %d\n", img.width, img.height);
    } else if (command == "pixel" && argc == 5) {
        int x = atoi(argv[3]), y = atoi(argv[4]);
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return usage();
        const unsigned char* p = img.at(x, y);
        printf("%d %d %d\n", p[0], p[1], p[2]);
    } else if (command == "glyphs" && argc == 7) {
        printf("%d\n", glyphs(img, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6])));
    } else if (command == "differ" && argc == 4) {
        Image other;
        if (!load(argv[3], other)) {
            fprintf(stderr, "golf_probe: cannot read %s\n", argv[3]);
            return 1;
        }
        printf("%ld\n", differ(img, other));
    } else {
        return usage();
    }
    return 0;
}
