// view3d: a hole map in perspective, drawn by the game's own Vterrain.
//
//   view3d MAP OUT.png [--data DIR] [--course N] [--size WxH]
//          [--hole N | --tees] | [--camera X,Z (--look X,Z | --heading DEG)]
//          [--eye YARDS] [--horizon ROW] [--sprite PIC,X,Z,SIZE]...
//          [--threads N] [--time RENDERS] [--ground FILE]
//
// MAP is an SWF hole map (a path, or a name in DIR, the data folder; default
// the build's). Coordinates are yards (map pixels); headings degrees
// clockwise from north. --hole N (1..18) sets the tee of hole N of the course
// as the game does: the trees of the woods, ball, shadow, golfer, flag and
// the tee-side scenery, the camera 11.33 yards behind the ball looking at the
// hole's aim point;
// --tees does so for every hole of the course on MAP, into OUT_holeN.png.
// Otherwise the camera stands at --camera, --eye yards above the ground.
// Horizon and eye height default to the game's choice for the screen height
// (list menus); the sky is the game's. --sprite adds picture PIC of the
// image library standing on the ground at (X, Z), SIZE yards tall.
// --time renders the ground RENDERS times more and prints the median.
// --ground writes the ground and sky alone, without the objects, to FILE as
// raw 32-bit words row by row (the depth byte on top, little-endian on x86):
// for comparing renders pixel by pixel (with --tees, the last hole's).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameCodes.h"
#include "PngWriter.h"
#include "Vterrain.h"
#include "Woods.h"
#include "course_table.h"
#include "scene.h"

using namespace view3d;

namespace {

constexpr int BEHIND_BALL = 371348;  // 11.33 yards
constexpr int SKY_TOP = static_cast<int>(0xFF005995u);
constexpr int SKY_BOTTOM = static_cast<int>(0xFF3399FFu);


struct Options {
    std::string map, out, data = defaultDataDir(), ground;
    int course = 0, width = 480, height = 320, hole = 0;
    bool tees = false;
    bool camera = false, look = false, heading = false;
    double cameraX = 256, cameraZ = 256, lookX = 0, lookZ = 0, headingDegrees = 0;
    double eye = -1;
    int horizon = -1, threads = -1, timeRenders = 0;
    struct Sprite {
        int picture;
        double x, z, size;
    };
    std::vector<Sprite> sprites;
};

void usage() {
    fprintf(stderr,
            "usage: view3d MAP OUT.png [--data DIR] [--course N] [--size WxH] [--hole N | --tees]\n"
            "       [--camera X,Z] [--look X,Z] [--heading DEG] [--eye YARDS] [--horizon ROW]\n"
            "       [--sprite PIC,X,Z,SIZE]... [--threads N] [--time RENDERS] [--ground FILE]\n");
}

bool parse(int argc, char** argv, Options& o) {
    std::vector<const char*> plain;
    std::vector<double> v;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc || a == "--tees";
        if (a.rfind("--", 0) == 0 && !hasValue) return false;
        if (a == "--data") {
            o.data = argv[++i];
        } else if (a == "--course") {
            o.course = std::clamp(atoi(argv[++i]), 0, 2);
        } else if (a == "--size") {
            if (sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16) return false;
        } else if (a == "--hole") {
            o.hole = atoi(argv[++i]);
            if (o.hole < 1 || o.hole > course::HOLES) return false;
        } else if (a == "--camera" || a == "--look") {
            if (!parseNumbers(argv[++i], 2, v)) return false;
            bool cam = a == "--camera";
            (cam ? o.camera : o.look) = true;
            (cam ? o.cameraX : o.lookX) = v[0];
            (cam ? o.cameraZ : o.lookZ) = v[1];
        } else if (a == "--heading") {
            o.heading = true;
            o.headingDegrees = atof(argv[++i]);
        } else if (a == "--eye") {
            o.eye = atof(argv[++i]);
        } else if (a == "--horizon") {
            o.horizon = atoi(argv[++i]);
        } else if (a == "--tees") {
            o.tees = true;
        } else if (a == "--threads") {
            o.threads = std::max(1, atoi(argv[++i]));
        } else if (a == "--time") {
            o.timeRenders = std::max(0, atoi(argv[++i]));
        } else if (a == "--ground") {
            o.ground = argv[++i];
        } else if (a == "--sprite") {
            if (!parseNumbers(argv[++i], 4, v)) return false;
            o.sprites.push_back({static_cast<int>(v[0]), v[1], v[2], v[3]});
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            plain.push_back(argv[i]);
        }
    }
    if (plain.size() != 2) return false;
    o.map = plain[0];
    o.out = plain[1];
    return true;
}

