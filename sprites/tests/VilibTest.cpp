/*
 * Checks how Vilib reads a picture library from numbered part files and how it decodes, keeps and
 * releases the pictures. Most tests build records in memory, write them into a ScratchDirectory,
 * open them by name and compare the pixels with literal words or with libjpeg's result for the
 * complete stream. Opening reads the records but decodes nothing; loadPicture makes the pixels,
 * and evict can drop them again. A visible pixel has its level, 1 to 7, in the top three bits and
 * its colour in the low 24. Level 0 is transparent, and the low bits may then hold a countdown.
 */
#include "sprites/Vilib.h"
#include "sprites/tests/PictureTestFiles.h"

#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace picturetest;

namespace {

// Pixel word of a decoded picture: level and colour.
uint32_t word(uint32_t level, uint32_t colour) { return level << 29 | colour; }

// Levels 4 to 7 set the sign bit of the stored int32_t. Converting to unsigned lets the tests take
// the level with a plain shift by 29.
std::vector<uint32_t> pixelsOf(Vpicture& p)
{
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < p.m_pixels.length(); ++i)
        out.push_back(uint32_t(p.m_pixels[i]));
    return out;
}

// A JPEG of the image split into the shared header and its body.
struct Jpeg {
    Bytes header;
    Bytes body;
    // The header followed by the body, kept in one piece because the model decoder needs a
    // complete stream with its own frame size.
    Bytes whole;
};

// The seed selects the test image. The first 623 bytes do not depend on the image except for the
// frame size in bytes 163 to 166, which is what lets several pictures share one header.
Jpeg makeJpeg(int width, int height, int seed = 0)
{
    Jpeg j;
    j.whole = encodeJpeg(testImage(width, height, seed), width, height);
    j.header.assign(j.whole.begin(), j.whole.begin() + 623);
    j.body.assign(j.whole.begin() + 623, j.whole.end());
    return j;
}

} // namespace

// Each byte adds seven bits, highest group first, and a set top bit means that another byte
// follows: 0x82 0x80 0x01 is 2 * 16384 + 0 * 128 + 1 = 32769. In the cut-off case the failed read
// gives -1, whose low seven bits are 127, so the result is 128 + 127 = 255.
TEST(PictureLibrary, VariableLengthNumbers)
{
    struct Case {
        Bytes bytes;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        { { 0x81, 0x00 }, { 128, -1 } },
        { { 0x7F }, { 127, -1 } },
        { { 0x82, 0x80, 0x01 }, { 32769, -1 } },
        { { 0x00, 0x05, 0xFF, 0x7F }, { 0, 5, 16383, -1 } },
        // A number cut off by the end of the data ends with the failed byte.
        { { 0x81 }, { 255, -1 } },
        { {}, { -1, -1 } },
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        dir.writeParts("vi", c.bytes);
        // Opening a name that does not exist gives an empty library. It is then pointed at the raw
        // bytes by hand, because opening "vi" directly would read them as a picture count and
        // records.
        Ref<Vilib> lib = openLibrary("missing");
        lib->m_basePath = str("/vi");
        lib->m_nextPart = 0;
        for (int32_t expected : c.values)
            EXPECT_EQ(lib->readVarInt(), expected);
    }
}

TEST(PictureLibrary, ReadingMovesOnAcrossPartsAndRetriesAMissingOne)
{
    ScratchDirectory dir;
    Bytes a = { 1, 2 }, b = { 3 };
    dir.write("pp0.bin", a.data(), a.size());
    dir.write("pp1.bin", b.data(), b.size());
    // An empty part differs from a missing one: it ends the current read once and is then used up,
    // while a missing part stays next in line.
    dir.write("pp2.bin", nullptr, 0);
    Ref<Vilib> lib = openLibrary("missing");
    lib->m_basePath = str("/pp");
    lib->m_nextPart = 0;
    ByteArray bytes = allocByte(4);
    // One call crosses from part 0 into part 1 and returns the number of bytes it got, leaving the
    // rest of the array alone.
    EXPECT_EQ(lib->readFully(bytes, 4), 3); // the empty part 2 gives -1
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(lib->readByte(), -1); // part 3 is missing
    // The part is created only after the failed read above, which shows that a failure does not
    // advance m_nextPart.
    Bytes c = { 9 };
    dir.write("pp3.bin", c.data(), c.size());
    EXPECT_EQ(lib->readByte(), 9); // the same part is tried again
}

