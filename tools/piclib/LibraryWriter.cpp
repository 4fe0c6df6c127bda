/*
 * Packs the images named by a manifest into numbered part files, then reads them back to check
 * them. packLibrary drives the work: packPicture encodes one image at a time, buildLibrary lays
 * all of them out as one stream, and PartWriter cuts that stream into parts. Files are touched
 * only after all pictures are encoded and the stream is complete, so a bad manifest or image
 * leaves an existing library as it was. The order of the numbers in the stream is the file format,
 * so a change to it needs the same change in the reader.
 */
#include "tools/piclib/LibraryWriter.h"

#include "tools/piclib/LibraryReader.h"

#include <cstdio>

#include <filesystem>
#include <fstream>

namespace piclib {

namespace {

// Collects the stream in memory and appends to the last part. A number stays whole within one
// part, while a run of bytes may continue in the next. The constructor adds an empty part so that
// back() is valid from the start.
class PartWriter {
public:
    explicit PartWriter(int partSize)
        : m_partSize(size_t(partSize))
    {
        m_parts.emplace_back();
    }

    // Writes base 128 digits, the most significant first, with the high bit set on all but the
    // last. 300 splits into 44 and 2 and is written as 130, 44. Zero still takes one byte, and
    // five digits cover 32 bits.
    void number(uint32_t v)
    {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = uint8_t(v & 127);
            v >>= 7;
        } while (v);
        // A number that does not fit moves to a new part as a whole, so a part can end up shorter
        // than the part size.
        if (m_parts.back().size() + size_t(n) > m_partSize)
            m_parts.emplace_back();
        while (n > 1)
            m_parts.back().push_back(uint8_t(groups[--n] | 128));
        m_parts.back().push_back(groups[0]);
    }

    void bytes(const uint8_t* data, size_t n)
    {
        while (n > 0) {
            // A new part is opened only while bytes remain, so data that ends exactly at the limit
            // leaves no empty part behind. With a part size of 100 and 90 bytes used, 25 bytes are
            // split into 10 and 15.
            if (m_parts.back().size() == m_partSize)
                m_parts.emplace_back();
            size_t room = m_partSize - m_parts.back().size();
            size_t take = n < room ? n : room;
            m_parts.back().insert(m_parts.back().end(), data, data + take);
            data += take;
            n -= take;
        }
    }

    // Empties the writer; number and bytes must not be called afterwards, as there is no last part
    // to append to.
    std::vector<Bytes> take() { return std::move(m_parts); }

private:
    size_t m_partSize;
    std::vector<Bytes> m_parts;
};

} // namespace

bool packPicture(const ManifestEntry& entry, const Image& image, PackedPicture& packed, std::string& error)
{
    // The game's reader ends a library at a picture beyond these limits.
    const std::string side = std::to_string(kMaxPictureSide);
    if (image.width < 1 || image.height < 1 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        error = "the image is " + std::to_string(image.width) + "x" + std::to_string(image.height)
            + "; pictures are 1 to " + side + " pixels wide and high";
        return false;
    }
    packed.type = entry.type;
    packed.width = image.width;
    packed.height = image.height;
    // The hot spot is resolved against the image's own size but checked against the general limit,
    // so it may lie outside the picture.
    packed.hotX = entry.hotX.resolve(image.width);
    packed.hotY = entry.hotY.resolve(image.height);
    if (packed.hotX < 0 || packed.hotY < 0 || packed.hotX > kMaxPictureSide || packed.hotY > kMaxPictureSide) {
        error = "the hot spot lies outside 0.." + side;
        return false;
    }
    // JPEG carries no alpha, so a 'j' picture needs a separate mask. Any other type is stored as
    // run codes.
    if (entry.type == 'j') {
        packed.jpeg = encodeJpeg(image);
        packed.mask = encodeMask(image);
    } else {
        packed.codes = encodeRunCodes(image);
    }
    return true;
}

