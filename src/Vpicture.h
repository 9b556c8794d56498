// One picture of an image library: its encoded bytes (run-length or JPEG scan
// data with an opacity mask), size and anchor, and once decoded its pixels,
// each carrying an opacity level 0..7 in bits 31..29 (0: transparent run).
#pragma once

#include "V.h"

class Vpicture : public V {
public:
    Vpicture() {}
    ~Vpicture() override;

    // Draws the decoded pixels scaled into the rectangle, depth-tested against
    // the frame's depth byte, translucent in eighths; returns the hidden count.
    virtual int draw(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom, int originX,
                     int originY, int scale, int depth, int alpha);
    // Darkens the frame under the picture's shape squashed to half height and
    // sheared, only where the frame lies at about the picture's depth.
    virtual void drawShadow(Array<int> frame, int stride, int rows, int left, int top, int right, int bottom,
                            int originX, int originY, int scale, int depth, int alpha);

    // Draws the run-length bytes 1:1 at frame[offset], unclipped, depth 0.
    void drawRle(Array<int> frame, int offset, int stride);
    // Decodes the run-length bytes into the zero-filled pixel array.
    void drawRle(Array<int> pixels);

    // Whether width and height are those of a real picture (1..2048).
    bool hasSaneSize() const;
    // Whether the decoded pixels are present and cover the picture.
    bool isDecoded() const;

    int m_jpegLength = 0;
    Array<signed char> m_data;
    Array<int> m_pixels;
    char m_format = 0;
    char m_used = 0;
    short m_width = 0;
    short m_height = 0;
    short m_centerX = 0;
    short m_centerY = 0;

    // Ring of the last 106 literal colours of a run-length decode.
    static Array<int> m_pal;
};
