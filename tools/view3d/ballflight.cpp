// ballflight: one shot on a hole map through the game's own Vphob.
//
//   ballflight MAP [--data DIR] [--course N] [--hole N | --from X,Z]
//              [--club N --power PERCENT | --velocity VX,VY,VZ]
//              [--aim DEG | --at X,Z] [--wind SPEED,DEG] [--frame MS] [--png OUT.png]
//
// MAP is an SWF hole map (a path, or a name in DIR, the data folder). The
// ball starts on the ground at --from (yards), or on the tee of hole N, and
// is aimed at --aim degrees clockwise from north, at the point --at, or at
// the hole's aim point. --club (0 driver .. 9 pitching wedge, 10 putter) and
// --power (percent, default 100) launch it as the game's swing does;
// --velocity gives yards per second directly. --wind is the game's wind
// strength and the direction it blows towards. The ball is stepped frame by
// frame (--frame milliseconds, default 32) by the game's rules until the shot
// ends: at rest, in the cup (of hole N; without a hole there is none), in
// water, off the map, or after 30 s where the ball is. Prints the carry,
// roll, total distance, apex and flight time; --png draws the path over the
// overhead map (flight white, roll orange, landing red).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Golf.h"
#include "GroundClass.h"
#include "PngWriter.h"
#include "ShotRules.h"
#include "Vector.h"
#include "Vphob.h"
#include "course_table.h"
#include "scene.h"

using namespace view3d;

namespace {

constexpr int GRAVITY = -359834;
constexpr int MAP_SIDE = 512;
// No cup: a point further off the map than any ball on it comes.
constexpr int NO_CUP = -MAP_SIDE * YARD;

constexpr int CLUBS = 11;
const char* CLUB_NAME[CLUBS] = {"1W", "3W", "3i", "4i", "5i", "6i", "7i", "8i", "9i", "PW", "PT"};

struct Options {
    std::string map, png, data = defaultDataDir();
    int course = 0, hole = 0, club = -1, frameMs = 32;
    double power = 100;
    bool from = false, at = false, aimGiven = false, velocityGiven = false;
    double fromX = 256, fromZ = 256, atX = 0, atZ = 0, aimDegrees = 0;
    double vx = 0, vy = 0, vz = 0, windSpeed = 0, windDegrees = 0;
};

void usage() {
    fprintf(stderr,
            "usage: ballflight MAP [--data DIR] [--course N] [--hole N | --from X,Z]\n"
            "       [--club N --power PERCENT | --velocity VX,VY,VZ] [--aim DEG | --at X,Z]\n"
            "       [--wind SPEED,DEG] [--frame MS] [--png OUT.png]\n");
}

bool parse(int argc, char** argv, Options& o) {
    std::vector<const char*> plain;
    std::vector<double> v;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a.rfind("--", 0) == 0 && i + 1 >= argc) return false;
        if (a == "--data") {
            o.data = argv[++i];
        } else if (a == "--course") {
            o.course = std::clamp(atoi(argv[++i]), 0, 2);
        } else if (a == "--hole") {
            o.hole = atoi(argv[++i]);
            if (o.hole < 1 || o.hole > course::HOLES) return false;
        } else if (a == "--from" || a == "--at") {
            if (!parseNumbers(argv[++i], 2, v)) return false;
            bool start = a == "--from";
            (start ? o.from : o.at) = true;
            (start ? o.fromX : o.atX) = v[0];
            (start ? o.fromZ : o.atZ) = v[1];
        } else if (a == "--club") {
            o.club = atoi(argv[++i]);
            if (o.club < 0 || o.club >= CLUBS) return false;
        } else if (a == "--power") {
            o.power = std::clamp(atof(argv[++i]), 0.0, 100.0);
        } else if (a == "--velocity") {
            if (!parseNumbers(argv[++i], 3, v)) return false;
            o.velocityGiven = true;
            o.vx = v[0], o.vy = v[1], o.vz = v[2];
        } else if (a == "--aim") {
            o.aimGiven = true;
            o.aimDegrees = atof(argv[++i]);
        } else if (a == "--wind") {
            if (!parseNumbers(argv[++i], 2, v)) return false;
            o.windSpeed = v[0], o.windDegrees = v[1];
        } else if (a == "--frame") {
            o.frameMs = std::clamp(atoi(argv[++i]), 1, 60);
        } else if (a == "--png") {
            o.png = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            plain.push_back(argv[i]);
        }
    }
    if (plain.size() != 1 || (o.club < 0 && !o.velocityGiven)) return false;
    o.map = plain[0];
    return true;
}

int degrees(double d) { return static_cast<int>(std::lround(d * 32768.0 / 360.0)); }

struct Flight {
    std::vector<int> xs, zs;
    std::vector<bool> rolling;
    int landX = 0, landZ = 0;
    double flightTime = 0, totalTime = 0, apex = 0;
    bool landed = false;
    const char* end = "at rest";
};

double groundDistance(int x0, int z0, int x1, int z1) { return std::hypot(fromFixed(x1 - x0), fromFixed(z1 - z0)); }

