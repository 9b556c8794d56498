/*
 * Keeps a tree of sprites, each with a sibling list and a 17.15 position relative to its parent,
 * and paints it into a pixel frame. renderChangeDetect walks down the tree combining positions and
 * scales, and where a sprite's checksum has changed it reports the old and new areas up through
 * the parents. draw then paints a sprite and its children over it, clipped to the extents that
 * rescale worked out, so change detection has to run before drawing or picking. A sprite of width
 * 0 acts as a group without an area of its own.
 */
#include "Vsprite.h"

#include <algorithm>

#include "Vilib.h"
#include "Vpicture.h"
#include "Vtext.h"

// Side margin in pixels that addBottom leaves around a child; one value shared by all sprites.
int Vsprite::m_inset = 0;

namespace {

// Sums that wrap around at 32 bits, as the change detection expects.
int wrapped(int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); }

int colorChannel(int color, int shift) { return (color >> shift) & 255; }

}  // namespace

Vsprite::Vsprite() {}

// Position comes in whole pixels and is stored in 17.15; width and height stay in pixels.
Vsprite::Vsprite(int x, int y, int w, int h, int color)
    : m_color(color), m_x(x * 32768), m_y(y * 32768), m_width(w), m_height(h) {}

Vsprite::Vsprite(ref<Vsprite> parent, ref<Vilib> lib, int image, int x, int y) {
    setImage(lib, image);
    m_x = x * 32768;
    m_y = y * 32768;
    parent->add(this);
}

// Defined here, where the image library's type is complete.
Vsprite::~Vsprite() {}

// Keeps the children in falling m_z. As drawing runs from head to tail, lower values end up on
// top, and a sprite with an equal value goes after those already there and covers them. With 5, 3
// in the list, a new 4 lands between them. The order is fixed here, so a later change of m_z does
// not move the sprite; one that is already linked is left alone.
void Vsprite::add(ref<Vsprite> s) {
    if (s->isLinked()) return;
    ref<Vsprite> prev;
    ref<Vsprite> cur = m_child;
    while (cur && cur->m_z >= s->m_z) {
        prev = cur;
        cur = cur->m_next;
    }
    s->m_next = cur;
    if (prev) {
        prev->m_next = s;
    } else {
        m_child = s;
    }
    s->m_parent = this;
}

// Appends without regard to m_z, so the sprite is drawn over its siblings. It must not be in a
// list already, because its m_next is cleared.
void Vsprite::addTail(ref<Vsprite> s) {
    s->m_next = nullptr;
    if (!m_child) {
        m_child = s;
    } else {
        ref<Vsprite> last = m_child;
        while (last->m_next) last = last->m_next;
        last->m_next = s;
    }
    s->m_parent = this;
}

// Stacks s under the current content and grows this sprite to hold it. With an inset of 5, a 100 x
// 20 box given a 120 x 12 child puts it at 5, 20 and becomes 130 x 32.
void Vsprite::addBottom(ref<Vsprite> s) {
    addTail(s);
    int wide = s->getWidth() + 2 * m_inset;
    if (getWidth() < wide) setWidthHeight(wide, getHeight());
    // Must come before the height grows, as the old height is the child's top.
    s->setXyi(m_inset, getHeight());
    setWidthHeight(getWidth(), getHeight() + s->getHeight());
}

// Centres by the sizes at this moment; this sprite does not grow, and later size changes do not
// move the child.
void Vsprite::addCenter(ref<Vsprite> s) {
    addTail(s);
    s->setXyi((getWidth() - s->getWidth()) >> 1, (getHeight() - s->getHeight()) >> 1);
}

void Vsprite::addCenterBottom(ref<Vsprite> s) {
    addBottom(s);
    // Half the spare width in 17.15, which keeps half pixels: 15 spare pixels give 7.5. It uses
    // the width after addBottom may have widened the box.
    s->setXy((getWidth() - s->getWidth()) * 16384, s->getY());
}

// Text lines stacked downwards, optionally with a number field after the text.
static ref<Vtext> textLine(ref<String> text, int fieldWidth) {
    ref<Vtext> t = new Vtext(text);
    // Set before the line is added, since addBottom reads the sprite's size at once.
    if (fieldWidth > 0) t->setFieldWidth(fieldWidth);
    return t;
}