// The game's horizon row and eye height for a screen height, with list menus.
void layoutFor(int h, int& horizon, int& eye) {
    if (h > 400) {
        horizon = h - 380, eye = 218440;
    } else if (h >= 294) {
        horizon = h - 220, eye = 141986;
    } else if (h >= 161) {
        horizon = h - 160, eye = 101028;
    } else {
        horizon = std::max(h - 128, 0), eye = 81915;
    }
}

// The trees of the map's woods, clear of the tees and cups of its holes,
// before the other objects (so that they hide the ball behind them).
void plantWoods(const Scene& scene, ref<Vterrain> view, int hole) {
    std::vector<Woods::Clearing> clearings;
    for (int k = 0; k < course::HOLES; k++) {
        if (course::mapName(scene.course, k) != course::mapName(scene.course, hole - 1)) continue;
        const course::HolePoints& p = course::holePoints(scene.course, k);
        clearings.push_back({p.teeX * YARD, p.teeZ * YARD, Woods::TEE_CLEARING});
        clearings.push_back({p.cupX * YARD, p.cupZ * YARD, Woods::CUP_CLEARING});
    }
    ref<Woods> woods = new Woods();
    woods->scatter(*scene.map, scene.course, clearings);
    for (const Woods::Tree& t : woods->trees()) {
        ref<Vsprite> tree = groundSprite(scene, t.picture, t.x, t.z, t.size, 1);
        tree->m_shadow = true;
        tree->m_nearest = Woods::nearest(BEHIND_BALL);
        view->add(tree);
    }
}

// The tee of a hole as the game sets it up: the woods, objects, then the camera
// behind the ball looking at the aim point, then the scenery beside the tee.
void setUpTee(const Scene& scene, ref<Vterrain> view, int hole, int eye) {
    plantWoods(scene, view, hole);
    const course::HolePoints& h = course::holePoints(scene.course, hole - 1);
    int tx = h.teeX * YARD, tz = h.teeZ * YARD;
    ref<Vsprite> shadow = groundSprite(scene, Picture::BallShadow, tx, tz, 3640, 20480);
    shadow->setAlpha(16384);
    view->add(shadow);
    ref<Vsprite> ball = groundSprite(scene, Picture::Ball, tx, tz, 3640, 20480);
    view->add(ball);
    ref<Vsprite> cup = groundSprite(scene, Picture::Flag, h.cupX * YARD, h.cupZ * YARD, 65532, 8192);
    cup->m_shadow = true;
    cup->m_snap = true;
    view->add(cup);
    ref<Vsprite> golfer = groundSprite(scene, Picture::Male + GolferFrame::PuttStance, tx, tz, 65532, 32768);
    golfer->setScaleMax(32768);
    golfer->m_shadow = true;
    view->add(golfer);

    view->setWxyz(ball->m_wx, ball->m_wy, ball->m_wz);
    view->lookAt(h.aimX * YARD, h.aimZ * YARD);
    view->setHeight(eye);
    view->move(-BEHIND_BALL);

    struct Scenery {
        int picture, a, b, size;
        bool shadow;
    };
    static const Scenery scenery[3][2] = {
        {{Picture::Oak, -98298, -76454, 174752, true}, {Picture::Oak, 98298, -76454, 163830, true}},
        {{Picture::Saguaro, -98298, -76454, 174752, false}, {Picture::Agave, 87376, -43688, 54610, true}},
        {{Picture::Spruce, -120142, -76454, 174752, true}, {Picture::Spruce, 98298, -76454, 163830, true}},
    };
    for (const Scenery& s : scenery[scene.course]) {
        int x = ball->m_wx + view->rotateX(s.a, s.b), z = ball->m_wz + view->rotateZ(s.a, s.b);
        ref<Vsprite> tree = groundSprite(scene, s.picture, x, z, s.size, 1);
        tree->m_shadow = s.shadow;
        view->add(tree);
    }
}

