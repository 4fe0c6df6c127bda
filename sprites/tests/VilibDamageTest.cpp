// Damaged and truncated libraries: reading, decoding and drawing them must
// neither crash nor touch memory outside an array (the sanitizer build checks
// the latter), and whatever is intact must still read as before.

#include "sprites/Vilib.h"
#include "sprites/Vsprite.h"
#include "sprites/tests/PictureTestFiles.h"

#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace picturetest;

namespace {

// The ends ascend in record order, so a prefix of the stream with length L holds picture n whole
// exactly when pictureEnds[n] <= L.
struct Sample {
    Library lib;
    std::vector<size_t> pictureEnds; // stream offset after each picture
};

// Builds two 'j' and two 'r' pictures in turn, so a cut or a damaged byte can hit each kind both
// first and after another kind. The second 'j' is stored without the 623 header bytes and depends
// on those stored with the first.
Sample sampleLibrary()
{
    Bytes j1 = encodeJpeg(testImage(20, 12), 20, 12);
    Bytes j2 = encodeJpeg(testImage(6, 9, 1), 6, 9);
    Bytes header(j1.begin(), j1.begin() + 623);
    std::vector<Record> records = {
        { 'j', 20, 12, 3, 4, Bytes(j1.begin() + 623, j1.end()), { 0x3F, 0x1C, 0x0A, 0xF7, 0x07, 0xF7, 0x07, 0x07 } },
        { 'r', 5, 4, 2, 2, { 0x81, 0x7C, 0x00, 0x96, 0x88, 0x03, 0xE0, 0x86, 0x13, 0x7F, 0xFF }, {} },
        { 'j', 6, 9, 0, 0, Bytes(j2.begin() + 623, j2.end()), {} },
        { 'r', 3, 3, 0, 0, { 0x85, 0x00, 0x1F, 0x97, 0xFF, 0x96 }, {} },
    };
    Sample s;
    s.lib = buildLibrary(records, header);
    // Each record has 6 numbers, 7 for 'j'; the data follows its last one.
    size_t number = 2;
    bool headerSeen = false;
    for (const Record& r : records) {
        // The stream opens with two numbers of its own, so the running count goes 9, 15, 22, 28
        // and numberEnds[number - 1] is the end of the record's last number.
        number += r.type == 'j' ? 7 : 6;
        // Only the first 'j' record is followed by the shared header, so only its end moves by 623
        // bytes.
        size_t shared = r.type == 'j' && !headerSeen ? 623 : 0;
        headerSeen = headerSeen || r.type == 'j';
        s.pictureEnds.push_back(s.lib.numberEnds[number - 1] + shared + r.data.size() + r.mask.size());
    }
    return s;
}

// Copies the pixels out, so the result stays valid after the library frees or decodes the picture
// again.
std::vector<uint32_t> pixelsOf(Vpicture& p)
{
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < p.m_pixels.length(); ++i)
        out.push_back(uint32_t(p.m_pixels[i]));
    return out;
}