TEST(PictureLibrary, MissingFirstPartLeavesTheLibraryEmpty)
{
    ScratchDirectory dir;
    Ref<Vilib> lib = openLibrary("nothing");
    EXPECT_EQ(lib->m_count, 0);
    // The path is set even though nothing could be opened; other tests replace it to read their
    // own files.
    EXPECT_TRUE(lib->m_basePath->equals(str("/nothing")));
    EXPECT_FALSE(lib->getPicture(0));
    EXPECT_FALSE(lib->loadPicture(0));
    IntArray target = allocInt(16);
    EXPECT_EQ(lib->drawPicture(0, target, 4, 4, 0, 0, 4, 4, 0, 0, fx::kOne, 0, fx::kOne), 0);
}

TEST(PictureLibrary, RecordsKeepTheirFieldsAndData)
{
    Jpeg j1 = makeJpeg(16, 8);
    Jpeg j2 = makeJpeg(5, 9, 1);
    std::vector<Record> records = {
        { 'r', 3, 2, 1, 2, { 0x7C, 0x00 }, {} },
        { 'j', 16, 8, 8, 7, j1.body, { 0x07 } },
        { 'j', 5, 9, 0, 0, j2.body, {} },
        { 'x', 2, 2, 0, 0, { 1, 2, 3 }, {} },
    };
    ScratchDirectory dir;
    dir.writeParts("rec", buildLibrary(records, j1.header).bytes);
    Ref<Vilib> lib = openLibrary("rec");
    ASSERT_EQ(lib->m_count, 4);
    // The stream is released once the last record is read, so later decoding works from memory
    // alone.
    EXPECT_FALSE(lib->m_stream);
    Ref<Vpicture> r = lib->getPicture(0);
    EXPECT_EQ(r->m_type, 'r');
    EXPECT_EQ(r->m_width, 3);
    EXPECT_EQ(r->m_height, 2);
    EXPECT_EQ(r->m_hotX, 1);
    EXPECT_EQ(r->m_hotY, 2);
    EXPECT_EQ(r->m_data.length(), 2);
    EXPECT_TRUE(r->m_pixels.isNull()); // nothing is decoded while reading
    Ref<Vpicture> a = lib->getPicture(1);
    // The first 'j' record is stored with 623 header bytes in its length, but m_jpegLength counts
    // only the body. The mask byte follows the body in m_data, hence the one extra byte.
    EXPECT_EQ(a->m_jpegLength, int32_t(j1.body.size()));
    EXPECT_EQ(a->m_data.length(), int32_t(j1.body.size() + 1));
    EXPECT_EQ(lib->getPicture(2)->m_jpegLength, int32_t(j2.body.size()));
    ASSERT_GE(lib->m_jpegBuffer.length(), 623 + int32_t(j1.body.size()));
    // These 200 bytes include the frame size, so the comparison has to come before the first
    // loadPicture, which overwrites it.
    EXPECT_EQ(0, std::memcmp(lib->m_jpegBuffer.data(), j1.header.data(), 200)); // 163-166 patched later
    EXPECT_EQ(lib->getPicture(3)->m_data.length(), 3);
    EXPECT_EQ(lib->getPicture(3)->m_type, 'x');
}