ref<Vtext> Vsprite::addBs(ref<String> text) { return addBottom(text, 0); }

ref<Vtext> Vsprite::addBottom(ref<String> text, int fieldWidth) {
    ref<Vtext> t = textLine(text, fieldWidth);
    addBottom(t);
    return t;
}

ref<Vtext> Vsprite::addCenterBs(ref<String> text) { return addCenterBottom(text, 0); }

ref<Vtext> Vsprite::addCenterBottom(ref<String> text, int fieldWidth) {
    ref<Vtext> t = textLine(text, fieldWidth);
    addCenterBottom(t);
    return t;
}

void Vsprite::addWxyz(int dx, int dy, int dz) { setWxyz(m_wx + dx, m_wy + dy, m_wz + dz); }

void Vsprite::addXy(int dx, int dy) { setXy(m_x + dx, m_y + dy); }

// Centres in the box, then corrects only y: a negative top becomes 0, otherwise an overhanging
// bottom is moved up to y1. For y0 = 100, y1 = 200 and height 150, y starts at 75 and ends at 50.
void Vsprite::center(int x0, int y0, int x1, int y1) {
    int x = x0 + ((x1 - x0 - m_width) >> 1);
    int y = y0 + ((y1 - y0 - m_height) >> 1);
    if (y < 0) {
        y = 0;
    } else if (y + m_height > y1) {
        y = y1 - m_height;
    }
    setXyi(x, y);
}

// A change in a field outside this sum, such as m_colorGradient or m_z, does not by itself make
// renderChangeDetect repaint the sprite.
int Vsprite::checksum(int ax, int ay, int as) {
    int64_t h = int64_t(ax) + (int64_t(ay) << 10) + as + m_width + (int64_t(m_height) << 10) + m_image +
                m_color + m_alpha;
    return wrapped(h);
}

void Vsprite::renderChangeDetect(int px, int py, int ps) {
    int ax, ay, as;
    if (ps == 32768) {
        ax = px + m_x;
        ay = py + m_y;
        as = m_scale;
    } else {
        ax = fmul(m_x, ps) + px;
        ay = fmul(m_y, ps) + py;
        as = fmul(ps, m_scale);
    }
    // A group has no area to report, but its children still need its position and scale.
    if (m_width != 0) {
        int h = checksum(ax, ay, as);
        if (h != m_checksum) {
            m_checksum = h;
            // The first redraw reports the area still held from last time, the second the new one.
            // Without the first, a moved sprite would leave its old image behind.
            redraw();
            rescale(ax, ay, as);
            redraw();
        }
    }
    // Children are visited even when this sprite is unchanged, as they may have changed
    // themselves. They get the scale before rescale limits it to m_scaleMin..m_scaleMax.
    for (ref<Vsprite> c = m_child; c; c = c->m_next) c->renderChangeDetect(ax, ay, as);
}

void Vsprite::rescale(int ax, int ay, int as) {
    if (m_snap) {
        ax &= ~32767;
        ay &= ~32767;
    }
    int s = as < m_scaleMin ? m_scaleMin : as;
    if (s > m_scaleMax) s = m_scaleMax;
    m_scaleNow = s;
    // The centre is in unscaled pixels, so multiplying by s gives a 17.15 offset: position 10.5
    // with centre 4 at full scale puts the left edge at 6.5.
    m_left = wrapped(int64_t(ax) - int64_t(m_centerX) * s);
    m_top = wrapped(int64_t(ay) - int64_t(m_centerY) * s);
    // Pixel edges round up.
    m_x0 = static_cast<int>((int64_t(m_left) + 32767) >> 15);
    m_y0 = static_cast<int>((int64_t(m_top) + 32767) >> 15);
    // Right and bottom are exclusive and round like left and top, so sprites that share an edge
    // neither overlap nor leave a gap. A left edge of 6.5 and width 5 cover pixels 7 to 11.
    m_x1 = static_cast<int>((int64_t(m_left) + 32767 + int64_t(m_width) * s) >> 15);
    m_y1 = static_cast<int>((int64_t(m_top) + 32767 + int64_t(m_height) * s) >> 15);
    // The shadow reaches left by half the scaled height, 20 pixels for a height of 40. Only the
    // extent widens; m_left, where the picture is drawn, stays put.
    if (m_shadow) m_x0 -= static_cast<int>((int64_t(m_height) * s) >> 16);
}

