// The golfers: each frame of the swing and the putt posed from golfers.txt,
// placed in 3D (x towards the ball, y up, z towards the target, metres) and
// drawn as the camera behind the ball sees it: a right-handed golfer left of
// the ball, facing it. Parts are shaded capsules and hulls, painted back to
// front, lit from the upper left. The anchor of every picture is the ball.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "art.h"
#include "draw.h"
#include "figure.h"

namespace art {
namespace {

// Turns the poses of each golfer into cropped pictures and records where the ball lies in each.
// For a stroke, the address pose is solved once into the ball's place, the swing plane and the
// club's line. Each frame then takes an interpolated pose, places the torso, legs, arms and club
// from it in metres, and queues shaded parts. The parts are sorted by depth and painted only when
// all are queued, then the canvas is cut to its ink. All frames of a stroke share one SwingFrame,
// which keeps the ball still from picture to picture.
constexpr double kPixelsPerMetre = 52;
// View splits the upright of the picture with this angle: a point on the ground one metre beyond
// the ball appears about 7 pixels higher (52 * sin 8°).
constexpr double kElevation = 8 * kPi / 180;  // the camera looks down a little
const Vec3 kUp{0, 1, 0};
const Vec3 kTowardsBall{1, 0, 0};
const Vec3 kTowardsTarget{0, 0, 1};

// Body measurements of a golfer, scaled from a 1.8 m figure.
struct Dimensions {
    // Declared first because the initialisers below read both, and members are initialised in
    // order of declaration. k is 1 for a 1.8 m figure; build widens the hips and shoulders but
    // lengthens nothing.
    double k, build;
    double stance, ankle, shin, thigh, hip, spine, neck, head, shoulder, upperArm, foreArm, club, putter;
    explicit Dimensions(const Golfer& g)
        : k(g.height / 1.8), build(g.build), stance(0.19 * k), ankle(0.08 * k), shin(0.45 * k), thigh(0.45 * k),
          hip(0.085 * k * build), spine(0.52 * k), neck(0.06 * k), head(0.12 * k), shoulder(0.18 * k * build),
          upperArm(0.29 * k), foreArm(0.31 * k), club(0.50 * g.height), putter(0.47 * g.height) {}
};

// Where the swing happens: fixed by the address pose of a stroke.
struct SwingFrame {
    Vec3 centre;     // between the shoulders at address
    // Turned about `axis` by the pose's arm angle, so its length stays the same through the
    // stroke.
    Vec3 armVector;  // centre to the lead hand at address
    Vec3 clubDir;    // along the shaft at address, towards the head
    Vec3 toe;        // from the hosel along the club face at address
    Vec3 axis;       // normal of the swing plane
    // Also the origin of the View, so this point falls on the same canvas pixel in each frame.
    Vec3 ball;       // centre of the club face at address, on the ground
    double clubLength;
    Pose address;
};

// Joints are points in metres; the Fwd, Side and Up members, facing, clubDir and toe are
// directions. L is the side towards the target (positive z), R the other.
struct Body {
    Vec3 pelvis, hipL, hipR, kneeL, kneeR, ankleL, ankleR, heelL, toeL, heelR, toeR;
    Vec3 up, chestFwd, chestSide, waistFwd, waistSide, hipFwd, hipSide;
    Vec3 neck, head, facing, headUp;
    Vec3 shoulderL, shoulderR, elbowL, elbowR, handL, handR;
    Vec3 grip, clubDir, hosel, toe;
};

// The middle joint of a two-bone limb from root to end, bending towards `pole`.
Vec3 bend(Vec3 root, Vec3 end, double l1, double l2, Vec3 pole) {
    Vec3 d = end - root;
    double dist = length(d);
    Vec3 axis = normalize(d);
    // A target out of reach lengthens both bones in proportion instead of leaving a gap: bones of
    // 0.45 and 0.45 over a distance of 1.0 put the joint at 0.5.
    if (dist >= l1 + l2) return root + axis * (dist * l1 / (l1 + l2));  // stretched straight
    // The cosine rule gives how far along the axis the joint lies, and h how far off it. Bones of
    // 0.45 and 0.45 over 0.8 give a = 0.4 and h = 0.21.
    double a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
    // When the end is nearer than the difference of the bones, a exceeds l1; the clamp keeps the
    // root real.
    double h = std::sqrt(std::max(0.0, l1 * l1 - a * a));
    // Taking out the pole's part along the limb leaves a sideways direction square to it, so the
    // bones keep their lengths.
    Vec3 side = normalize(pole - axis * dot(pole, axis));
    return root + axis * a + side * h;
}

Vec3 rotateY(Vec3 v, double deg) { return rotate(v, kUp, deg); }

// Comes before the legs and arms, which start from the hips, shoulders and spine axes set here.
// The hips turn about the vertical, the chest about the leaning spine. Positive turns go away from
// the target, as in a backswing.
void placeTorso(const Dimensions& dm, const Pose& p, Body& b) {
    // Leaning forward pushes the pelvis back from the ball: a tilt of 30 degrees gives x = -0.12
    // k. With no drop the hips stand 0.9 k above the left ankle, a full leg's length, so that leg
    // is straight; `drop` is what bends the knee.
    b.pelvis = {-0.05 * dm.k - 0.14 * dm.k * std::sin(p.tilt * kPi / 180), dm.ankle + dm.shin + dm.thigh - p.drop * dm.k,
                p.shift * dm.k};
    b.hipFwd = rotateY(kTowardsBall, p.hips);
    b.hipSide = rotateY(kTowardsTarget, p.hips);
    b.hipL = b.pelvis + b.hipSide * dm.hip;
    b.hipR = b.pelvis - b.hipSide * dm.hip;
    double t = p.tilt * kPi / 180;
    Vec3 up0{std::sin(t), std::cos(t), 0}, fwd0{std::cos(t), -std::sin(t), 0};
    // A positive side bend tips the spine away from the target. The same rotation is applied to
    // fwd and side below, which keeps the three axes square to one another.
    b.up = rotate(up0, kTowardsBall, -p.side);
    Vec3 fwd = rotate(fwd0, kTowardsBall, -p.side), side = rotate(kTowardsTarget, kTowardsBall, -p.side);
    b.chestFwd = rotate(fwd, b.up, p.chest);
    b.chestSide = rotate(side, b.up, p.chest);
    // The waist takes the mean turn, so the body twists gradually: chest 80 and hips 40 give 60.
    b.waistFwd = rotate(fwd, b.up, (p.chest + p.hips) / 2);
    b.waistSide = rotate(side, b.up, (p.chest + p.hips) / 2);
    Vec3 base = b.pelvis + b.up * dm.spine;
    b.shoulderL = base + b.chestSide * dm.shoulder - b.chestFwd * (0.02 * dm.k);
    b.shoulderR = base - b.chestSide * dm.shoulder - b.chestFwd * (0.02 * dm.k);
    b.neck = base + b.up * (0.03 * dm.k);
    // The head stays over the ball through the swing; it turns to follow the ball after impact.
    Vec3 headDir = normalize(b.up + fwd * 0.55);
    // headDir is built from fwd, which lacks the chest turn, so turning the shoulders alone does
    // not move the head.
    b.head = b.neck + headDir * (dm.neck + dm.head * 0.8);
    // As the head turns to the target it also straightens: at 60 degrees half of kUp is added to
    // the tilted direction.
    b.headUp = normalize(rotate(headDir, kUp, -p.head * 0.3) + kUp * (p.head / 120));
}

void placeLegs(const Dimensions& dm, const Pose& p, Body& b) {
    // The left foot is the same in each pose; only the knee and hip above it move.
    b.ankleL = {0, dm.ankle, dm.stance};
    b.heelL = b.ankleL + Vec3{-0.05 * dm.k, -0.06 * dm.k, 0};
    b.toeL = b.ankleL + Vec3{0.16 * dm.k, -0.065 * dm.k, 0.02 * dm.k};
    // The right foot rolls up onto its toe in the follow-through, heel turning back.
    b.toeR = {0.15 * dm.k, 0.015 * dm.k, -dm.stance + 0.06 * dm.k * p.heel};
    // The right foot is built from the toe backwards, so the toe is the pivot when the heel lifts.
    Vec3 toHeel{-0.2 * dm.k, 0.02 * dm.k, 0};
    // heel runs from 0, flat, towards 1, rolled up by 70 degrees, which lifts the heel about 0.19
    // k above the toe. The negative sign is what makes it rise.
    toHeel = rotate(toHeel, kTowardsTarget, -70 * p.heel);
    toHeel = rotateY(toHeel, -55 * p.heel);
    b.heelR = b.toeR + toHeel;
    // The foot's own upright takes the same two rotations, so the ankle stays seated on the foot
    // as it rolls.
    Vec3 footUp = normalize(rotateY(rotate(kUp, kTowardsTarget, -70 * p.heel), -55 * p.heel));
    b.ankleR = b.heelR + normalize(b.toeR - b.heelR) * (0.05 * dm.k) + footUp * (0.06 * dm.k);
    // The knees bend towards the ball, each 10 degrees outwards, and follow two fifths of the hip
    // turn.
    Vec3 kneePoleL = rotateY(kTowardsBall, p.hips * 0.4 - 10);
    // The lower angle wins, so a lifted right heel swings that knee in towards the target: with
    // heel 1 and hips at -60, the choice is between -14 and -60, and -60 is used.
    Vec3 kneePoleR = rotateY(kTowardsBall, std::min(p.hips * 0.4 + 10, -p.heel * 70 + 10));
    b.kneeL = bend(b.hipL, b.ankleL, dm.thigh, dm.shin, kneePoleL);
    b.kneeR = bend(b.hipR, b.ankleR, dm.thigh, dm.shin, kneePoleR);
}

// Needs placeTorso's results. The club path is set first and the arms are fitted to it, so the
// hands stay on the shaft whatever the shoulders do.
void placeArmsAndClub(const Dimensions& dm, const SwingFrame& sf, const Pose& p, Body& b) {
    // Only the change since address moves the swing centre, and just 0.6 of the sideways shift. At
    // address the offset is zero and the grip returns to its solved place.
    Vec3 centre = sf.centre + Vec3{0, -(p.drop - sf.address.drop) * dm.k, (p.shift - sf.address.shift) * dm.k * 0.6};
    b.grip = centre + rotate(sf.armVector, sf.axis, p.arm);
    // The hinge adds to the arm angle: arm 90 with hinge 80 turns the club 170 degrees from
    // address. The toe takes the same angle so that the club head stays square to its shaft.
    b.clubDir = rotate(sf.clubDir, sf.axis, p.arm + p.hinge);
    b.toe = rotate(sf.toe, sf.axis, p.arm + p.hinge);
    b.hosel = b.grip + b.clubDir * sf.clubLength;
    // The left hand holds the shaft above the right: 3 cm and 11 cm down from the grip on a 1.8 m
    // figure.
    b.handL = b.grip + b.clubDir * (0.03 * dm.k);
    b.handR = b.grip + b.clubDir * (0.11 * dm.k);
    Vec3 down = b.up * -1, back = b.chestFwd * -0.3;
    // Each elbow points down, a little back and out to its own side.
    b.elbowL = bend(b.shoulderL, b.handL, dm.upperArm, dm.foreArm, down + back + b.chestSide * 0.35);
    b.elbowR = bend(b.shoulderR, b.handR, dm.upperArm, dm.foreArm, down + back - b.chestSide * 0.35);
    // The gaze starts at the ball's address position. A positive head angle turns it towards the
    // target and lifts it.
    Vec3 ahead = normalize(sf.ball - b.head);
    b.facing = normalize(rotateY(ahead, -p.head) + kUp * (p.head / 150));
}

Body pose(const Dimensions& dm, const SwingFrame& sf, const Pose& p) {
    Body b;
    placeTorso(dm, p, b);
    placeLegs(dm, p, b);
    placeArmsAndClub(dm, sf, p, b);
    return b;
}

// The address pose fixes the hands, the club's lie and the ball.
SwingFrame swingFrame(const Dimensions& dm, const Pose& address, double clubLength, double handAngle) {
    SwingFrame sf;
    // Kept so that placeArmsAndClub can measure drop and shift against it.
    sf.address = address;
    sf.clubLength = clubLength;
    Body b;
    // Only the shoulders are needed here; the arms cannot be placed yet, as they depend on the
    // frame being built.
    placeTorso(dm, address, b);
    sf.centre = (b.shoulderL + b.shoulderR) * 0.5;
    // The hands hang at nine tenths of the arm's length from the centre. For a 1.8 m figure and 16
    // degrees that is about 15 cm towards the ball and 52 cm down.
    double a = handAngle * kPi / 180, reach = 0.9 * (dm.upperArm + dm.foreArm);
    Vec3 hands = sf.centre + Vec3{std::sin(a) * reach, -std::cos(a) * reach, 0.05 * dm.k};
    sf.armVector = hands - sf.centre;
    double sole = 0.012;  // the hosel sits this high above the ground
    double dy = hands.y - sole, dz = hands.z;
    // Pythagoras finds how far out the hosel lies so that the shaft, ending at sole height on z =
    // 0, has exactly clubLength. The lower limit keeps dx at 0.1 m or more when the club is too
    // short to reach.
    double dx = std::sqrt(std::max(0.01, clubLength * clubLength - dy * dy - dz * dz));
    Vec3 hosel{hands.x + dx, sole, 0};
    sf.clubDir = normalize(hosel - hands);
    // The ball direction with its part along the shaft removed, then laid flat on the ground by
    // the next step.
    sf.toe = normalize(kTowardsBall - sf.clubDir * dot(kTowardsBall, sf.clubDir));
    sf.toe = normalize(Vec3{sf.toe.x, 0, sf.toe.z});
    sf.ball = hosel + sf.toe * (0.04 * dm.k) + Vec3{0, -sole, 0};
    // The swing plane holds the target line and the line from ball to centre. With this order of
    // the cross product a positive arm angle takes the club away from the target.
    sf.axis = normalize(cross(normalize(sf.centre - sf.ball), kTowardsTarget));
    return sf;
}

// --- Drawing ------------------------------------------------------------------

struct Screen {
    double x, y;
};

struct View {
    Vec3 ball;
    double anchorX, anchorY;
    Screen at(Vec3 v) const {
        Vec3 d = v - ball;
        // A parallel projection: distance does not shrink anything, and the ball lands exactly on
        // the anchor. Height is subtracted because screen y grows downwards.
        return {anchorX + d.x * kPixelsPerMetre,
                anchorY - (d.y * std::cos(kElevation) + d.z * std::sin(kElevation)) * kPixelsPerMetre};
    }
    // Distance along the line of sight in metres; larger is further from the camera.
    double depth(Vec3 v) const { return v.z * std::cos(kElevation) - v.y * std::sin(kElevation); }
};

// Each channel is scaled and clamped by itself, so a bright one cannot spill into its neighbour:
// 0xFF at 1.28 stays 0xFF, while 0x80 becomes 0xA3.
unsigned tone(unsigned hex, double k) {
    auto ch = [&](int s) { return static_cast<unsigned>(std::clamp(((hex >> s) & 255) * k, 0.0, 255.0)); };
    return ch(16) << 16 | ch(8) << 8 | ch(0);
}

// Outline a little darker than the part itself, then a fill shaded across.
void shadePath(cairo_t* cr, unsigned base, Screen lit, Screen dark) {
    // Works on the path already set in cr. The outline is stroked first and the fill then covers
    // its inner half, leaving about half a pixel of dark edge outside.
    setColor(cr, tone(base, 0.32), 0.9);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(lit.x, lit.y, dark.x, dark.y);
    addStop(p, 0, tone(base, 1.28));
    addStop(p, 0.45, base);
    addStop(p, 1, tone(base, 0.62));
    cairo_set_source(cr, p);
    // The context holds its own reference, so the pattern lives on until the fill is done.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

// A tapered limb between two screen circles, shaded across its axis.
void capsulePath(cairo_t* cr, Screen a, double ra, Screen b, double rb) {
    double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
    cairo_new_path(cr);
    // One circle lies inside the other, so no common tangents exist; the larger circle is the
    // whole shape.
    if (d <= std::abs(ra - rb) + 0.01) {
        Screen c = ra > rb ? a : b;
        cairo_arc(cr, c.x, c.y, std::max(ra, rb), 0, 2 * kPi);
        return;
    }
    // alpha is the angle from the axis to the tangent points. Equal radii give 90 degrees and two
    // half circles; radii 4 and 2 at a distance of 10 give about 78, so the wider end gets the
    // longer arc.
    double phi = std::atan2(dy, dx), alpha = std::acos(std::clamp((ra - rb) / d, -1.0, 1.0));
    cairo_arc(cr, a.x, a.y, ra, phi + alpha, phi + 2 * kPi - alpha);
    cairo_arc(cr, b.x, b.y, rb, phi - alpha, phi + alpha);
    cairo_close_path(cr);
}

void drawCapsule(cairo_t* cr, Screen a, double ra, Screen b, double rb, unsigned base) {
    capsulePath(cr, a, ra, b, rb);
    double dx = b.x - a.x, dy = b.y - a.y, d = std::max(0.01, std::hypot(dx, dy));
    double nx = -dy / d, ny = dx / d;
    // The normal can point to either side of the limb, depending on the order of its ends;
    // flipping it keeps the light on the same side for both.
    if (nx + ny > 0) nx = -nx, ny = -ny;  // towards the upper left
    double r = std::max(ra, rb);
    Screen mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (d < r) nx = ny = -0.7071;  // nearly round: light it as a ball
    shadePath(cr, base, {mid.x + nx * r, mid.y + ny * r}, {mid.x - nx * r, mid.y - ny * r});
}

// Monotone chain: after sorting by x, then y, the first pass builds one side of the hull and the
// second returns along the other. Points on a straight edge are dropped, since a turn of zero also
// pops.
std::vector<Screen> convexHull(std::vector<Screen> pts) {
    std::sort(pts.begin(), pts.end(), [](Screen a, Screen b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](Screen o, Screen a, Screen b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Screen> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // t marks the end of the first chain, so the way back cannot pop its points.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again; that repeat is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

void drawHull(cairo_t* cr, const std::vector<Screen>& pts, unsigned base) {
    std::vector<Screen> hull = convexHull(pts);
    // Points that fall on one line enclose no area, so nothing is drawn.
    if (hull.size() < 3) return;
    cairo_new_path(cr);
    // The bounding box supplies the shading's direction, from its upper left corner to its lower
    // right.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Screen s : hull) {
        cairo_line_to(cr, s.x, s.y);
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    cairo_close_path(cr);
    shadePath(cr, base, {x0, y0}, {x1, y1});
}

// Points round a body cross-section: an ellipse across `side` and `fwd` at `centre`.
void ring(std::vector<Screen>& out, const View& v, Vec3 centre, Vec3 side, Vec3 fwd, double w, double d) {
    // Sixteen points, 22.5 degrees apart, are appended to what `out` already holds. Several rings
    // in one list thus become a single hull.
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * kPi / 16;
        out.push_back(v.at(centre + side * (w * std::cos(a)) + fwd * (d * std::sin(a))));
    }
}

// Drawing is held back as a function because the order is known only after all parts are queued.
struct Part {
    double depth;
    std::function<void(cairo_t*)> draw;
};

// Queues parts in any order and paints them by depth. A bias is in metres along the line of sight:
// negative brings a part nearer and so later in the painting, positive sends it back.
class Painter {
public:
    Painter(const Golfer& g, const Dimensions& dm, const View& v) : m_g(g), m_dm(dm), m_v(v) {}

    void limb(Vec3 a, double ra, Vec3 b, double rb, const std::string& colour, double bias = 0) {
        Screen sa = m_v.at(a), sb = m_v.at(b);
        // Thin parts keep a radius of at least 0.6 pixels so that they do not fade out at this
        // scale.
        double pa = std::max(0.6, ra * kPixelsPerMetre), pb = std::max(0.6, rb * kPixelsPerMetre);
        unsigned c = m_g.colour(colour);
        // A limb sorts by its midpoint alone, so a long one crossing others in depth needs
        // splitting, as paintClub does. The captures are copies, since the function runs later.
        add((a + b) * 0.5, bias, [=](cairo_t* cr) { drawCapsule(cr, sa, pa, sb, pb, c); });
    }
    void hull(Vec3 centre, std::vector<Screen> pts, const std::string& colour, double bias = 0) {
        unsigned c = m_g.colour(colour);
        add(centre, bias, [pts = std::move(pts), c](cairo_t* cr) { drawHull(cr, pts, c); });
    }
    void custom(Vec3 at, double bias, std::function<void(cairo_t*)> f) { add(at, bias, std::move(f)); }
    void paint(cairo_t* cr) {
        // The furthest part comes first; a stable sort keeps the order of queuing between equal
        // depths.
        std::stable_sort(m_parts.begin(), m_parts.end(), [](const Part& a, const Part& b) { return a.depth > b.depth; });
        for (const Part& p : m_parts) p.draw(cr);
    }
    const View& view() const { return m_v; }

private:
    void add(Vec3 at, double bias, std::function<void(cairo_t*)> f) { m_parts.push_back({m_v.depth(at) + bias, std::move(f)}); }
    // The golfer, dimensions and view are held by reference and must outlive the painter;
    // drawFrame keeps them for its whole run.
    const Golfer& m_g;
    const Dimensions& m_dm;
    const View& m_v;
    std::vector<Part> m_parts;
};

void paintLegs(Painter& pt, const Golfer& g, const Dimensions& dm, const Body& b) {
    double w = dm.build;
    const std::string thighColour = g.skirt ? "skin" : "lower";
    for (int s = 0; s < 2; ++s) {
        Vec3 hip = s ? b.hipR : b.hipL, knee = s ? b.kneeR : b.kneeL, ankle = s ? b.ankleR : b.ankleL;
        Vec3 heel = s ? b.heelR : b.heelL, toe = s ? b.toeR : b.toeL;
        // Thigh and shin share the radius at the knee, so the two capsules meet without a step.
        // Build widens the legs but not the feet.
        pt.limb(hip, 0.075 * dm.k * w, knee, 0.055 * dm.k * w, thighColour);
        pt.limb(knee, 0.055 * dm.k * w, ankle, 0.04 * dm.k * w, g.skirt ? "skin" : "lower");
        if (g.skirt) pt.limb(ankle + (knee - ankle) * 0.12, 0.042 * dm.k, ankle, 0.042 * dm.k, "socks", -0.001);
        pt.limb(heel + Vec3{0, 0.03 * dm.k, 0}, 0.04 * dm.k, toe + Vec3{0, 0.025 * dm.k, 0}, 0.035 * dm.k, "shoes", -0.002);
    }
}

void paintTorso(Painter& pt, const Golfer& g, const Dimensions& dm, const Body& b) {
    const View& v = pt.view();
    double w = dm.build;
    std::vector<Screen> lower;
    // One hull round a ring at the hips and one at the waist, each with its own turn, shows the
    // twist between them.
    ring(lower, v, b.pelvis, b.hipSide, b.hipFwd, dm.hip + 0.07 * dm.k * w, 0.13 * dm.k);
    ring(lower, v, b.pelvis + b.up * (0.2 * dm.k), b.waistSide, b.waistFwd, 0.15 * dm.k * w, 0.12 * dm.k);
    if (g.skirt)  // a pleated skirt flaring down over the thighs
        ring(lower, v, b.pelvis + kUp * (-0.2 * dm.k), b.hipSide, b.hipFwd, dm.hip + 0.1 * dm.k * w, 0.15 * dm.k);
    pt.hull(b.pelvis, lower, "lower", 0.02);
    std::vector<Screen> shirt;
    // The shirt starts at 0.17 k above the pelvis and the trousers or skirt reach 0.2 k, an
    // overlap that closes the waist in any pose.
    ring(shirt, v, b.pelvis + b.up * (0.17 * dm.k), b.waistSide, b.waistFwd, 0.155 * dm.k * w, 0.125 * dm.k);
    ring(shirt, v, b.pelvis + b.up * (0.36 * dm.k), b.chestSide, b.chestFwd, 0.18 * dm.k * w, 0.14 * dm.k);
    ring(shirt, v, b.pelvis + b.up * (0.5 * dm.k), b.chestSide, b.chestFwd, 0.17 * dm.k * w, 0.1 * dm.k);
    Vec3 chest = b.pelvis + b.up * (0.3 * dm.k);
    pt.hull(chest, shirt, "shirt", 0.01);
    // Belt line where the shirt is tucked in.
    Vec3 beltL = b.pelvis + b.up * (0.17 * dm.k) + b.waistFwd * (0.1 * dm.k);
    pt.limb(beltL + b.waistSide * (0.12 * dm.k), 0.014 * dm.k, beltL - b.waistSide * (0.12 * dm.k), 0.014 * dm.k, "belt", -0.02);
    // The bias sorts the collar 4 cm further away than its place.
    pt.limb(b.neck - b.up * (0.02 * dm.k), 0.055 * dm.k, b.neck, 0.05 * dm.k, "collar", 0.04);
}

void paintArms(Painter& pt, const Golfer&, const Dimensions& dm, const Body& b) {
    for (int s = 0; s < 2; ++s) {
        Vec3 sh = s ? b.shoulderR : b.shoulderL, el = s ? b.elbowR : b.elbowL, hand = s ? b.handR : b.handL;
        // The sleeve covers 55 percent of the upper arm and is wider than the skin below it, so
        // the arm does not show through its sides.
        Vec3 sleeveEnd = sh + (el - sh) * 0.55;
        pt.limb(sh, 0.055 * dm.k * dm.build, el, 0.042 * dm.k, "skin");
        pt.limb(sh, 0.062 * dm.k * dm.build, sleeveEnd, 0.052 * dm.k, "shirt", -0.001);
        pt.limb(el, 0.04 * dm.k, hand, 0.03 * dm.k, "skin");
        // The hand lies along the shaft rather than the forearm, so it seems closed on the club;
        // the left one wears the glove.
        pt.limb(hand, 0.04 * dm.k, hand + b.clubDir * (0.04 * dm.k), 0.036 * dm.k, s ? "skin" : "glove", -0.003);
    }
}

void paintClub(Painter& pt, const Dimensions& dm, const Body& b, double clubLength, bool putter) {
    const View& v = pt.view();
    unsigned grip = 0x26262A, shaft = 0xB4B8BE, head = putter ? 0x3A3C40 : 0xC4C8CE;
    // The shaft in short pieces, so that each sorts into its own depth.
    const int pieces = 6;
    // Piece 0 is the grip, a sixth of the club: 15 cm of a 0.9 m club.
    for (int i = 0; i < pieces; ++i) {
        Vec3 a = b.grip + b.clubDir * (clubLength * i / pieces), c = b.grip + b.clubDir * (clubLength * (i + 1) / pieces);
        bool isGrip = i == 0;
        Screen sa = v.at(a), sc = v.at(c);
        double r = isGrip ? 0.95 : 0.55;
        unsigned col = isGrip ? grip : shaft;
        pt.custom((a + c) * 0.5, 0, [=](cairo_t* cr) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, sa.x, sa.y);
            cairo_line_to(cr, sc.x, sc.y);
            setColor(cr, col);
            cairo_set_line_width(cr, 2 * r);
            cairo_stroke(cr);
        });
    }
    Vec3 tip = b.hosel + b.toe * ((putter ? 0.1 : 0.08) * dm.k);
    // The captures copy the view and the body, as this runs from paint after the function has
    // returned.
    pt.custom(b.hosel, -0.01, [=](cairo_t* cr) { drawCapsule(cr, v.at(b.hosel), 1.3, v.at(tip), putter ? 1.5 : 1.7, head); });
}

void paintHead(Painter& pt, const Golfer& g, const Dimensions& dm, const Body& b) {
    const View& v = pt.view();
    Screen c = v.at(b.head);
    double r = dm.head * kPixelsPerMetre;
    // Projecting a point one metre along each direction gives its slant on the screen. Scaled to
    // unit length below, f and u place the features in multiples of r, so the profile keeps its
    // size however the head turns.
    Screen f0 = v.at(b.head + b.facing), u0 = v.at(b.head + b.headUp);
    // The floor of 0.01 prevents a division by zero when the direction points straight along the
    // line of sight.
    double fx = f0.x - c.x, fy = f0.y - c.y, fl = std::max(0.01, std::hypot(fx, fy));
    double ux = u0.x - c.x, uy = u0.y - c.y, ul = std::max(0.01, std::hypot(ux, uy));
    fx /= fl, fy /= fl, ux /= ul, uy /= ul;
    pt.limb(b.neck, 0.045 * dm.k, b.head - b.headUp * (dm.head * 0.5), 0.045 * dm.k, "skin", 0.005);
    unsigned skin = g.colour("skin"), hair = g.colour("hair"), cap = g.colour("cap"), band = g.colour("capband");
    bool hasCap = g.cap;
    // The head is one part, so its layers keep the order written here instead of being sorted
    // among the body.
    pt.custom(b.head, 0, [=](cairo_t* cr) {
        if (!hasCap) {  // the ponytail hangs behind the head
            Screen a{c.x - fx * r * 0.75 + ux * r * 0.35, c.y - fy * r * 0.75 + uy * r * 0.35};
            Screen e{c.x - fx * r * 1.45 - ux * r * 0.8, c.y - fy * r * 1.45 - uy * r * 0.8};
            drawCapsule(cr, a, r * 0.42, e, r * 0.26, hair);
        }
        // The face in profile: nose and chin standing out of the head's circle.
        Screen nose{c.x + fx * r * 0.95 - ux * r * 0.15, c.y + fy * r * 0.95 - uy * r * 0.15};
        Screen chin{c.x + fx * r * 0.6 - ux * r * 0.75, c.y + fy * r * 0.6 - uy * r * 0.75};
        cairo_new_path(cr);
        cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
        // A new sub-path stops cairo from joining the circles with a line. All three are stroked
        // before they are filled together, so the outlines inside the head vanish under the fill.
        cairo_new_sub_path(cr);
        cairo_arc(cr, nose.x, nose.y, r * 0.2, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, chin.x, chin.y, r * 0.35, 0, 2 * kPi);
        shadePath(cr, skin, {c.x - r, c.y - r}, {c.x + r, c.y + r});
        setColor(cr, 0x2A1A14, 0.85);  // the eye, in the shade of the brim
        cairo_arc(cr, c.x + fx * r * 0.62 + ux * r * 0.12, c.y + fy * r * 0.62 + uy * r * 0.12, r * 0.1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_save(cr);
        // Hair, ear and cap are drawn larger than needed and trimmed to the head's circle; 0.3
        // pixels less leaves the dark outline visible.
        cairo_arc(cr, c.x, c.y, r - 0.3, 0, 2 * kPi);
        cairo_clip(cr);
        // Hair over the back and the top of the head, an ear at the side.
        setColor(cr, hair);
        cairo_arc(cr, c.x - fx * r * 0.55 + ux * r * 0.25, c.y - fy * r * 0.55 + uy * r * 0.25, r * 0.85, 0, 2 * kPi);
        cairo_fill(cr);
        setColor(cr, tone(skin, 0.8));
        cairo_arc(cr, c.x - fx * r * 0.05, c.y - fy * r * 0.05, r * 0.22, 0, 2 * kPi);
        cairo_fill(cr);
        // The cap's crown, or the visor's band.
        double cut = hasCap ? 0.05 : 0.35, thick = hasCap ? 2.0 : 0.28;
        cairo_new_path(cr);
        double ox = c.x + ux * r * cut, oy = c.y + uy * r * cut;
        // A band across the head, square to u. The cap starts at 0.05 r and is 2 r thick, covering
        // all above it; the visor spans 0.35 r to 0.63 r, with hair showing over it.
        cairo_move_to(cr, ox - uy * r * 2, oy + ux * r * 2);
        cairo_line_to(cr, ox + uy * r * 2, oy - ux * r * 2);
        cairo_line_to(cr, ox + uy * r * 2 + ux * r * thick, oy - ux * r * 2 + uy * r * thick);
        cairo_line_to(cr, ox - uy * r * 2 + ux * r * thick, oy + ux * r * 2 + uy * r * thick);
        cairo_close_path(cr);
        setLinear(cr, c.x - r, c.y - r, c.x + r, c.y + r, tone(cap, 1.05), tone(cap, 0.7));
        cairo_fill(cr);
        // Ends the clip; the brim must reach outside the head's circle.
        cairo_restore(cr);
        // The brim, shading the face.
        Screen brim{c.x + fx * r * 0.95 + ux * r * (cut + 0.05), c.y + fy * r * 0.95 + uy * r * (cut + 0.05)};
        cairo_save(cr);
        cairo_translate(cr, brim.x, brim.y);
        cairo_rotate(cr, std::atan2(fy, fx));
        cairo_scale(cr, r * 0.62, r * 0.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The unit circle was added under the scaling, but the scaling is undone before the
        // stroke, so the line has an even width all round the ellipse.
        cairo_restore(cr);
        setColor(cr, tone(band, 0.9));
        cairo_fill_preserve(cr);
        setColor(cr, tone(cap, 0.35), 0.8);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    });
}

// Frames are drawn on a roomy work canvas with the ball here, then cut to their ink.
constexpr int kWorkW = 220, kWorkH = 200, kWorkBallX = 150, kWorkBallY = 170;

// Crops the canvas to its ink plus a one-pixel margin; false when the ink
// touches the edge (the figure would be cut off).
bool cropToInk(const Canvas& work, Canvas*& out, int& left, int& top) {
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(work.surface());
    const unsigned char* data = cairo_image_surface_get_data(work.surface());
    // Rows may be padded, so the step between them is asked for rather than taken as four times
    // the width.
    int stride = cairo_image_surface_get_stride(work.surface());
    int x0 = work.width(), y0 = work.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < work.height(); ++y)
        for (int x = 0; x < work.width(); ++x)
            if (data[y * stride + x * 4 + 3] > 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // An empty canvas is refused too, as x1 is then still -1. Ink on the border means that part of
    // the figure may lie outside.
    if (x1 < 0 || x0 == 0 || y0 == 0 || x1 == work.width() - 1 || y1 == work.height() - 1) return false;
    // One clear pixel is kept on each side: ink in columns 10 to 20 gives left = 9 and a width of
    // 13.
    left = x0 - 1, top = y0 - 1;
    // The caller owns the new canvas and deletes it; on failure `out` is left as it was.
    out = new Canvas(x1 - x0 + 3, y1 - y0 + 3);
    cairo_set_source_surface(out->cr(), work.surface(), -left, -top);
    cairo_paint(out->cr());
    return true;
}

// Draws one frame; `anchor` receives the ball's position in the cropped picture.
bool drawFrame(const Golfer& g, const Dimensions& dm, const SwingFrame& sf, const Pose& p, bool putter,
               const std::string& path, int& anchorX, int& anchorY) {
    Body b = pose(dm, sf, p);
    // The painter and its queued parts work in the work canvas's pixels, with the ball at the
    // fixed spot.
    View v{sf.ball, static_cast<double>(kWorkBallX), static_cast<double>(kWorkBallY)};
    Painter pt(g, dm, v);
    paintLegs(pt, g, dm, b);
    paintTorso(pt, g, dm, b);
    paintArms(pt, g, dm, b);
    paintHead(pt, g, dm, b);
    paintClub(pt, dm, b, sf.clubLength, putter);
    Canvas work(kWorkW, kWorkH);
    pt.paint(work.cr());
    Canvas* cropped = nullptr;
    int left = 0, top = 0;
    if (!cropToInk(work, cropped, left, top)) {
        std::fprintf(stderr, "art: %s: the figure does not fit the work canvas\n", path.c_str());
        return false;
    }
    // Cropping moves the origin, so the ball moves by the same amount: with left = 60 it lies at x
    // = 90. The result may fall outside the picture when the ink does not reach the ball.
    anchorX = kWorkBallX - left;
    anchorY = kWorkBallY - top;
    bool ok = cropped->writePng(path);
    delete cropped;
    return ok;
}

}  // namespace

// Draws the frames of all golfers read from the description and appends one anchor per frame. An
// unreadable description stops it before anything is drawn; a frame that fails does not stop the
// rest, but makes the result false.
bool writeGolfers(const std::string& assets, const std::string& dir, std::vector<FrameAnchor>& anchors) {
    Motion motion;
    std::string error;
    if (!readMotion(assets + "/art/golfers.txt", motion, error)) {
        std::fprintf(stderr, "art: %s\n", error.c_str());
        return false;
    }
    bool ok = true;
    for (const Golfer& g : motion.golfers) {
        Dimensions dm(g);
        // The first key of each stroke serves as its address, so both lists need at least one. The
        // putt has its own frame, with a shorter club and hands hanging closer to the body, at 6
        // degrees instead of 16.
        SwingFrame full = swingFrame(dm, motion.swing.front().pose, dm.club, 16);
        SwingFrame putt = swingFrame(dm, motion.putt.front().pose, dm.putter, 6);
        for (int f = 0; f < kFramesPerGolfer; ++f) {
            bool putting = f >= kPuttStance;
            // Frames 0 to 16 read the swing at their own number; from 17 the putt's count starts
            // again at 0, so frame 20 is the putt at 3.
            Pose p = putting ? poseAt(motion.putt, f - kPuttStance) : poseAt(motion.swing, f);
            char name[64];
            std::snprintf(name, sizeof name, "g%02d_%s.png", g.first + f, g.name.c_str());
            int ax = 0, ay = 0;
            // drawFrame stands before `ok` in the condition, so it still runs after an earlier
            // failure.
            ok = drawFrame(g, dm, putting ? putt : full, p, putting, dir + "/" + name, ax, ay) && ok;
            // The entry is added even when the figure did not fit, with the anchor left at 0, 0.
            anchors.push_back({g.first + f, ax, ay, name});
        }
    }
    return ok;
}

}  // namespace art