TEST(PictureLibrary, JpegPicturesShareTheHeaderAndDecodeAsLibjpegDoes)
{
    // Pictures of different sizes decode from one header with their own
    // frame size patched in; libjpeg on each picture's own stream is the model.
    Jpeg j1 = makeJpeg(40, 24, 0);
    Jpeg j2 = makeJpeg(7, 33, 2);
    Jpeg j3 = makeJpeg(64, 64, 3);
    Jpeg j4 = makeJpeg(300, 8, 4); // sizes past 255 use both frame size bytes
    Jpeg j5 = makeJpeg(6, 260, 5);
    // This is the condition for the rest of the test: only j1's header is stored, so the others
    // must match it everywhere outside the frame size, or their decoded pixels would prove
    // nothing.
    for (const Jpeg* j : { &j2, &j3, &j4, &j5 }) {
        for (int i = 0; i < 623; ++i)
            if (i < 163 || i > 166) {
                ASSERT_EQ(j->header[size_t(i)], j1.header[size_t(i)]) << "byte " << i;
            }
    }
    std::vector<Record> records = {
        { 'j', 40, 24, 0, 0, j1.body, {} },
        { 'j', 7, 33, 0, 0, j2.body, {} },
        { 'j', 64, 64, 0, 0, j3.body, {} },
        { 'j', 300, 8, 0, 0, j4.body, {} },
        { 'j', 6, 260, 0, 0, j5.body, {} },
    };
    ScratchDirectory dir;
    dir.writeParts("jp", buildLibrary(records, j1.header).bytes);
    Ref<Vilib> lib = openLibrary("jp");
    ASSERT_EQ(lib->m_count, 5);
    // Decode in an order that makes every picture rewrite the frame size.
    EXPECT_EQ(pixelsOf(*lib->loadPicture(4)), decodeJpegModel(j5.whole, 6, 260));
    // Picture 4 is 260 rows high, 1 * 256 + 4, and leaves a 1 in the high byte of the height. This
    // 64 by 64 picture comes out right only if the high bytes are written even when they are zero.
    EXPECT_EQ(pixelsOf(*lib->loadPicture(2)), decodeJpegModel(j3.whole, 64, 64));
    EXPECT_EQ(pixelsOf(*lib->loadPicture(3)), decodeJpegModel(j4.whole, 300, 8));
    EXPECT_EQ(pixelsOf(*lib->loadPicture(1)), decodeJpegModel(j2.whole, 7, 33));
    EXPECT_EQ(pixelsOf(*lib->loadPicture(0)), decodeJpegModel(j1.whole, 40, 24));
    // Loading sets the mark that evict checks and clears before it frees a picture.
    EXPECT_EQ(lib->getPicture(0)->m_used, 1);
}

TEST(PictureLibrary, MaskRunsGiveLevelsAndCountdowns)
{
    Jpeg j = makeJpeg(4, 2);
    // A mask byte holds the run length in its upper five bits and the level in the lower three:
    // 0x17 is 2 pixels of level 7, 0x20 is 4 of level 0 and 0x13 is 2 of level 3, together the 8
    // pixels of the picture.
    std::vector<Record> records = { { 'j', 4, 2, 0, 0, j.body, { 0x17, 0x20, 0x13 } } };
    ScratchDirectory dir;
    dir.writeParts("mk", buildLibrary(records, j.header).bytes);
    Ref<Vilib> lib = openLibrary("mk");
    std::vector<uint32_t> colours = decodeJpegModel(j.whole, 4, 2);
    std::vector<uint32_t> p = pixelsOf(*lib->loadPicture(0));
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0], word(7, colours[0] & 0xFFFFFF));
    EXPECT_EQ(p[1], word(7, colours[1] & 0xFFFFFF));
    // A transparent pixel stores how many more follow in its run. The run covers pixels 2 to 5 in
    // rows of 4, so the countdown goes on across the end of a row.
    EXPECT_EQ(p[2], 3u);
    EXPECT_EQ(p[3], 2u);
    EXPECT_EQ(p[4], 1u);
    EXPECT_EQ(p[5], 0u);
    EXPECT_EQ(p[6], word(3, colours[6] & 0xFFFFFF));
    EXPECT_EQ(p[7], word(3, colours[7] & 0xFFFFFF));
}

