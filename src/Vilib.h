// An image library: every picture of the files "/" + name + 0, 1, 2, ... +
// ".bin", read as one stream when the library is created. Pictures are
// decoded on first use and their pixels can be reclaimed again.
#pragma once

#include "V.h"
#include "Vdisplay.h"

class Vpicture;

class Vilib : public V {
public:
    Vilib(ref<Vdisplay> display, ref<String> name, int unused);
    ~Vilib() override;

    // Drops the picture for good.
    virtual void deletePicture(int index);
    // Drops for good every second picture from `from` up to `to` inclusive.
    virtual void delete2(int from, int to);
    // Draws one picture (arguments as Vpicture::draw); the hidden count.
    virtual int drawPicture(int index, Array<int> frame, int stride, int rows, int left, int top, int right,
                            int bottom, int originX, int originY, int scale, int depth, int alpha);
    // Drops decoded pixels of pictures not used lately until at least bytes
    // are released; 1 if enough was released.
    virtual int free(int bytes);
    // The picture, decoded or not; null if deleted or out of range.
    virtual ref<Vpicture> getPicture(int index);
    // The picture, decoded and marked used; null if deleted or out of range.
    virtual ref<Vpicture> loadPicture(int index);
    // Reads the whole library.
    virtual void open(ref<String> name, int unused);
    // The next number of the stream; -1 when the stream has ended.
    virtual int rv();

    // Decodes pictures from..to inclusive; 0 if a reclaim sweep interrupted.
    int preload(int from, int to);
    // The next byte 0..255 of the stream; -1 when no further file exists.
    int read();
    // Fills bytes[0..n) from the stream; what the stream lacks stays zero.
    void read(Array<signed char> bytes, int n);

    ref<String> m_name;
    int m_fileIndex = 0;
    ref<InputStream> m_in;
    int m_clock = 0;
    Array<signed char> m_jpegHeader;
    int m_count = 0;
    Array<ref<Vpicture>> m_pictures;
    ref<Vdisplay> m_display;
    // Bytes of the stream not read yet, known while opening: a damaged
    // library cannot claim more pictures or bytes than its files hold.
    int m_left = 0;

    // Bytes of the shared JPEG header; frame height at 163..164, width at 165..166.
    static const int JPEG_HEADER = 623;

private:
    ref<String> fileName(int number);
    ref<InputStream> openFile(int number);
    int streamSize();
    void readPicture(ref<Vpicture> p, int bufferSize);
    void decodeJpeg(ref<Vpicture> p);
    void applyMask(ref<Vpicture> p);
};