// Loads and draws every picture every way the game can: decoded at several
// scales and whole by direct copy. Returns how many pictures exist.
int exercise(Vilib& lib)
{
    int present = 0;
    for (int32_t n = 0; n < lib.m_count; ++n) {
        Ref<Vpicture> p = lib.getPicture(n);
        if (!p)
            continue;
        ++present;
        // Damaged sizes can be negative or huge. The clamp turns a negative size into 0 and keeps
        // the target at 90,000 pixels or fewer, whatever the record claims.
        int w = std::clamp<int>(p->m_width, 0, 300);
        int h = std::clamp<int>(p->m_height, 0, 300);
        // There is no area to draw into, but the load still has to cope with such a size.
        if (w == 0 || h == 0) {
            lib.loadPicture(n);
            continue;
        }
        IntArray target = allocInt(w * h);
        // Whole at natural size: the direct copy for an undecoded 'r' picture.
        lib.drawPicture(n, target, w, h, 0, 0, w, h, 0, 0, fx::kOne, 0, fx::kOne);
        // The draws below need decoded pixels, so the natural-size call has to stay ahead of them;
        // after a decode it would no longer meet an undecoded 'r' picture.
        lib.drawPicture(n, target, w, h, 0, 0, w, h, 0, 0, fx::kOne, 0, fx::kHalf);
        lib.drawPicture(n, target, w, h, 0, 0, w, h, 0, 0, 2 * fx::kOne, 0, fx::kOne);
        lib.drawPicture(n, target, w, h, 0, 0, w / 2 + 1 > w ? w : w / 2 + 1, h, 0, 0, fx::kHalf, 0, fx::kOne);
        // A load may return a picture without pixels, for example when the size is unusable. If
        // there are pixels, their number has to match the recorded size, since drawing relies on
        // it.
        if (Ref<Vpicture> loaded = lib.loadPicture(n); loaded && !loaded->m_pixels.isNull()) {
            EXPECT_EQ(loaded->m_pixels.length(), int32_t(p->m_width) * p->m_height);
            loaded->drawShadow(target, w, h, 0, 0, w, h, 0, 0, fx::kOne, 0, fx::kOne);
        }
    }
    return present;
}

} // namespace

TEST(PictureDamage, TruncatedLibrariesKeepEveryPictureThatIsWhole)
{
    Sample s = sampleLibrary();
    ScratchDirectory whole;
    whole.writeParts("full", s.lib.bytes);
    Ref<Vilib> reference = openLibrary("full");
    ASSERT_EQ(reference->m_count, 4);
    std::vector<std::vector<uint32_t>> expected;
    for (int n = 0; n < 4; ++n)
        expected.push_back(pixelsOf(*reference->loadPicture(n)));

    for (size_t length = 0; length < s.lib.bytes.size(); ++length) {
        ScratchDirectory dir;
        Bytes cut(s.lib.bytes.begin(), s.lib.bytes.begin() + ptrdiff_t(length));
        // Half the cases end in a second part, so the cut falls after a
        // change of part.
        std::vector<size_t> cuts;
        // A split is made only where canSplitAt allows one, so some odd lengths stay in a single
        // part.
        if (length % 2 && s.lib.canSplitAt(length / 2))
            cuts.push_back(length / 2);
        dir.writeParts("tr", cut, cuts);
        Ref<Vilib> lib = openLibrary("tr");
        // Because the ends ascend, the intact pictures are the first ones. A cut inside the third
        // picture gives 2, while the library may still count the partly read one, hence a range
        // for m_count and not an exact value.
        int intact
            = int(std::count_if(s.pictureEnds.begin(), s.pictureEnds.end(), [&](size_t end) { return end <= length; }));
        ASSERT_GE(lib->m_count, intact) << length;
        ASSERT_LE(lib->m_count, 4) << length;
        for (int n = 0; n < intact; ++n)
            ASSERT_EQ(pixelsOf(*lib->loadPicture(n)), expected[size_t(n)]) << "length " << length << " picture " << n;
        // Capturing starts after the ASSERT lines: a failed ASSERT leaves the test at once and
        // would skip the call that ends the capture.
        testing::internal::CaptureStdout();
        exercise(*lib);
        testing::internal::GetCapturedStdout();
    }
}

