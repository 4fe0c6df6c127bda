/*
 * Reads a numbered series of part files into picture records, keeps the coded bytes in memory and
 * decodes a picture's pixels when it is first needed. The constructor runs open, which pulls the
 * whole series through readVarInt and readFully; both draw on readByte to cross from one part to
 * the next, and all three share the stream, the next part number and a byte budget. Afterwards
 * loadPicture turns coded data into pixel words, and drawPicture calls it unless the codes can be
 * copied straight to the target. The evict method takes decoded pixels away again but leaves the
 * coded data, so a later loadPicture can rebuild them.
 */
#include "sprites/Vilib.h"

#include "runtime/Assert.h"
#include "runtime/Fixed.h"
#include "runtime/StringBuffer.h"
#include "sprites/PictureCodes.h"
#include "sprites/PictureJpeg.h"
#include "sprites/PixelWord.h"

#include <cstring>

namespace {
// Coded data is read in blocks of this size, so a damaged length can never
// make the library allocate more than the data that is really there.
constexpr int32_t kReadBlock = 1 << 16;

// Reads up to length bytes of picture data. The array holds exactly the bytes
// that were there: length of them, or fewer when the data ends early.
ByteArray readData(Vilib& lib, int32_t length)
{
    if (length <= 0)
        return ByteArray();
    ByteArray data = allocByte(length < kReadBlock ? length : kReadBlock);
    int32_t stored = lib.readFully(data, data.length());
    // A full array means more data may follow, a short one that it ended. For length 200000 the
    // array grows from 65536 to 131072 to 200000 bytes.
    while (stored == data.length() && stored < length) {
        // Doubling keeps the copies of a long picture few.
        int32_t more = length - stored < stored ? length - stored : stored;
        ByteArray block = allocByte(more);
        int32_t got = lib.readFully(block, more);
        ByteArray grown = allocByte(stored + got);
        std::memcpy(grown.data(), data.data(), std::size_t(stored));
        if (got > 0)
            std::memcpy(grown.data() + stored, block.data(), std::size_t(got));
        data = grown;
        stored += got;
        if (got < more)
            return data;
    }
    // Only the first block can be short here, since a grown array is allocated at exactly the
    // stored size.
    if (stored < data.length()) {
        ByteArray shorter = allocByte(stored);
        if (stored > 0)
            std::memcpy(shorter.data(), data.data(), std::size_t(stored));
        return shorter;
    }
    return data;
}

// Turns the -1 that readVarInt gives at the end of the data, or a wrapped negative number, into an
// empty length.
int32_t clampLength(int32_t n) { return n < 0 ? 0 : n; }

bool withinPictureSide(int32_t v) { return v >= 0 && v <= kMaxPictureSide; }

Ref<String> partName(const Ref<String>& basePath, int32_t part)
{
    Ref<StringBuffer> name = create<StringBuffer>(basePath);
    name->append(part);
    name->append(str(".bin"));
    return name->toString();
}

// Walks the runs of a 'j' mask over the decoded JPEG colours: a transparent
// run of k pixels counts down k-1..0, any other run sets its level.
void applyMask(const uint8_t* mask, int32_t maskLength, int32_t* pixels, int32_t count)
{
    // The high five bits are the run and the low three the level: 0x1A sets 3 pixels to level 2,
    // while 0x18 writes 2, 1, 0. The run is cut to the picture before the countdown starts, so the
    // count never points past the last pixel. If the mask ends early, the remaining pixels keep
    // the decoder's top byte 0xFF, which reads as level 7.
    int32_t pos = 0;
    for (int32_t i = 0; i < maskLength && pos < count; ++i) {
        int32_t run = mask[i] >> 3;
        if (run == 0)
            run = 32;
        uint32_t level = mask[i] & 7;
        if (run > count - pos)
            run = count - pos;
        if (level == 0) {
            for (int32_t k = run - 1; k >= 0; --k)
                pixels[pos++] = k;
        } else {
            for (int32_t k = 0; k < run; ++k, ++pos)
                pixels[pos] = int32_t(pixel::withLevel(pixel::rgbOf(uint32_t(pixels[pos])), level));
        }
    }
}
} // namespace

