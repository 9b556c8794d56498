// The hole in perspective: the ground of the map ray-cast column by column
// under a sky gradient into the view's own buffer, and the game's objects
// (children of the view) projected from world points and drawn over it with
// the depth test. Each ground pixel carries half its distance in map pixels
// in the depth byte.
//
// World points are map pixels in 17.15 (x east, z south, y up; one height
// step is 4096). Heading 0 looks north (-z), 8192 east; the focal length is
// 512 pixels and the camera looks level, the horizon row marking eye height.
#pragma once

#include "TextureAtlas.h"
#include "Viewport.h"

class Vilib;
class VpolyTerrain;

class Vterrain : public Viewport {
public:
    Vterrain(int width, int height, bool ownBuffer);
    ~Vterrain() override;

    void draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom) override;
    void setWidthHeight(int w, int h) override;
    void renderChangeDetect(int x, int y, int scale) override;

    // Draws the children over the rectangle, depth-tested, with their shadows.
    virtual void drawSprites(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom);
    // Ray-casts ground and sky of the rectangle into frame (rows stride pixels long).
    virtual void drawTerrain(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom);
    virtual int getHeading() { return m_heading; }
    // Turns the camera to face map point (x, z).
    virtual void lookAt(int x, int z);
    // Moves the camera d forward along the heading (backwards for d < 0).
    virtual void move(int d);
    // Renders the whole view into the own buffer if the camera changed.
    virtual void renderTerrain();
    // Sideways distance (right positive) of the offset (a, b) = (x - wx, wz - z).
    virtual int rotateX(int a, int b);
    // Forward distance of the offset (a, b) = (x - wx, wz - z).
    virtual int rotateZ(int a, int b);
    virtual void setHeading(int a);
    // Camera h above the ground under it, if there is a map.
    virtual void setHeight(int h);
    virtual void setHorizon(int row) { m_horizon = row; }
    // Projects one child's world point to its screen position, scale and depth.
    virtual void setScreenCoords(ref<Vsprite> s);
    // Lifts the camera to at least 4 map pixels above the ground.
    virtual void setAboveGround();
    // The sky colours from the top row to ten rows below the horizon; resets the column tops.
    virtual void setSkyGradient(int top, int bottom);
    // Camera at (x, z), h above the ground there.
    virtual void setWxhz(int x, int h, int z);

    // Whether the view keeps the rendered ground in a buffer of its own.
    bool hasOwnBuffer() const { return m_pixels.length > 0; }
    // Pixels from one row of the own buffer to the next: the width, whole
    // cache lines, and one line more where an even count of lines would put
    // the rows of a column into few cache sets. Rows start on a cache line.
    int ownStride() const { return m_ownStride; }

    // Threads that share the columns of a large render (1: the game thread
    // alone); by default the processor count, at most 16.
    static int m_threads;
    // Whether ground pixels are worked out eight at a time where the
    // processor can (the same pixels either way).
    static bool m_vectorPaint;
    // Whether this build and the processor have the eight-at-a-time path.
    static bool vectorPaintAvailable();

    ref<VpolyTerrain> m_ground;
    int m_heading = 0;
    int m_cos = 32768;
    int m_sin = 0;
    int m_horizon = 0;
    ref<Vilib> m_texLib;
    bool m_dirty = false;
    Array<int> m_sky;
    Array<short> m_colTop;
    int m_waterIndex = 0;

private:
    TextureAtlas m_atlas;  // the map's textures for the ray caster
    bool m_keepsOwnBuffer = false;
    int m_ownStride = 0;

    void makeOwnBuffer();
    void setAngle(int a);
    int groundHeight(int x, int z);
    int cameraStamp() const;
    void copyFromOwnBuffer(Array<int> frame, int stride, int left, int top, int right, int bottom);
    void drawSprite(Vsprite* s, Array<int> frame, int stride, int rows, int left, int top, int right, int bottom);
};