TEST(PictureDamage, RandomlyDamagedBytes)
{
    Sample s = sampleLibrary();
    // The fixed seed repeats the same damage on each run, so the round number in a failure message
    // is enough to find it again.
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = s.lib.bytes;
        int changes = 1 + int(random() % 6);
        for (int k = 0; k < changes; ++k) {
            // Half of the positions are replaced by one of 40 offsets, counted either from the
            // start of the stream or from 8 bytes before the end of the first picture. Those 8
            // bytes are its mask; the second picture's numbers follow them.
            size_t at = random() % bytes.size();
            // Damage the numbers and the mask more often than the JPEG body.
            if (random() % 2)
                at = random() % std::min<size_t>(bytes.size(), 40) + (random() % 2 ? 0 : s.pictureEnds[0] - 8);
            bytes[at % bytes.size()] = uint8_t(random());
        }
        ScratchDirectory dir;
        dir.writeParts("dm", bytes);
        std::string out;
        testing::internal::CaptureStdout();
        Ref<Vilib> lib = openLibrary("dm");
        // Each picture is loaded and drawn several times here, so the line count below also shows
        // that a bad picture is not reported again on every attempt.
        exercise(*lib);
        out = testing::internal::GetCapturedStdout();
        // At most one line per 'j' picture, each naming its picture.
        EXPECT_LE(std::count(out.begin(), out.end(), '\n'), lib->m_count) << round;
    }
}