Vilib::Vilib(Ref<Vdisplay> display, Ref<String> name)
{
    m_display = display;
    open(name);
}

Vilib::~Vilib() = default;

// The slot stays and the other numbers do not shift; getPicture then gives null for n. The library
// cannot load the picture again, because its coded data went with the record. A number out of
// range is ignored.
void Vilib::free(int32_t n)
{
    if (n >= 0 && n < m_count)
        m_pictures[n] = nullptr;
}

// Steps by two from first, so 4..9 frees 4, 6 and 8.
void Vilib::freeAlternate(int32_t first, int32_t last)
{
    for (int32_t n = first; n <= last; n += 2)
        free(n);
}

int32_t Vilib::drawPicture(int32_t n, IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top,
    int32_t right, int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t opacity)
{
    Ref<Vpicture> picture = getPicture(n);
    if (!picture)
        return 0;
    // An undecoded 'r' picture drawn whole, unscaled and at full opacity needs no pixel array, so
    // its codes go directly to the target. The clip rectangle must have exactly the picture's
    // size, because left and top serve as its position. An already decoded picture takes the
    // general path below.
    if (picture->m_pixels.isNull() && picture->m_type == 'r' && scale == fx::kOne && opacity == fx::kOne
        && right - left == picture->m_width && bottom - top == picture->m_height) {
        copyCodes(picture->m_data, picture->m_width, picture->m_height, pixels, stride, height, left, top);
        return 0;
    }
    loadPicture(n);
    // Still null when loadPicture refused the size; there is nothing to draw then.
    if (picture->m_pixels.isNull())
        return 0;
    return picture->draw(pixels, stride, height, left, top, right, bottom, absX, absY, scale, depth, opacity);
}

// A clock search: the hand goes round the slots, clears the mark of a recently used picture and
// frees the pixels of an unmarked one. Two turns suffice, as marks cleared in the first let the
// second free those pictures. With 1000 bytes wanted, a 20 x 10 picture gives 800 and the search
// goes on for the other 200. On false, whatever was freed stays freed.
bool Vilib::evict(int32_t bytes)
{
    if (m_count <= 0)
        return false;
    int32_t hand = m_evictHand >= 0 && m_evictHand < m_count ? m_evictHand : 0;
    for (int32_t steps = 2 * m_count; steps > 0; --steps) {
        Vpicture* picture = m_pictures[hand].get();
        if (picture) {
            if (picture->m_used) {
                picture->m_used = 0;
            } else if (!picture->m_pixels.isNull()) {
                bytes -= picture->m_pixels.length() * 4;
                // Only the decoded words go; m_data stays, so loadPicture can decode the picture
                // again.
                picture->m_pixels = IntArray();
                if (bytes <= 0) {
                    m_evictHand = hand;
                    return true;
                }
            }
        }
        if (++hand == m_count)
            hand = 0;
    }
    m_evictHand = hand;
    return false;
}

Ref<Vpicture> Vilib::getPicture(int32_t n)
{
    if (n < 0 || n >= m_count)
        return nullptr;
    return m_pictures[n];
}

