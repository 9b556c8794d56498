// A text sprite: one or more lines in a bitmap font, drawn with a one-pixel
// left margin, optionally followed by a short field of characters (usually a
// decimal counter such as the strokes after "Strokes:\t "). It sizes itself to
// its text and word-wraps to its width on request.
#pragma once

#include "Vfont.h"
#include "Vsprite.h"

class Vtext : public Vsprite {
public:
    Vtext();
    explicit Vtext(ref<String> text);
    ~Vtext() override;

    int checksum(int ax, int ay, int as) override;
    void draw(Array<int> frame, int stride, int rows, int clipX0, int clipY0, int clipX1, int clipY1) override;
    ref<String> toString() override { return m_text; }

    virtual void decrement();
    virtual int getNumber();
    virtual void increment();
    virtual void recalc();
    virtual void setField(ref<StringBuffer> buffer);
    virtual void setNumber(int value);
    virtual void setFieldWidth(int n);
    virtual void setFile(ref<String> name);
    virtual void setText(ref<String> text);
    virtual void setTextWrap(ref<StringBuffer> buffer);
    virtual void setText(ref<Vfont> font, ref<String> text);
    virtual void setTextColor(int color) { m_textColor = color; }

    ref<Vfont> m_font;
    Array<char> m_field;  // last character first: element 0 is the rightmost on screen
    int m_fieldLength = 0;
    int m_fieldWidth = 0;
    ref<String> m_text;
    int m_textColor = 0;
    int m_charSum = 0;

    static ref<Vfont> m_fontDefault;
    static int m_textcolorDefault;

private:
    void wrap(char* chars, int length);
};