// Each case is a stream written by hand, with numbers that disagree with the bytes after them. The
// order is picture count, shared buffer size, then per picture type, width, height, hot spot x and
// y and data length, with a mask length added for 'j'.
TEST(PictureDamage, HostileNumbers)
{
    Bytes jpeg = encodeJpeg(testImage(8, 8), 8, 8);
    Bytes header(jpeg.begin(), jpeg.begin() + 623);
    Bytes body(jpeg.begin() + 623, jpeg.end());
    auto numbers = [](Library& lib, std::initializer_list<uint32_t> values) {
        for (uint32_t v : values)
            lib.number(v);
    };
    auto bytes = [](Library& lib, const Bytes& b) { lib.bytes.insert(lib.bytes.end(), b.begin(), b.end()); };
    struct Case {
        const char* what;
        Library lib;
    };
    std::vector<Case> cases;
    {
        Case c { "count far beyond the data", {} };
        numbers(c.lib, { 0x0FFFFFFF, 0, 'r', 1, 1, 0, 0, 2 });
        bytes(c.lib, { 0x7C, 0x00 });
        cases.push_back(c);
    }
    {
        Case c { "data length far beyond the data", {} };
        numbers(c.lib, { 1, 0, 'r', 4, 4, 0, 0, 0x7FFFFFFF });
        bytes(c.lib, { 0x7C, 0x00, 0x96 });
        cases.push_back(c);
    }
    {
        Case c { "JPEG body longer than the shared buffer", {} };
        // The declared buffer has room for the header and 10 more bytes, fewer than the body
        // needs.
        numbers(c.lib, { 1, 623 + 10, 'j', 8, 8, 0, 0, uint32_t(623 + body.size()), 0 });
        bytes(c.lib, header);
        bytes(c.lib, body);
        cases.push_back(c);
    }
    {
        Case c { "huge buffer size", {} };
        numbers(c.lib, { 1, 0x7FFFFFFF, 'j', 8, 8, 0, 0, uint32_t(623 + body.size()), 0 });
        bytes(c.lib, header);
        bytes(c.lib, body);
        cases.push_back(c);
    }
    {
        Case c { "first JPEG shorter than the header", {} };
        // The first record ends after 100 of the 623 header bytes, so the second picture has a
        // body but no complete header to go with it.
        numbers(c.lib, { 2, 700, 'j', 8, 8, 0, 0, 100, 1 });
        bytes(c.lib, Bytes(header.begin(), header.begin() + 100));
        bytes(c.lib, { 0x07 });
        numbers(c.lib, { 'j', 8, 8, 0, 0, uint32_t(body.size()), 0 });
        bytes(c.lib, body);
        cases.push_back(c);
    }
    {
        Case c { "mask runs past the picture", {} };
        // The picture has 64 pixels and a zero run length means 32, so the first two mask bytes
        // fill it and the other four have nowhere to go.
        numbers(c.lib, { 1, 2000, 'j', 8, 8, 0, 0, uint32_t(623 + body.size()), 6 });
        bytes(c.lib, header);
        bytes(c.lib, body);
        bytes(c.lib, { 0x00, 0x00, 0x00, 0x07, 0xF8, 0xF9 });
        cases.push_back(c);
    }
    {
        Case c { "huge mask length", {} };
        // Adding this mask length to the data length exceeds the 32-bit signed range, so a check
        // on the sum could be fooled.
        numbers(c.lib, { 1, 2000, 'j', 8, 8, 0, 0, uint32_t(623 + body.size()), 0x7FFFFFFF });
        bytes(c.lib, header);
        bytes(c.lib, body);
        cases.push_back(c);
    }
    {
        Case c { "run codes past the picture", {} };
        numbers(c.lib, { 1, 0, 'r', 2, 2, 0, 0, 8 });
        bytes(c.lib, { 0x86, 0xFF, 0x7C, 0x00, 0x86, 0xF8, 0x96, 0x96 });
        cases.push_back(c);
    }
    {
        Case c { "enormous picture", {} };
        // 900,000,000 pixels of 4 bytes are 3,600,000,000 bytes, more than a signed 32-bit size
        // can express, and only two bytes of codes back them.
        numbers(c.lib, { 1, 0, 'r', 30000, 30000, 0, 0, 2 });
        bytes(c.lib, { 0x7C, 0x00 });
        cases.push_back(c);
    }
    {
        Case c { "sizes that wrap to negative", {} };
        // As signed 16-bit values 0xFFFF is -1, while 0x8000 and 0x8001 are -32768 and -32767. The
        // product of the last two is positive, so a test of the pixel count alone would accept
        // them.
        numbers(c.lib, { 2, 0, 'r', 0xFFFF, 3, 0, 0, 2 });
        bytes(c.lib, { 0x7C, 0x00 });
        numbers(c.lib, { 'j', 0x8000, 0x8001, 0, 0, 0, 0 });
        cases.push_back(c);
    }
    {
        Case c { "zero size", {} };
        numbers(c.lib, { 1, 0, 'r', 0, 5, 0, 0, 2 });
        bytes(c.lib, { 0x7C, 0x00 });
        cases.push_back(c);
    }
    {
        Case c { "overlong numbers", {} };
        // The first eight bytes form one number of 56 bits, far wider than an int32_t; the final
        // zero is the buffer size.
        bytes(c.lib, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00 });
        numbers(c.lib, { 'r', 1, 1, 0, 0, 2 });
        bytes(c.lib, { 0x7C, 0x00 });
        cases.push_back(c);
    }
    for (Case& c : cases) {
        ScratchDirectory dir;
        dir.writeParts("ho", c.lib.bytes);
        testing::internal::CaptureStdout();
        Ref<Vilib> lib = openLibrary("ho");
        int present = exercise(*lib);
        testing::internal::GetCapturedStdout();
        // None of the streams holds more than two records, whatever count it declares.
        EXPECT_LE(present, 2) << c.what;
        // The buffer is bounded by the data really present, which matters most for the case that
        // declares 0x7FFFFFFF bytes.
        EXPECT_LE(lib->m_jpegBuffer.length(), 623 + int32_t(body.size())) << c.what;
    }
}