Ref<Vpicture> Vilib::loadPicture(int32_t n)
{
    Ref<Vpicture> picture = getPicture(n);
    if (!picture)
        return nullptr;
    // Null pixels mean not decoded yet or evicted. The product below cannot overflow, as both
    // sides were stored as 16-bit values. The returned picture may still have null pixels when its
    // size is refused.
    if (picture->m_pixels.isNull()) {
        int32_t width = picture->m_width;
        int32_t height = picture->m_height;
        // A damaged size decodes to nothing rather than to a huge array.
        if (width > 0 && height > 0 && width * height <= kMaxPicturePixels) {
            int32_t count = width * height;
            picture->m_pixels = allocInt(count);
            if (picture->m_type == 'r') {
                decodeCodes(picture->m_data, width, height, picture->m_pixels.data());
            } else if (picture->m_type == 'j') {
                const ByteArray& data = picture->m_data;
                int32_t jpegLength = picture->m_jpegLength;
                // The mask lies directly behind the JPEG body in m_data, and open keeps
                // m_jpegLength within the array, so the mask length is never negative.
                if (decodeJpeg(m_jpegBuffer, n, *picture))
                    applyMask(data.data() + jpegLength, data.length() - jpegLength, picture->m_pixels.data(), count);
            }
        }
    }
    // Set on every call, not just after decoding, so that continued use keeps protecting the
    // pixels from the next pass of evict.
    picture->m_used = 1;
    return picture;
}

void Vilib::open(Ref<String> name)
{
    Ref<StringBuffer> base = create<StringBuffer>(str("/"));
    base->append(name);
    m_basePath = base->toString();
    m_stream = InputStream::open(partName(m_basePath, 0));
    m_nextPart = 1;
    // One budget for all parts together; every byte read is taken off it, and at 0 the data counts
    // as ended.
    m_bytesLeft = kMaxLibraryBytes;
    if (!m_stream)
        return;

    int32_t declared = clampLength(readVarInt());
    int32_t bufferSize = readVarInt();
    // The record array grows with the pictures really read, so a damaged
    // count cannot ask for more than the data holds.
    RefArray<Vpicture> pictures = allocRefs<Vpicture>(declared < 64 ? declared : 64);
    int32_t count = 0;
    int32_t largestBody = 0;
    while (count < declared) {
        int32_t type = readVarInt();
        int32_t width = readVarInt();
        int32_t height = readVarInt();
        int32_t hotX = readVarInt();
        int32_t hotY = readVarInt();
        int32_t dataLength = readVarInt();
        // The data ended inside this record, or it is no picture at all.
        if (type < 0 || dataLength < 0 || !withinPictureSide(width) || !withinPictureSide(height)
            || !withinPictureSide(hotX) || !withinPictureSide(hotY))
            break;
        Ref<Vpicture> picture = create<Vpicture>();
        picture->m_type = uint8_t(type);
        picture->m_width = int16_t(width);
        picture->m_height = int16_t(height);
        picture->m_hotX = int16_t(hotX);
        picture->m_hotY = int16_t(hotY);
        if (picture->m_type == 'j') {
            int32_t maskLength = clampLength(readVarInt());
            int32_t jpegLength = dataLength;
            // The first 'j' record starts with the header common to all JPEG pictures. It is moved
            // into the shared buffer and its length taken off, so m_data holds only body and mask;
            // later 'j' records have no header.
            if (m_jpegBuffer.isNull()) {
                m_jpegBuffer = allocByte(kJpegHeaderLength);
                int32_t header = dataLength < kJpegHeaderLength ? dataLength : kJpegHeaderLength;
                readFully(m_jpegBuffer, header);
                jpegLength = dataLength - header;
            }
            // Summed in 64 bits because two large 31-bit lengths would overflow. Body and mask are
            // read as one piece, so data that ends early loses the mask first.
            int64_t total = int64_t(jpegLength) + maskLength;
            picture->m_data = readData(*this, total > INT32_MAX ? INT32_MAX : int32_t(total));
            picture->m_jpegLength = jpegLength < picture->m_data.length() ? jpegLength : picture->m_data.length();
            if (picture->m_jpegLength > largestBody)
                largestBody = picture->m_jpegLength;
        } else {
            picture->m_data = readData(*this, dataLength);
        }
        // Doubles up to the declared count: 100 declared pictures go from 64 slots to 100.
        if (count == pictures.length()) {
            int32_t grown = count * 2 < declared ? count * 2 : declared;
            RefArray<Vpicture> more = allocRefs<Vpicture>(grown);
            for (int32_t i = 0; i < count; ++i)
                more[i] = pictures[i];
            pictures = more;
        }
        pictures[count++] = picture;
    }
    m_pictures = pictures;
    m_count = count;

    // Room for the largest body, within the size the library asks for; a
    // body longer than the buffer is cut when it is decoded.
    if (!m_jpegBuffer.isNull()) {
        // A size that leaves no room, such as the -1 of ended data, keeps the buffer holding the
        // header alone.
        int32_t room = bufferSize - kJpegHeaderLength;
        if (room > largestBody)
            room = largestBody;
        if (room > 0) {
            ByteArray buffer = allocByte(kJpegHeaderLength + room);
            std::memcpy(buffer.data(), m_jpegBuffer.data(), kJpegHeaderLength);
            m_jpegBuffer = buffer;
        }
    }
    // The stream can already be null, since readByte closes a finished part before it looks for
    // the next.
    if (m_stream)
        m_stream->close();
    m_stream = nullptr;
}

