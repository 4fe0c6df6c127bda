#pragma once

#include "runtime/Array.h"
#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/Vdisplay.h"
#include "sprites/V.h"
#include "sprites/Vpicture.h"

#include <cstdint>

// A picture library: the whole set of part files "/<name>0.bin",
// "/<name>1.bin", ... read once as one byte stream into picture records that
// keep their compressed data. A picture is decoded into pixel words the first
// time it is needed and keeps its pixels until it is freed or evicted.
//
// Stream: variable-length numbers (a byte below 128 ends a number; each byte
// before it gives 7 bits, most significant first), never straddling two
// parts. count; shared JPEG buffer size; then per picture: type ('j' 106,
// 'r' 114), width, height, hot spot x, hot spot y, data length, mask length
// ('j' only); the 623-byte JPEG header shared by every 'j' picture (only in
// the first 'j' picture, counted in its data length; bytes 163-166 are the
// frame height and width, most significant byte first); the data ('j': JPEG
// body then mask).
//
// Mask ('j'): run bytes b, length b >> 3 (0 means 32), level b & 7, covering
// width x height pixels; no mask means opaque everywhere.
// Codes ('r'), with a current level (7 at the start and after each pixel) and
// a history of the last 106 colours (all 0 at the start, written cyclically):
//   0..127    this byte and the next: a 15-bit colour 0RRRRRGGGGGBBBBB
//   128..133  the next pixel's level is b - 127
//   134 n     skip (n >> 3) + 16 pixels; n & 7 other than 7 is the next level
//   135..149  skip b - 134 pixels
//   150..255  history colour b - 150
//
// Damaged data never makes the library read or write outside an array: runs
// and codes are clipped to the picture, short data reads as zeros, a corrupt
// JPEG stream leaves its picture transparent with one diagnostic line, and a
// missing first part leaves the library empty. A record whose width, height
// or hot spot lies outside 0..kMaxPictureSide cannot be a picture of any
// screen (it is what a part read out of step gives): the library ends there,
// as it does where its data ends, keeping the pictures before it. The file
// set is read no further than kMaxLibraryBytes. Game thread only: the JPEG
// buffer and the colour history are scratch space of one user.
class Vilib : public V {
public:
    // Keeps the display (not used by the library) and opens the file set.
    Vilib(Ref<Vdisplay> display, Ref<String> name);
    ~Vilib() override;

    // Drops picture n (record and pixels); getPicture(n) is null afterwards.
    virtual void free(int32_t n);
    // free of first, first + 2, ... up to last.
    virtual void freeAlternate(int32_t first, int32_t last);
    // Draws picture n (arguments as Vpicture::draw). An undecoded 'r' picture
    // drawn whole (clip exactly its size) at scale and opacity 1.0 is copied
    // straight from its codes to (left, top) at depth 0 without a depth test
    // or being decoded; anything else is loaded and drawn with
    // Vpicture::draw. Returns the number of pixels hidden by the depth test;
    // 0 for a missing or freed picture.
    virtual int32_t drawPicture(int32_t n, IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top,
        int32_t right, int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t opacity);
    // Clock sweep from m_evictHand (at most 2 x m_count steps): gives pictures
    // whose used mark is set a second chance, drops the pixels of the others
    // until at least bytes bytes are freed. True when enough was freed.
    virtual bool evict(int32_t bytes);
    // Picture n; null after free(n) or for a number outside 0..m_count-1.
    virtual Ref<Vpicture> getPicture(int32_t n);
    // Makes sure picture n is decoded, marks it recently used, returns it
    // (null for a missing or freed picture).
    virtual Ref<Vpicture> loadPicture(int32_t n);
    // Reads the file set "/" + name + part + ".bin" into picture records and
    // closes it. A missing first part leaves the library empty.
    virtual void open(Ref<String> name);
    // The next variable-length number of the file set; -1 at the end of the
    // data.
    virtual int32_t readVarInt();

    // The next byte 0..255 of the file set, moving on to the next part when
    // the current one ends; -1 when no further part opens or
    // kMaxLibraryBytes have been read.
    int32_t readByte();
    // Fills the first n bytes of a (clipped to its length) from the file set;
    // stops early, leaving the rest unchanged, at the end of the data.
    // Returns the number of bytes stored.
    int32_t readFully(ByteArray& a, int32_t n);
    // Loads pictures first..last; false as soon as loading moved the eviction
    // hand (pictures were evicted to make room), true otherwise.
    bool loadRange(int32_t first, int32_t last);

    Ref<String> m_basePath;
    int32_t m_nextPart;
    // Bytes of kMaxLibraryBytes the file set may still give while it is read.
    int32_t m_bytesLeft;
    Ref<InputStream> m_stream;
    int32_t m_evictHand;
    // The shared JPEG header in its first 623 bytes, then room for the
    // largest JPEG body of the library.
    ByteArray m_jpegBuffer;
    // Pictures read: the count the library declares, or fewer when its data
    // ends early (the pictures after that are missing).
    int32_t m_count;
    RefArray<Vpicture> m_pictures;
    Ref<Vdisplay> m_display;
};

// The largest width, height and hot spot coordinate of a picture in pixels:
// no screen of the game is larger than 640 pixels on a side.
constexpr int32_t kMaxPictureSide = 1024;
// The most bytes read of a library's file set: it is kept whole in memory,
// and 16 MiB is a hundred times the game's own library.
constexpr int32_t kMaxLibraryBytes = 1 << 24;

// Bytes of the JPEG header every 'j' picture shares, and where in it the
// frame height and width (two bytes each, most significant first) are.
constexpr int32_t kJpegHeaderLength = 623;
constexpr int32_t kJpegFrameSizeOffset = 163;