// The frames of the game's flight, each recorded, until the rules end the shot.
Flight fly(const Scene& scene, ref<Vphob> ball, ShotRules& rules, int frameMs) {
    Flight f;
    ref<Vector> p = ball->getPosition();
    int y0 = p->m_y;
    rules.start(p->m_x, p->m_z);
    for (;;) {
        ShotRules::Move move = rules.frame(*ball, *scene.map, frameMs);
        f.totalTime = rules.m_flightMs / 1000.0;
        f.apex = std::max(f.apex, fromFixed(p->m_y - y0));
        // A rolling ball touches the ground only on every other sub-step;
        // between contacts it lies exactly on it.
        bool touching = ball->m_onGround || ball->m_altitude == 0;
        if (touching && !f.landed) {
            f.landed = true;
            f.landX = p->m_x, f.landZ = p->m_z;
            f.flightTime = f.totalTime;
        }
        f.xs.push_back(p->m_x), f.zs.push_back(p->m_z), f.rolling.push_back(f.landed);
        switch (move) {
            case ShotRules::Move::Flying: break;
            case ShotRules::Move::Rest: f.end = rules.timedOut() ? "ended still moving" : "at rest"; return f;
            case ShotRules::Move::Holed: f.end = "in the cup"; return f;
            case ShotRules::Move::Water: f.end = "in the water"; return f;
            case ShotRules::Move::Out: f.end = "out of bounds"; return f;
        }
    }
}

void dot(std::vector<int>& px, int x, int z, int radius, int color) {
    int cx = x >> 15, cz = z >> 15;
    for (int dz = -radius; dz <= radius; dz++) {
        for (int dx = -radius; dx <= radius; dx++) {
            int u = cx + dx, w = cz + dz;
            if (dx * dx + dz * dz > radius * radius || u < 0 || w < 0 || u >= MAP_SIDE || w >= MAP_SIDE) continue;
            px[w * MAP_SIDE + u] = color;
        }
    }
}

bool drawPath(const Scene& scene, const Flight& f, int startX, int startZ, const std::string& path) {
    std::vector<int> px(MAP_SIDE * MAP_SIDE);
    Array<int> frame(MAP_SIDE * MAP_SIDE);
    scene.map->rescale(0, 0, 32768);
    scene.map->draw(frame, MAP_SIDE, MAP_SIDE, 0, 0, MAP_SIDE, MAP_SIDE);
    std::copy(frame.a, frame.a + frame.length, px.begin());
    dot(px, startX, startZ, 3, 0x2040FF);
    for (size_t i = 0; i < f.xs.size(); i++) dot(px, f.xs[i], f.zs[i], 1, f.rolling[i] ? 0xFF9020 : 0xFFFFFF);
    if (f.landed) dot(px, f.landX, f.landZ, 3, 0xE02020);
    if (!f.xs.empty()) dot(px, f.xs.back(), f.zs.back(), 2, 0x000000);
    return PngWriter::writeRgb(path, px.data(), MAP_SIDE, MAP_SIDE);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 1;
    }
    Scene scene = loadScene(o.data, o.map, o.course);
    if (!scene.found) {
        fprintf(stderr, "ballflight: no map %s\n", o.map.c_str());
        return 1;
    }
    int x = toFixed(o.fromX), z = toFixed(o.fromZ), aim = degrees(o.aimDegrees);
    bool aimed = o.aimGiven;
    ref<ShotRules> rules = new ShotRules();
    rules->setCup(NO_CUP, 0, NO_CUP);
    if (o.hole > 0) {
        const course::HolePoints& h = course::holePoints(o.course, o.hole - 1);
        if (!o.from) x = h.teeX * YARD, z = h.teeZ * YARD;
        if (!o.at && !aimed) o.at = true, o.atX = h.aimX, o.atZ = h.aimZ;
        int cupX = h.cupX * YARD, cupZ = h.cupZ * YARD;
        rules->setCup(cupX, scene.map->getHeight(cupX, cupZ), cupZ);
    }
    ref<V> maths = new V();
    if (o.at && !aimed) aim = maths->fatan2(toFixed(o.atX) - x, z - toFixed(o.atZ));

    Vphob::m_gravity = GRAVITY;
    ref<Vphob> ball = new Vphob();
    ball->setGround(scene.map);
    ball->setPosition(x, scene.map->getHeight(x, z), z);
    if (o.velocityGiven) {
        ball->setVelocity(toFixed(o.vx), toFixed(o.vy), toFixed(o.vz));
    } else {
        Golf::launchVelocity(o.club, static_cast<int>(o.power * 65536), aim, ball->m_velocity);
    }
    int s = V::fmul(toFixed(o.windSpeed), 196836), w = degrees(o.windDegrees);
    ball->m_wind->m_x = V::fmul(s, V::fsin(w));
    ball->m_wind->m_z = -V::fmul(s, V::fcos(w));

    ref<Vector> v = ball->m_velocity;
    printf("launch from (%.1f, %.1f) at %.1f deg: %s%s velocity (%.2f, %.2f, %.2f) y/s, wind (%.2f, %.2f) y/s\n",
           fromFixed(x), fromFixed(z), aim * 360.0 / 32768.0, o.club >= 0 && !o.velocityGiven ? CLUB_NAME[o.club] : "",
           o.club >= 0 && !o.velocityGiven ? "" : "given", fromFixed(v->m_x), fromFixed(v->m_y), fromFixed(v->m_z),
           fromFixed(ball->m_wind->m_x), fromFixed(ball->m_wind->m_z));

    Flight f = fly(scene, ball, *rules, o.frameMs);
    ref<Vector> end = ball->getPosition();
    double carry = f.landed ? groundDistance(x, z, f.landX, f.landZ) : 0;
    double total = groundDistance(x, z, end->m_x, end->m_z);
    double roll = f.landed ? groundDistance(f.landX, f.landZ, end->m_x, end->m_z) : 0;
    printf("carry %.1f yd, roll %.1f yd, total %.1f yd, apex %.1f yd, flight %.2f s, %s after %.2f s at (%.1f, %.1f)\n",
           carry, roll, total, f.apex, f.flightTime, f.end, f.totalTime, fromFixed(end->m_x), fromFixed(end->m_z));
    if (!o.png.empty() && !drawPath(scene, f, x, z, o.png)) {
        fprintf(stderr, "ballflight: cannot write %s\n", o.png.c_str());
        return 2;
    }
    return 0;
}
