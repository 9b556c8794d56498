// The kinds of ground, one row each: how a map's fill colour says it, how
// the ball runs on it, its texture on each course and what it costs a lie.
// A new kind of ground is one row here and a texture picture.
#pragma once

#include "GameCodes.h"

struct GroundClass {
    // Marks the channel of the fill colour that carries the height.
    static constexpr int HEIGHT = 0x100;

    Ground ground;
    const char* name;
    // The fill colour's red, green and blue: which of them are non-zero
    // says the kind; the others are the bytes the course builder paints.
    int red, green, blue;
    int friction;       // 17.15
    int texture[3];     // picture of each course (0..2)
    bool water;
    double lieStrokes;  // what a lie here costs a decent player, in strokes
    // Championship rules: the share of a landing's speed into the ground that
    // comes back (17.15), and the share of a shot's distance lost from a lie here (percent).
    int restitution;
    int lieLoss;

    // The non-zero channels: red 4, green 2, blue 1.
    constexpr int channels() const { return (red ? 4 : 0) | (green ? 2 : 0) | (blue ? 1 : 0); }
    // The height carried by a fill colour of this kind (0..255).
    constexpr int height(int rgb) const {
        int shift = red == HEIGHT ? 16 : green == HEIGHT ? 8 : 0;
        return (rgb >> shift) & 255;
    }
};

constexpr GroundClass GROUND_CLASSES[GROUND_KINDS] = {
    // The land between the holes, and any colour with no channel set.
    {Ground::Land, "land", 0x58, 0x90, GroundClass::HEIGHT, 16384,
     {Picture::Meadow, Picture::Desert, Picture::Rock}, false, 0.25, 4915, 40},
    // Stands of the course's own ground among the holes.
    {Ground::Patch, "patch", 0x50, 0, GroundClass::HEIGHT, 16384,
     {Picture::Woodland, Picture::Scrub, Picture::Heather}, false, 0.25, 4915, 40},
    {Ground::Rough, "rough", GroundClass::HEIGHT, 0, 0, 19660,
     {Picture::Rough, Picture::Rough, Picture::Rough}, false, 0.15, 6554, 15},
    {Ground::Fairway, "fairway", 0, GroundClass::HEIGHT, 0, 9830,
     {Picture::Fairway, Picture::Fairway, Picture::Fairway}, false, 0, 11469, 0},
    {Ground::Green, "green", 0, 0x90, GroundClass::HEIGHT, 9830,
     {Picture::Green, Picture::Green, Picture::Green}, false, 0, 11469, 0},
    {Ground::Sand, "sand", GroundClass::HEIGHT, 0xC8, 0, 22937,
     {Picture::Sand, Picture::Sand, Picture::Sand}, false, 0.4, 1638, 30},
    {Ground::Water, "water", 0, 0, GroundClass::HEIGHT, 32768,
     {Picture::Water, Picture::Water, Picture::Water}, true, 0.25, 0, 0},
};

constexpr const GroundClass& groundClass(Ground g) { return GROUND_CLASSES[static_cast<int>(g)]; }

// The kind of ground of a map's fill colour; land where no channel is set.
const GroundClass& groundOfColour(int rgb);
// The kind of ground whose texture a picture is; land for any other picture.
Ground groundOfTexture(int picture);