// Passes the rectangle up the parent chain; one without width is dropped.
void Vsprite::redraw(int x0, int y0, int x1, int y1) {
    if (m_parent && x0 < x1) m_parent->redraw(x0, y0, x1, y1);
}

void Vsprite::erase() {
    redraw();
    // Makes the stored checksum stale, so that the next renderChangeDetect reports the sprite
    // again if it is put back unchanged.
    m_checksum = wrapped(int64_t(m_checksum) + 1);
    for (ref<Vsprite> c = m_child; c; c = c->m_next) c->erase();
}

void Vsprite::render() {
    if (m_parent) m_parent->render();
}

void Vsprite::off() {
    if (m_parent) m_parent->remove(this);
}

void Vsprite::remove(ref<Vsprite> s) {
    if (!s || !s->isLinked()) return;
    // Has to happen while s is still linked, because redraw reaches the frame through m_parent.
    s->erase();
    if (m_child == s) {
        m_child = s->m_next;
    } else {
        ref<Vsprite> prev = m_child;
        while (prev && !(prev->m_next == s)) prev = prev->m_next;
        if (!prev) return;  // not one of our children
        prev->m_next = s->m_next;
    }
    s->m_parent = nullptr;
    s->m_next = nullptr;
}

// Detaches the direct children only; each keeps its own subtree.
void Vsprite::removeAll() {
    while (m_child) remove(m_child);
}

// Takes the whole tree below this sprite apart. The local ref holds on to each child after it
// leaves the list, so its own children can be removed next.
void Vsprite::removeAllStar() {
    while (m_child) {
        ref<Vsprite> c = m_child;
        remove(c);
        c->removeAllStar();
    }
}

// Tests the extents from the last rescale, widened by margin on each side. A group asks its
// children, while a sprite with a width answers for its own box without asking them.
bool Vsprite::pick(int px, int py, int margin) {
    if (m_width == 0) {
        for (ref<Vsprite> c = m_child; c; c = c->m_next) {
            if (c->pick(px, py, margin)) return true;
        }
        return false;
    }
    // Takes back the widening that rescale made for the shadow, so the shadow itself cannot be
    // hit.
    int left = m_shadow ? m_x0 + ((m_y1 - m_y0) >> 1) : m_x0;
    return px >= left - margin && px < m_x1 + margin && py >= m_y0 - margin && py < m_y1 + margin;
}

void Vsprite::setExtent(int x0, int y0, int x1, int y1) {
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
}

void Vsprite::setImage(int image) { setImage(m_lib, image); }

void Vsprite::setImage(ref<Vilib> lib, int image) {
    // An unchanged image returns early, which keeps a size or centre set since then.
    if (lib == m_lib && image == m_image) return;
    m_lib = lib;
    m_image = image;
    if (!lib) return;
    ref<Vpicture> p = lib->getPicture(image);
    // Without a picture the new image number is kept, but size and centre stay as they were.
    if (!p) return;
    setWidthHeight(p->m_width, p->m_height);
    m_centerX = p->m_centerX;
    m_centerY = p->m_centerY;
}

void Vsprite::releaseImage() {
    if (!m_lib) return;
    ref<Vpicture> p = m_lib->getPicture(m_image);
    if (p) p->m_used = 0;
    m_lib->m_clock = m_image;
}

ref<String> Vsprite::toString() {
    ref<StringBuffer> b = new StringBuffer();
    b->append(String::intern("Sprite image "));
    b->append(m_image);
    return b->toString();
}

// With image -1 the whole clip rectangle is filled, so the caller must already have cut it to this
// sprite's extents, as drawChildren does. Children come last and lie on top.
void Vsprite::draw(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1) {
    if (m_image == -1) {
        if (m_colorGradient == 0) {
            drawRect(frame, stride, rows, clipX0, clipY0, clipX1, clipY1, m_color);
        } else {
            drawGradient(frame, stride, rows, clipX0, clipY0, clipX1, clipY1);
        }
    } else if (m_lib) {
        m_lib->drawPicture(m_image, frame, stride, rows, clipX0, clipY0, clipX1, clipY1, m_left, m_top, m_scaleNow,
                           m_z >> 15, m_alpha);
    }
    drawChildren(frame, stride, rows, clipX0, clipY0, clipX1, clipY1);
}