// The seven-bit groups come highest first: 0x81 0x05 gives 1 * 128 + 5 = 133. The result is -1 if
// no first byte is left, but a number cut off later is not: 0x81 alone gives 255. Wrapping can
// also make the result negative, so callers check the range.
int32_t Vilib::readVarInt()
{
    int32_t first = readByte();
    if (first < 128)
        return first;
    // Continuation bytes come from the same part; a failed read (-1) ends the
    // number. Wrapping arithmetic: a damaged number is just a wrong number.
    uint32_t value = uint32_t(first) & 127;
    int32_t b;
    do {
        b = m_stream && m_bytesLeft > 0 ? m_stream->readByte() : -1;
        if (b >= 0)
            --m_bytesLeft;
        value = value * 128 + (uint32_t(b) & 127);
    } while (b >= 128);
    return int32_t(value);
}

int32_t Vilib::readByte()
{
    if (m_bytesLeft <= 0)
        return -1;
    if (m_stream) {
        int32_t b = m_stream->readByte();
        if (b >= 0) {
            --m_bytesLeft;
            return b;
        }
    }
    Ref<String> name = partName(m_basePath, m_nextPart);
    if (m_stream) {
        m_stream->close();
        m_stream = nullptr;
    }
    // When there is no next part, m_stream stays null and m_nextPart is unchanged, so a later call
    // asks for the same name again.
    Ref<InputStream> next = InputStream::open(name);
    if (!next)
        return -1;
    m_stream = next;
    ++m_nextPart;
    int32_t b = m_stream->readByte();
    if (b >= 0)
        --m_bytesLeft;
    return b;
}

int32_t Vilib::readFully(ByteArray& a, int32_t n)
{
    if (n > a.length())
        n = a.length();
    int32_t stored = 0;
    while (stored < n && m_bytesLeft > 0) {
        int32_t want = n - stored < m_bytesLeft ? n - stored : m_bytesLeft;
        // Bulk reads stay inside the current part. When one yields nothing, the single readByte
        // below opens the next part and the loop returns to bulk reads; readByte charges that byte
        // to the budget itself.
        int32_t got = m_stream ? m_stream->read(a, stored, want) : -1;
        if (got > 0) {
            stored += got;
            m_bytesLeft -= got;
            continue;
        }
        int32_t b = readByte();
        if (b < 0)
            break;
        a[stored++] = uint8_t(b);
    }
    return stored;
}

// A changed hand shows that evict ran while the range was loading, so pictures loaded earlier may
// have lost their pixels again and loading stops. An empty range gives true.
bool Vilib::loadRange(int32_t first, int32_t last)
{
    int32_t hand = m_evictHand;
    for (int32_t n = first; n <= last; ++n) {
        loadPicture(n);
        if (m_evictHand != hand)
            return false;
    }
    return true;
}
