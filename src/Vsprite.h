// A node of the scene: a filled or pictured rectangle placed relative to its
// parent, with change detection that turns moves into screen rectangles.
// Positions and scales are 17.15 fixed point; extents are whole pixels.
#pragma once

#include "V.h"

// Forms a tree through parent, child and sibling references, and gives each node a place, size,
// scale, opacity and either a colour or a library picture. The inline setters only store values:
// moving or recolouring a node draws nothing by itself. Screen changes are reported through
// redraw, whose four-argument form is virtual so that Viewport, the root, can take the rectangles.
// Subclasses supply other looks by overriding draw, as Vpolyn does.
class Vilib;
class Vtext;

// A subclass that declares one overload of add, redraw or setColor hides the others of that name,
// which is why Viewport, Vmenu and Vpolyn repeat them with using declarations.
class Vsprite : public V {
public:
    Vsprite();
    Vsprite(int x, int y, int w, int h, int color);
    Vsprite(ref<Vsprite> parent, ref<Vilib> lib, int image, int x, int y);
    ~Vsprite() override;

    virtual void add(ref<Vsprite> s);
    virtual ref<Vtext> addBs(ref<String> text);
    virtual ref<Vtext> addBottom(ref<String> text, int fieldWidth);
    virtual void addBottom(ref<Vsprite> s);
    virtual void addCenter(ref<Vsprite> s);
    virtual ref<Vtext> addCenterBs(ref<String> text);
    virtual ref<Vtext> addCenterBottom(ref<String> text, int fieldWidth);
    virtual void addCenterBottom(ref<Vsprite> s);
    virtual void addTail(ref<Vsprite> s);
    virtual void addWxyz(int dx, int dy, int dz);
    virtual void addXy(int dx, int dy);
    virtual void center(int x0, int y0, int x1, int y1);
    virtual int checksum(int ax, int ay, int as);
    virtual void draw(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1);
    virtual void drawRect(Array<int> frame, int stride, int rows, int x0, int y0, int x1, int y1, int color);
    virtual void erase();
    virtual int getAlpha() { return m_alpha; }
    virtual ref<Vsprite> getChild() { return m_child; }
    virtual int getHeight() { return m_height; }
    virtual int getId() { return m_id; }
    virtual int getImage() { return m_image; }
    virtual ref<Vsprite> getParent() { return m_parent; }
    virtual int getScale() { return m_scale; }
    virtual int getWidth() { return m_width; }
    virtual int getWx() { return m_wx; }
    virtual int getWy() { return m_wy; }
    virtual int getWz() { return m_wz; }
    virtual int getX() { return m_x; }
    virtual int getY() { return m_y; }
    // False for the root of a tree even when it has children, since only the parent reference is
    // tested.
    virtual bool isLinked() { return static_cast<bool>(m_parent); }
    virtual void off();
    virtual bool pick(int px, int py) { return pick(px, py, 0); }
    virtual bool pick(int px, int py, int margin);
    // Passes on the box held in m_x0 to m_y1, so it covers where the sprite was last placed on
    // screen, not a position just given to setXy.
    virtual void redraw() { redraw(m_x0, m_y0, m_x1, m_y1); }
    virtual void redraw(int x0, int y0, int x1, int y1);
    virtual void releaseImage();
    virtual void remove(ref<Vsprite> s);
    virtual void removeAll();
    virtual void removeAllStar();
    virtual void render();
    virtual void renderChangeDetect(int px, int py, int ps);
    virtual void rescale(int ax, int ay, int as);
    virtual void setAlpha(int a) { m_alpha = a; }
    virtual void setCenter(int cx, int cy) {
        m_centerX = cx;
        m_centerY = cy;
    }
    virtual void setColor(int c) { m_color = c; }
    virtual void setColorGradient(int c) { m_colorGradient = c; }
    virtual void setExtent(int x0, int y0, int x1, int y1);
    // Vmenu uses the id as the key character that names an entry.
    virtual void setId(int id) { m_id = id; }
    virtual void setImage(int image);
    virtual void setImage(ref<Vilib> lib, int image);
    virtual void setScale(int s) { m_scale = s; }
    virtual void setScaleMax(int s) { m_scaleMax = s; }
    virtual void setScaleMin(int s) { m_scaleMin = s; }
    virtual void setWidthHeight(int w, int h) {
        m_width = w;
        m_height = h;
    }
    // Kept apart from m_x, m_y and m_z: setting one group leaves the other as it was.
    virtual void setWxyz(int x, int y, int z) {
        m_wx = x;
        m_wy = y;
        m_wz = z;
    }
    // Whole pixels; a position beyond the 17.15 range wraps round, as 32-bit
    // sums do.
    virtual void setXyi(int x, int y) {
        // The shift is done unsigned because shifting a negative or overflowing signed value is
        // not portable. 3 becomes 98304 and -2 becomes -65536, while 65536 wraps to the lowest
        // int, which reads as pixel -65536.
        setXy(static_cast<int>(static_cast<uint32_t>(x) << 15), static_cast<int>(static_cast<uint32_t>(y) << 15));
    }
    virtual void setXy(int x, int y) {
        m_x = x;
        m_y = y;
    }
    virtual void setZ(int z) { m_z = z; }
    virtual ref<String> toString();

    // 32768 is opaque and 16384 half, the value Vmenu dims with.
    int m_alpha = 32768;
    // Holds one child; its siblings follow through their m_next.
    ref<Vsprite> m_child;
    ref<Vsprite> m_parent;
    ref<Vsprite> m_next;
    int m_color = 0;
    int m_colorGradient = 0;
    int m_checksum = 0;
    int m_id = 0;
    ref<Vilib> m_lib;
    int m_image = -1;
    bool m_snap = false;
    int m_scale = 32768;
    int m_scaleNow = 0;
    int m_scaleMin = 1;
    // With m_scaleMin at 1, the default limits admit every positive scale.
    int m_scaleMax = 0x7FFFFFFF;
    bool m_shadow = false;
    int m_x0 = 0;
    int m_y0 = 0;
    int m_x1 = 0;
    int m_y1 = 0;
    int m_left = 0;
    int m_top = 0;
    // Fixed point, unlike m_width: 10 pixels is 327680 here but 10 there.
    int m_x = 0;
    int m_y = 0;
    int m_z = 0;
    int m_width = 0;
    int m_height = 0;
    int m_centerX = 0;
    int m_centerY = 0;
    int m_wx = 0;
    int m_wy = 0;
    int m_wz = 0;
    int m_hidden = 0;
    // In a perspective view: not drawn nearer the camera than this (17.15).
    int m_nearest = 0;

    // Margin of the vertical layout operations, in pixels.
    static int m_inset;

private:
    void drawFill(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1);
    void drawGradient(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1);
    void drawChildren(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1);
};