bool buildLibrary(
    const std::vector<PackedPicture>& pictures, int partSize, std::vector<Bytes>& parts, std::string& error)
{
    if (partSize < kSmallestPartSize) {
        error = "the part size must be at least " + std::to_string(kSmallestPartSize) + " bytes";
        return false;
    }
    // The first pass checks the 'j' streams and finds the largest body, because that length is
    // written ahead of all the pictures.
    const PackedPicture* first = nullptr;
    size_t largestBody = 0;
    for (size_t n = 0; n < pictures.size(); ++n) {
        const PackedPicture& p = pictures[n];
        if (p.type != 'j')
            continue;
        if (!first)
            first = &p;
        std::string why;
        if (!checkSharedHeader(p.jpeg, first->jpeg, p.width, p.height, why)) {
            error = "picture " + std::to_string(n) + ": its JPEG stream breaks the shared 623-byte header (" + why
                + "); every 'j' picture must open with the same bytes apart from the frame size";
            return false;
        }
        largestBody = std::max(largestBody, p.jpeg.size() - size_t(kJpegHeaderLength));
    }

    PartWriter out(partSize);
    out.number(uint32_t(pictures.size()));
    // The length of the largest complete JPEG stream, or 0 without 'j' pictures. Bodies of 4200
    // and 6000 bytes give 623 + 6000 = 6623.
    out.number(uint32_t(first ? kJpegHeaderLength + largestBody : 0));
    for (const PackedPicture& p : pictures) {
        // The step through uint8_t keeps the type within 0..255 where char is signed; a negative
        // value would otherwise become a huge number.
        out.number(uint32_t(uint8_t(p.type)));
        out.number(uint32_t(p.width));
        out.number(uint32_t(p.height));
        out.number(uint32_t(p.hotX));
        out.number(uint32_t(p.hotY));
        // The address comparison below works because the loop holds references into the same
        // vector that first points into; a copied element would never match.
        if (p.type == 'j') {
            // The first 'j' picture stores the shared header with its body.
            size_t from = &p == first ? 0 : size_t(kJpegHeaderLength);
            // Both lengths go before the data, and the JPEG length leaves out the header wherever
            // the bytes do, so the two must change together.
            out.number(uint32_t(p.jpeg.size() - from));
            out.number(uint32_t(p.mask.size()));
            out.bytes(p.jpeg.data() + from, p.jpeg.size() - from);
            out.bytes(p.mask.data(), p.mask.size());
        } else {
            out.number(uint32_t(p.codes.size()));
            out.bytes(p.codes.data(), p.codes.size());
        }
    }
    parts = out.take();
    return true;
}

bool packLibrary(const PackOptions& options, std::ostream& log, std::string& error)
{
    std::vector<ManifestEntry> entries;
    if (!readManifest(options.manifest, entries, error))
        return false;
    std::vector<PackedPicture> pictures(entries.size());
    // The source images stay in memory, in manifest order, for the comparison at the end.
    std::vector<Image> images(entries.size());
    size_t jpegCount = 0;
    for (size_t n = 0; n < entries.size(); ++n) {
        const ManifestEntry& e = entries[n];
        std::string path = (std::filesystem::path(options.images) / e.image).string();
        Image& image = images[n];
        std::string why;
        // Whichever step fails fills why, and the message leads with the manifest line to correct.
        if (!hostio::readPng(path, image, why) || !packPicture(e, image, pictures[n], why)) {
            error = options.manifest + ":" + std::to_string(e.line) + ": picture " + std::to_string(e.number) + " ("
                + e.image + "): " + why;
            return false;
        }
        jpegCount += e.type == 'j';
    }
    std::vector<Bytes> parts;
    if (!buildLibrary(pictures, options.partSize, parts, error))
        return false;

    std::error_code ignored;
    // The error is dropped on purpose: if the directory cannot be used, opening the first part
    // fails and is reported below.
    std::filesystem::create_directories(options.out, ignored);
    size_t total = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        std::filesystem::path path = std::filesystem::path(options.out) / (options.name + std::to_string(k) + ".bin");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(parts[k].data()), std::streamsize(parts[k].size()));
        // This also catches a file that did not open, since writing to such a stream sets its
        // failure state.
        if (!file) {
            error = path.string() + ": cannot be written";
            return false;
        }
        total += parts[k].size();
    }
    // Parts left over from a larger library would only confuse a reader.
    for (size_t k = parts.size();; ++k) {
        std::filesystem::path stale = std::filesystem::path(options.out) / (options.name + std::to_string(k) + ".bin");
        // remove returns false for a file that does not exist, which ends the loop. Going from
        // five parts to three deletes numbers 3 and 4 and stops at 5; a gap in the numbering stops
        // it too.
        if (!std::filesystem::remove(stale, ignored))
            break;
    }
    log << options.name << ": " << pictures.size() << " pictures (" << jpegCount << " j, "
        << pictures.size() - jpegCount << " r), " << total << " bytes in " << parts.size() << " parts\n";

    // Read the files back as the game will and compare with the sources.
    RoundTrip check;
    // Runs on the files just written, so a mismatch returns false but leaves them in place.
    if (!checkRoundTrip((std::filesystem::path(options.out) / options.name).string(), images, check, error))
        return false;
    char line[160];
    // A negative number means that there were no 'j' pictures, so there is no PSNR to report.
    if (check.worstPicture >= 0)
        std::snprintf(line, sizeof line,
            "%s: read back exact (15-bit colour, 8 levels); JPEG colour PSNR at least %.1f dB (picture %d)\n",
            options.name.c_str(), check.worstPsnr, check.worstPicture);
    else
        std::snprintf(line, sizeof line, "%s: read back exact (15-bit colour, 8 levels)\n", options.name.c_str());
    log << line;
    return true;
}

} // namespace piclib