void Vsprite::drawGradient(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1,
                           int clipY1) {
    if (m_height <= 0) return;
    int step = 32768 / m_height;
    for (int y = clipY0; y < clipY1; y++) {
        int color = m_color;
        if (m_color != m_colorGradient) {
            // Counted from the sprite's top and not the clip's, so a partial repaint gives the
            // same colours. With height 64, row 32 has t = 16384 and a channel going from 0 to 200
            // is at 100.
            int64_t t = int64_t(y - m_y0) * step;
            int rgb = 0;
            for (int shift = 16; shift >= 0; shift -= 8) {
                int c1 = colorChannel(m_color, shift), c2 = colorChannel(m_colorGradient, shift);
                int c = c1 + static_cast<int>((t * (c2 - c1)) >> 15);
                rgb |= (c & 255) << shift;
            }
            color = static_cast<int>(0xFF000000u | static_cast<uint32_t>(rgb));
        }
        drawRect(frame, stride, rows, clipX0, y, clipX1, y + 1, color);
    }
}

void Vsprite::drawChildren(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1,
                           int clipY1) {
    for (ref<Vsprite> c = m_child; c; c = c->m_next) {
        // A group's extents are not kept up to date, so it gets the parent's clip unchanged.
        if (c->m_width == 0) {
            c->draw(frame, stride, rows, clipX0, clipY0, clipX1, clipY1);
            continue;
        }
        int x0 = c->m_x0 > clipX0 ? c->m_x0 : clipX0;
        int y0 = c->m_y0 > clipY0 ? c->m_y0 : clipY0;
        int x1 = c->m_x1 < clipX1 ? c->m_x1 : clipX1;
        int y1 = c->m_y1 < clipY1 ? c->m_y1 : clipY1;
        if (x0 < x1 && y0 < y1) c->draw(frame, stride, rows, x0, y0, x1, y1);
    }
}

void Vsprite::drawRect(Array<int> frame, int stride, int rows, int x0, int y0, int x1, int y1, int color) {
    int a = ushr(color, 24);
    if (a == 0) return;
    // Never outside the frame, whatever the caller's rectangle.
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > stride) x1 = stride;
    // The row limit comes from the frame's own length. A stride of 0 or less skips the division,
    // and the emptiness test below then returns, as x1 has been cut to it.
    if (stride > 0 && y1 > frame.length / stride) y1 = frame.length / stride;
    (void)rows;
    if (x0 >= x1 || y0 >= y1) return;
    int* px = frame.a;
    // Opaque: the first row is filled and then copied to the others.
    if (a == 255) {
        int* first = px + y0 * stride;
        for (int x = x0; x < x1; x++) first[x] = color;
        for (int y = y0 + 1; y < y1; y++) {
            std::copy(first + x0, first + x1, px + y * stride + x0);
        }
        return;
    }
    if (a == 128) {
        for (int y = y0; y < y1; y++) {
            int* row = px + y * stride;
            // Halves both colours and adds them, so 200 over 100 gives 150. The masks drop the bit
            // that each shift moves in from the channel above.
            for (int x = x0; x < x1; x++) row[x] = ((color >> 1) & 0x7F7F7F) + ((row[x] >> 1) & 0x7F7F7F);
        }
        return;
    }
    // Per channel (a * colour >> 8) + ((255 - a) * pixel >> 8): red and blue
    // are multiplied together, as their products cannot reach each other.
    uint32_t c = static_cast<uint32_t>(color), ua = static_cast<uint32_t>(a), ub = 255 - ua;
    // The colour's part is the same for all pixels, so it is worked out once. For alpha 64, 200
    // over 100 gives 50 + 74 = 124; as the two weights add up to 255, no channel can carry into
    // the next.
    uint32_t src = (((ua * (c & 0xFF00FF)) >> 8) & 0xFF00FF) + (((ua * (c & 0xFF00)) >> 8) & 0xFF00);
    for (int y = y0; y < y1; y++) {
        int* row = px + y * stride;
        for (int x = x0; x < x1; x++) {
            uint32_t d = static_cast<uint32_t>(row[x]);
            uint32_t dst = (((ub * (d & 0xFF00FF)) >> 8) & 0xFF00FF) + (((ub * (d & 0xFF00)) >> 8) & 0xFF00);
            row[x] = static_cast<int>(src + dst);
        }
    }
}
