// The map of a group of holes: a 512 x 512 polygon whose fill colours are
// ground codes. The hue says the kind of ground, the main channel's
// brightness its height. After classification the colour table holds heights
// 0..255, and a 256 x 256 height map (one cell per 2 x 2 map pixels, one
// height step = 4096 in 17.15) is built from the crossings and smoothed.
//
// World points (x, z) are map pixels in 17.15: x east, z south.
#pragma once

#include "GameCodes.h"
#include "ShotRules.h"
#include "Vpolyn.h"

class VpolyTerrain : public Vpolyn {
public:
    ~VpolyTerrain() override;

    void draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) override;
    void setNcolors(int n) override;
    // One smoothing of the 256 x 256 array a, with work as scratch.
    virtual void blur(Array<signed char> a, Array<signed char> work, int spare);
    // A 1-2-1 pass along each of count lines of length bytes; line k becomes column k of dst.
    virtual void blur2(Array<signed char> dst, Array<signed char> src, int length, int count, int spare);
    // Texture picture index at map point (x, z); that of colour index 0 off the map.
    virtual int getTexture(int x, int z);
    // The kind of ground at map point (x, z), by its texture.
    ::Ground groundAt(int x, int z);
    virtual void makeHeight();
    virtual void setFrictionRestitution(int index, int friction, int restitution);
    // rgb brightened (amount > 0) or darkened, amount clamped to +-0.5; top byte 0.
    virtual int shade(int rgb, int amount);

    // Ground height at map point (x, z), 17.15; m_outsideHeight off the height map.
    int getHeight(int x, int z);
    using Vpolyn::getHeight;
    // A copy for point queries (colours, textures, heights, friction), with a
    // cursor and cache of its own, so that another thread can query the map alone.
    ref<VpolyTerrain> queryCopy() const;

    // What a fill colour means on a course (0, 1 or 2).
    struct Ground {
        int height = 0;    // 0..255
        int friction = 0;  // 17.15
        int texture = 0;   // picture index in the game's image library
        bool water = false;
    };
    static Ground ground(int rgb, int course);
    // Replaces every colour by its height and sets its texture, friction and
    // restitution; returns the water colour index, or -1 if there is none.
    int classify(ref<Vilib> lib, int course);
    // Each classified colour's restitution by the rules of play.
    void setBounces(ShotRules::RuleSet rules);

    static constexpr int CELLS = 256;
    static constexpr int HEIGHT_STEP = 4096;

    Array<int> m_friction;
    Array<int> m_restitution;
    int m_outsideHeight = 0;
    Array<signed char> m_heights;

private:
    int heightAt(int cell) const { return m_heights[cell] & 255; }
    int colorHeight(int index) const { return index < m_colors.length ? m_colors[index] & 255 : 0; }
    void fillHeightRow(int j);
    Array<int> texturePixels(int index);
};