void placeCamera(const Options& o, ref<Vterrain> view, int eye) {
    view->setWxhz(toFixed(o.cameraX), eye, toFixed(o.cameraZ));
    if (o.look) {
        view->lookAt(toFixed(o.lookX), toFixed(o.lookZ));
    } else {
        view->setHeading(static_cast<int>(std::lround(o.headingDegrees * 32768.0 / 360.0)));
    }
}

// The view's own buffer, its rows packed, as raw words to path.
bool writeGround(ref<Vterrain> view, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    for (int y = 0; y < view->getHeight() && f; y++) {
        f.write(reinterpret_cast<const char*>(view->m_pixels.a + y * view->ownStride()),
                static_cast<std::streamsize>(view->getWidth() * sizeof(int)));
    }
    return static_cast<bool>(f);
}

// Median milliseconds of full ground renders of the view as it stands.
double timeRenders(ref<Vterrain> view, int renders) {
    std::vector<double> ms;
    for (int i = 0; i < renders; i++) {
        view->m_dirty = true;
        auto start = std::chrono::steady_clock::now();
        view->renderTerrain();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One view of the map: the tee of `hole` (0: the camera of the options) and
// the options' sprites, written to out; prints the camera and the timing.
int renderView(const Options& o, const Scene& scene, int hole, const std::string& out) {
    int horizon, eye;
    layoutFor(o.height, horizon, eye);
    if (o.horizon >= 0) horizon = o.horizon;
    if (o.eye >= 0) eye = toFixed(o.eye);

    ref<Viewport> screen = new Viewport();
    screen->setWidthHeight(o.width, o.height);
    ref<Vterrain> view = new Vterrain(o.width, o.height, true);
    view->m_ground = scene.map;
    view->m_texLib = scene.lib;
    view->m_waterIndex = scene.water;
    view->setHorizon(horizon);
    view->setSkyGradient(SKY_TOP, SKY_BOTTOM);
    screen->add(view.get());

    if (hole > 0) {
        setUpTee(scene, view, hole, eye);
    } else {
        placeCamera(o, view, eye);
    }
    for (const Options::Sprite& s : o.sprites) {
        view->add(groundSprite(scene, s.picture, toFixed(s.x), toFixed(s.z), toFixed(s.size), 1));
    }

    screen->render();
    if (!PngWriter::writeRgb(out, screen->m_pixels.a, o.width, o.height)) {
        fprintf(stderr, "view3d: cannot write %s\n", out.c_str());
        return 2;
    }
    if (!o.ground.empty() && !writeGround(view, o.ground)) {
        fprintf(stderr, "view3d: cannot write %s\n", o.ground.c_str());
        return 2;
    }
    printf("%s: camera (%.2f, %.2f, %.2f) heading %.1f deg, horizon %d\n", out.c_str(), fromFixed(view->m_wx),
           fromFixed(view->m_wy), fromFixed(view->m_wz), view->getHeading() * 360.0 / 32768.0, horizon);
    if (o.timeRenders > 0) {
        printf("ground %dx%d: %.3f ms median of %d renders, %d threads\n", o.width, o.height,
               timeRenders(view, o.timeRenders), o.timeRenders, Vterrain::m_threads);
    }
    screen->removeAllStar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 1;
    }
    if (o.threads > 0) Vterrain::m_threads = o.threads;
    Scene scene = loadScene(o.data, o.map, o.course);
    if (!scene.found) {
        fprintf(stderr, "view3d: no map %s\n", o.map.c_str());
        return 1;
    }
    if (!scene.lib) fprintf(stderr, "view3d: no image library in %s: plain ground, no objects\n", o.data.c_str());

    if (!o.tees) return renderView(o, scene, o.hole, o.out);
    // Every hole of the course that lies on this map.
    std::string name = std::filesystem::path(o.map).filename().string();
    std::string stem = o.out.size() > 4 && o.out.compare(o.out.size() - 4, 4, ".png") == 0
                           ? o.out.substr(0, o.out.size() - 4)
                           : o.out;
    int status = 0, views = 0;
    for (int hole = 1; hole <= course::HOLES && status == 0; hole++) {
        if (course::mapName(o.course, hole - 1) != name) continue;
        status = renderView(o, scene, hole, stem + "_hole" + std::to_string(hole) + ".png");
        views++;
    }
    if (views == 0) fprintf(stderr, "view3d: %s holds no hole of course %d\n", name.c_str(), o.course);
    return views == 0 ? 1 : status;
}