// A record whose size or hot spot cannot be a picture of any screen is what
// a part read out of step gives: the library ends there, keeping the
// pictures before it, as it does where its data ends. A picture at the
// limit on every side still reads.
TEST(PictureDamage, ARecordThatIsNoPictureOfAScreenEndsTheLibrary)
{
    const Bytes red = { 0x7C, 0x00, 0x7C, 0x00 };
    const int32_t over = kMaxPictureSide + 1;
    struct Case {
        const char* what;
        Record record;
        int32_t count;
    };
    const Case cases[] = {
        { "width beyond the limit", { 'r', over, 2, 0, 0, red, {} }, 1 },
        { "height beyond the limit", { 'r', 2, over, 0, 0, red, {} }, 1 },
        { "a width that wraps 16 bits", { 'r', 0xFFFF, 2, 0, 0, red, {} }, 1 },
        { "hot spot x beyond the limit", { 'r', 2, 2, over, 0, red, {} }, 1 },
        // Found by fuzzing: stored as -29,057 it made the layout overflow.
        { "hot spot x beyond 16 bits", { 'r', 2, 2, 36479, 0, red, {} }, 1 },
        { "hot spot y beyond the limit", { 'r', 2, 2, 0, over, red, {} }, 1 },
        { "a 'j' picture beyond the limit", { 'j', over, over, 0, 0, {}, {} }, 1 },
    };
    for (const Case& c : cases) {
        Library library = buildLibrary(
            { { 'r', 2, 2, 1, 1, red, {} }, c.record, { 'r', 2, 2, 0, 0, red, {} } }, Bytes(623, 0));
        ScratchDirectory dir;
        dir.writeParts("nx", library.bytes);
        Ref<Vilib> lib = openLibrary("nx");
        EXPECT_EQ(lib->m_count, c.count) << c.what;
        ASSERT_TRUE(lib->getPicture(0)) << c.what;
        EXPECT_EQ(lib->getPicture(0)->m_hotX, 1) << c.what;
    }
    Library edge = buildLibrary({ { 'r', kMaxPictureSide, kMaxPictureSide, kMaxPictureSide, kMaxPictureSide, red, {} },
                                    { 'r', 2, 2, 0, 0, red, {} } },
        {});
    ScratchDirectory dir;
    dir.writeParts("ed", edge.bytes);
    Ref<Vilib> lib = openLibrary("ed");
    ASSERT_EQ(lib->m_count, 2);
    EXPECT_EQ(lib->getPicture(0)->m_width, kMaxPictureSide);
    EXPECT_EQ(lib->getPicture(0)->m_hotY, kMaxPictureSide);
}

// A library of more data than any library has: reading stops after
// kMaxLibraryBytes, whatever its lengths say.
TEST(PictureDamage, NoMoreThanTheLimitIsRead)
{
    Library library;
    library.number(1);
    library.number(0);
    for (uint32_t v : { uint32_t('r'), 2u, 2u, 0u, 0u, uint32_t(kMaxLibraryBytes) + 4096 })
        library.number(v);
    size_t head = library.bytes.size();
    library.bytes.resize(head + size_t(kMaxLibraryBytes) + 4096, 0x96);
    ScratchDirectory dir;
    dir.writeParts("big", library.bytes);
    Ref<Vilib> lib = openLibrary("big");
    ASSERT_EQ(lib->m_count, 1);
    EXPECT_EQ(lib->getPicture(0)->m_data.length(), kMaxLibraryBytes - int32_t(head));
}

// Found by fuzzing: a hot spot stored as -29,057 made the layout of a sprite
// showing the picture at scale 3.0 overflow. Such a record now ends the
// library; a sprite whose anchor is that far off is still laid out without
// overflow, far to the right of the screen, where it draws nothing.
TEST(PictureDamage, AFarAnchorLaysOutWithoutOverflow)
{
    Library library = buildLibrary({ { 'r', 2, 2, 0, 0, { 0x7C, 0x00, 0x7C, 0x00 }, {} } }, {});
    ScratchDirectory dir;
    dir.writeParts("hs", library.bytes);
    Ref<Vilib> lib = openLibrary("hs");
    ASSERT_EQ(lib->m_count, 1);
    lib->getPicture(0)->m_hotX = -29057;
    Ref<Vsprite> sprite = create<Vsprite>();
    sprite->setPicture(lib, 0);
    EXPECT_EQ(sprite->m_anchorX, -29057);
    sprite->setScale(3 * fx::kOne);
    sprite->renderChangeDetect(0, 0, fx::kOne);
    EXPECT_GE(sprite->m_left, 65535);
    EXPECT_EQ(sprite->m_right - sprite->m_left, 6);
}