TEST(PictureLibrary, MaskRunOfLengthZeroMeans32AndRunsStopAtThePictureEnd)
{
    Jpeg j = makeJpeg(8, 5); // 40 pixels
    // 0x00 makes pixels 0 to 31 transparent and the three 0x0F runs cover one pixel each, 32 to
    // 34. Pixels 35 to 39 are reached by no run and keep level 7.
    std::vector<Record> records = { { 'j', 8, 5, 0, 0, j.body, { 0x00, 0x0F, 0x0F, 0x0F } } };
    ScratchDirectory dir;
    dir.writeParts("m32", buildLibrary(records, j.header).bytes);
    Ref<Vilib> lib = openLibrary("m32");
    std::vector<uint32_t> p = pixelsOf(*lib->loadPicture(0));
    ASSERT_EQ(p.size(), 40u);
    EXPECT_EQ(p[0], 31u);
    EXPECT_EQ(p[31], 0u);
    for (int i = 32; i < 40; ++i)
        EXPECT_EQ(p[size_t(i)] >> 29, 7u) << i;
}

// A byte below 0x80 starts a two-byte colour with five bits per channel. Of the other codes used
// here, 0x81 and 0x85 set levels 2 and 6 for the next pixel, 0x88 skips 2 pixels, 0x86 takes a
// second byte for a longer skip, and 0x96 to 0xFF repeat a colour from the history. Skipped pixels
// are plain 0 here, without the countdown that a mask run writes.
TEST(PictureLibrary, RunCodes)
{
    struct Case {
        const char* what;
        int width, height;
        Bytes codes;
        std::vector<uint32_t> pixels;
    };
    // The code 0x7C00 has red at 31 and the other channels at 0; shifting the channel left by 3
    // gives 0xF8.
    const uint32_t red = 0xF80000;
    const Case cases[] = {
        { "colour then history entry 0", 2, 1, { 0x7C, 0x00, 0x96 }, { word(7, red), word(7, red) } },
        { "level code applies to one pixel", 2, 1, { 0x81, 0x7C, 0x00, 0x96 }, { word(2, red), word(7, red) } },
        { "channels widen by 3 bits", 3, 1, { 0x04, 0x3F, 0x03, 0xE0, 0x7F, 0xFF },
            { word(7, 0x0808F8), word(7, 0x00F800), word(7, 0xF8F8F8) } },
        { "short skips wrap onto the next row", 2, 2, { 0x88, 0x7C, 0x00 }, { 0, 0, word(7, red), 0 } },
        { "level survives a skip", 3, 1, { 0x85, 0x88, 0x7C, 0x00 }, { 0, 0, word(6, red) } },
        { "long skip with a level", 18, 1, { 0x86, 0x0B, 0x7C, 0x00 },
            { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, word(3, red) } },
        { "long skip without a level", 18, 1, { 0x86, 0x0F, 0x7C, 0x00 },
            { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, word(7, red) } },
        { "history starts black", 1, 1, { 0xFF }, { word(7, 0) } },
        { "codes past the picture are ignored", 1, 1, { 0x7C, 0x00, 0x7C, 0x00, 0x96 }, { word(7, red) } },
        { "a colour cut off by the end of the codes", 2, 1, { 0x7C, 0x00, 0x7C }, { word(7, red), 0 } },
        { "a skip past the end", 2, 1, { 0x95, 0x7C, 0x00 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        std::vector<Record> records = { { 'r', c.width, c.height, 0, 0, c.codes, {} } };
        ScratchDirectory dir;
        dir.writeParts("rc", buildLibrary(records, {}).bytes);
        Ref<Vilib> lib = openLibrary("rc");
        EXPECT_EQ(pixelsOf(*lib->loadPicture(0)), c.pixels) << c.what;
    }
}

TEST(PictureLibrary, HistoryHolds106ColoursWrittenCyclically)
{
    // Colours 1..107: entry 0 is overwritten by the 107th colour, entry 1
    // still holds the second.
    Bytes codes;
    // Each colour takes one pixel, so colour i lands at p[i - 1] and the three history codes below
    // fill the last three of the 110 pixels.
    for (int i = 1; i <= 107; ++i) {
        codes.push_back(uint8_t(i >> 8));
        codes.push_back(uint8_t(i));
    }
    codes.push_back(150); // entry 0
    codes.push_back(151); // entry 1
    // Codes 150 to 255 name the 106 entries, so 255 is entry 255 - 150 = 105, the last one.
    codes.push_back(255); // entry 105: colour 106
    std::vector<Record> records = { { 'r', 110, 1, 0, 0, codes, {} } };
    ScratchDirectory dir;
    dir.writeParts("hi", buildLibrary(records, {}).bytes);
    Ref<Vilib> lib = openLibrary("hi");
    std::vector<uint32_t> p = pixelsOf(*lib->loadPicture(0));
    // Colour i (below 1024) has green i >> 5 and blue i & 31.
    auto colour = [](uint32_t i) { return (i >> 5) << 11 | (i & 31) << 3; };
    EXPECT_EQ(p[106], word(7, colour(107)));
    EXPECT_EQ(p[107], word(7, colour(107)));
    EXPECT_EQ(p[108], word(7, colour(2)));
    EXPECT_EQ(p[109], word(7, colour(106)));
}

TEST(PictureLibrary, OtherTypesDecodeTransparent)
{
    // The codes would be a valid red pixel in an 'r' picture; here the unknown type means they are
    // not interpreted.
    std::vector<Record> records = { { 'q', 3, 3, 0, 0, { 0x7C, 0x00 }, {} } };
    ScratchDirectory dir;
    dir.writeParts("ot", buildLibrary(records, {}).bytes);
    Ref<Vilib> lib = openLibrary("ot");
    EXPECT_EQ(pixelsOf(*lib->loadPicture(0)), std::vector<uint32_t>(9, 0u));
}

TEST(PictureLibrary, ALibraryCutIntoPartsAnywhereReadsTheSame)
{
    Jpeg j1 = makeJpeg(12, 10);
    Jpeg j2 = makeJpeg(9, 6, 1);
    // The first seven runs of this mask cover 119 of the 120 pixels, so the last run, 13 long, is
    // cut after a single pixel.
    std::vector<Record> records = {
        { 'j', 12, 10, 6, 9, j1.body, { 0x3F, 0x1C, 0x0A, 0xF7, 0x07, 0x77, 0x07, 0x6F } },
        { 'r', 4, 3, 1, 1, { 0x81, 0x7C, 0x00, 0x96, 0x88, 0x03, 0xE0 }, {} },
        { 'j', 9, 6, 0, 0, j2.body, {} },
    };
    Library whole = buildLibrary(records, j1.header);
    ScratchDirectory dir;
    dir.writeParts("one", whole.bytes);
    Ref<Vilib> reference = openLibrary("one");
    ASSERT_EQ(reference->m_count, 3);
    std::vector<std::vector<uint32_t>> expected;
    for (int n = 0; n < 3; ++n)
        expected.push_back(pixelsOf(*reference->loadPicture(n)));

    // Every single cut a writer may make, then cuts into many small parts
    // (some in the middle of the shared header and of picture data).
    std::vector<std::vector<size_t>> cutSets;
    for (size_t at = 1; at < whole.bytes.size(); ++at)
        if (whole.canSplitAt(at))
            cutSets.push_back({ at });
    std::vector<size_t> many;
    for (size_t at = 1; at < whole.bytes.size(); at += 37) {
        // Not every offset may start a new part, so a forbidden one moves forward to the next
        // allowed offset, and the following step of 37 counts from there.
        while (!whole.canSplitAt(at))
            ++at;
        many.push_back(at);
    }
    cutSets.push_back(many);
    int checked = 0;
    for (const std::vector<size_t>& cuts : cutSets) {
        ScratchDirectory parts;
        parts.writeParts("cut", whole.bytes, cuts);
        Ref<Vilib> lib = openLibrary("cut");
        ASSERT_EQ(lib->m_count, 3) << "cut at " << cuts[0];
        // One cut makes parts 0 and 1 and leaves 2 as the next number, so this shows that all
        // parts were opened.
        EXPECT_EQ(lib->m_nextPart, int32_t(cuts.size()) + 1);
        for (int n = 0; n < 3; ++n)
            ASSERT_EQ(pixelsOf(*lib->loadPicture(n)), expected[size_t(n)]) << "cut at " << cuts[0] << " picture " << n;
        ++checked;
    }
    // Guards against a test that passes because canSplitAt refused nearly every offset.
    EXPECT_GT(checked, 100);
}

TEST(PictureLibrary, MissingLaterPartEndsTheData)
{
    std::vector<Record> records = {
        { 'r', 1, 1, 0, 0, { 0x7C, 0x00 }, {} },
        { 'r', 1, 1, 0, 0, { 0x03, 0xE0 }, {} },
    };
    Library whole = buildLibrary(records, {});
    // Two numbers open the stream and the first 'r' record has six, so index 8 is the first number
    // of the second record. Part 0 therefore ends exactly between the pictures, though it still
    // announces two.
    size_t cut = whole.numberStarts[2 + 6]; // the second picture's type
    ScratchDirectory dir;
    dir.writeParts("lp", whole.bytes, { cut });
    dir.remove("lp1.bin");
    Ref<Vilib> lib = openLibrary("lp");
    EXPECT_EQ(lib->m_count, 1);
    EXPECT_EQ(pixelsOf(*lib->loadPicture(0)), std::vector<uint32_t> { word(7, 0xF80000) });
    EXPECT_FALSE(lib->getPicture(1));
}

TEST(PictureLibrary, CorruptJpegLeavesThePictureTransparentWithOneLine)
{
    Jpeg j = makeJpeg(16, 16);
    Bytes broken = j.body;
    for (size_t i = 0; i < broken.size(); i += 3)
        broken[i] = 0xFF; // markers everywhere in the entropy data
    Bytes badPrecision = j.header;
    // In a JPEG frame header the sample precision comes just before the frame size at 163 to 166,
    // and the component count just after it at 167.
    badPrecision[162] = 12; // 12-bit samples: not decodable by this library
    Bytes noComponents = j.header;
    noComponents[167] = 0;
    Bytes strayByte = j.header;
    strayByte[3] = 0x00; // garbage where the first marker should be
    struct Case {
        const char* what;
        Bytes header;
        Bytes body;
        // True where decoding has to fail. The other cases may either fail or be repaired by
        // libjpeg, and both results are checked below.
        bool fatal;
    };
    const Case cases[] = {
        { "bad precision", badPrecision, j.body, true },
        { "no components", noComponents, j.body, true },
        { "damaged body", j.header, broken, false },
        { "stray byte in the header", strayByte, j.body, false },
        { "no body", j.header, {}, false },
    };
    for (const Case& c : cases) {
        std::vector<Record> records
            = { { 'j', 16, 16, 0, 0, c.body, { 0x07 } }, { 'r', 1, 1, 0, 0, { 0x7C, 0x00 }, {} } };
        ScratchDirectory dir;
        dir.writeParts("bad", buildLibrary(records, c.header).bytes);
        Ref<Vilib> lib = openLibrary("bad");
        ASSERT_EQ(lib->m_count, 2) << c.what;
        testing::internal::CaptureStdout();
        Ref<Vpicture> p = lib->loadPicture(0);
        std::string out = testing::internal::GetCapturedStdout();
        std::vector<uint32_t> pixels = pixelsOf(*p);
        // Looks at the levels and not the colours, since a repaired picture may well be black. The
        // mask byte 0x07 gives its first 32 pixels level 7.
        bool transparent = std::all_of(pixels.begin(), pixels.end(), [](uint32_t v) { return v >> 29 == 0; });
        if (c.fatal) {
            EXPECT_FALSE(out.empty()) << c.what;
        }
        if (out.empty()) {
            // libjpeg recovered (a short or damaged stream is padded): the
            // picture decodes to something and the mask still applies.
            EXPECT_FALSE(transparent) << c.what;
        } else {
            // Failure is all or nothing: a single line that starts with the picture's number, and
            // all 256 pixels zero even where the mask asked for level 7.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": " << out;
            EXPECT_EQ(out.rfind("Picture 0: bad JPEG data", 0), 0u) << out;
            EXPECT_EQ(pixels, std::vector<uint32_t>(256, 0u)) << c.what;
        }
        // The program goes on: the next picture still loads.
        EXPECT_EQ(pixelsOf(*lib->loadPicture(1)), std::vector<uint32_t> { word(7, 0xF80000) }) << c.what;
    }
}

TEST(PictureLibrary, FreeAndFreeAlternate)
{
    std::vector<Record> records;
    for (int n = 0; n < 50; ++n)
        records.push_back({ 'r', 1, 1, 0, 0, { 0x7C, 0x00 }, {} });
    ScratchDirectory dir;
    dir.writeParts("fa", buildLibrary(records, {}).bytes);
    Ref<Vilib> lib = openLibrary("fa");
    ASSERT_EQ(lib->m_count, 50);
    lib->freeAlternate(33, 48);
    for (int n = 30; n < 50; ++n) {
        // Starting at 33, every second picture goes, up to 47. The loop also looks at neighbours
        // on both sides of the range, which have to survive.
        bool freed = n >= 33 && n <= 47 && n % 2 == 1;
        EXPECT_EQ(!lib->getPicture(n), freed) << n;
    }
    // Unlike evict, free drops the picture itself along with its data, so it cannot be decoded
    // again and drawing it leaves the target untouched.
    lib->free(0);
    EXPECT_FALSE(lib->getPicture(0));
    EXPECT_FALSE(lib->loadPicture(0));
    IntArray target = allocInt(4);
    EXPECT_EQ(lib->drawPicture(0, target, 2, 2, 0, 0, 1, 1, 0, 0, fx::kOne, 0, fx::kOne), 0);
    EXPECT_EQ(target[0], 0);
}

TEST(PictureLibrary, EvictionSweepGivesASecondChance)
{
    std::vector<Record> records;
    for (int n = 0; n < 4; ++n)
        records.push_back({ 'r', 2, 2, 0, 0, { 0x7C, 0x00 }, {} }); // 16 bytes decoded
    ScratchDirectory dir;
    dir.writeParts("ev", buildLibrary(records, {}).bytes);
    Ref<Vilib> lib = openLibrary("ev");
    for (int n = 0; n < 4; ++n)
        lib->loadPicture(n);
    // The four loads set all the marks; clearing this one makes picture 2 the first that the sweep
    // may free.
    lib->getPicture(2)->m_used = 0; // as releasePicture leaves it
    // First pass clears the marks of 0 and 1, frees 2 (16 bytes), goes on.
    EXPECT_TRUE(lib->evict(32));
    EXPECT_TRUE(lib->getPicture(2)->m_pixels.isNull());
    // After picture 2 the sweep clears the mark of 3, wraps around and finds 0 already unmarked.
    // Freeing it brings the total to 16 + 16 = 32, and the hand stays there.
    EXPECT_TRUE(lib->getPicture(0)->m_pixels.isNull());
    EXPECT_FALSE(lib->getPicture(1)->m_pixels.isNull());
    EXPECT_EQ(lib->m_evictHand, 0);
    // Nothing left to free but picture 1 and 3: more than there is.
    EXPECT_FALSE(lib->evict(1000));
    // The failed request still freed what it could: 32 bytes from pictures 1 and 3, whose marks
    // the first sweep had cleared.
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(lib->getPicture(n)->m_pixels.isNull()) << n;
    // Evicted pictures decode again on the next load.
    EXPECT_EQ(lib->loadPicture(1)->m_pixels[0], int32_t(word(7, 0xF80000)));
    EXPECT_TRUE(lib->loadRange(0, 3));
    // A range whose end lies before its start is empty and counts as loaded.
    EXPECT_TRUE(lib->loadRange(3, 2));
}
