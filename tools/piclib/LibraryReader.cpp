/*
 * Opens packed picture libraries, lists them, decodes their pictures to RGBA and compares them
 * with their source images. The functions that take a base path go through openPackedLibrary,
 * which points the program directory at the library's folder, so a call changes where later file
 * reads look. decodePicture is the shared step behind extraction and the round trip check; the
 * check also passes the colours of 'j' pictures to colourPsnr. Failures come back as false or null
 * with a message in error.
 */
#include "tools/piclib/LibraryReader.h"

#include "runtime/Files.h"
#include "runtime/String.h"
#include "tools/piclib/PictureEncoder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace piclib {

Ref<Vilib> openPackedLibrary(const std::string& base, std::string& error)
{
    std::filesystem::path path(base);
    // "data/golf" splits into directory "data" and name "golf"; a bare "golf" uses "."; "data/"
    // leaves an empty name and is refused below.
    std::string directory = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    std::string name = path.filename().string();
    if (name.empty() || !setProgramDirectory(directory.c_str())) {
        error = base + ": not a usable library path";
        return nullptr;
    }
    Ref<Vilib> library = create<Vilib>(nullptr, String::copyOf(name.c_str(), int32_t(name.size())));
    // The library object exists even when nothing could be read, so the picture count is what
    // shows failure.
    if (library->m_count == 0) {
        error = base + "0.bin: no pictures (missing, empty or damaged)";
        return nullptr;
    }
    return library;
}

bool listLibrary(const std::string& base, std::ostream& out, std::string& error)
{
    Ref<Vilib> library = openPackedLibrary(base, error);
    if (!library)
        return false;
    out << "   #  type   width x height   hot spot     bytes\n";
    long total = 0;
    bool headerSeen = false;
    // getPicture is enough here, as the listing needs the sizes and packed lengths but no pixels.
    // Entries that come back null get no line, yet they still count in the total printed at the
    // end.
    for (int32_t n = 0; n < library->m_count; ++n) {
        Ref<Vpicture> p = library->getPicture(n);
        if (!p)
            continue;
        char line[160];
        int stored = p->m_data.length();
        if (p->m_type == 'j') {
            // The first 'j' picture also carries the shared JPEG header.
            int header = headerSeen ? 0 : kJpegHeaderLength;
            headerSeen = true;
            // m_data holds the JPEG body followed by the mask, without the shared header. With
            // 5000 bytes of data and a JPEG length of 4200, the first 'j' picture shows 5623
            // bytes, JPEG 4823 and mask 800; a later one shows 5000, 4200 and 800.
            stored += header;
            std::snprintf(line, sizeof line, "%4d  j     %5d x %-5d   %5d,%-5d %7d  (JPEG %d%s, mask %d)\n", int(n),
                int(p->m_width), int(p->m_height), int(p->m_hotX), int(p->m_hotY), stored,
                int(p->m_jpegLength) + header, header ? " with the shared header" : "",
                int(p->m_data.length() - p->m_jpegLength));
        } else {
            std::snprintf(line, sizeof line, "%4d  %c     %5d x %-5d   %5d,%-5d %7d\n", int(n), char(p->m_type),
                int(p->m_width), int(p->m_height), int(p->m_hotX), int(p->m_hotY), stored);
        }
        out << line;
        total += stored;
    }
    out << library->m_count << " pictures, " << total << " bytes of picture data in " << library->m_nextPart
        << " part files\n";
    return true;
}

// A null picture means that the number is not in the library, null pixels that the picture exists
// but did not decode. The image is left untouched in both cases.
bool decodePicture(Vilib& library, int n, Image& image, std::string& error)
{
    Ref<Vpicture> p = library.loadPicture(n);
    if (!p) {
        error = "picture " + std::to_string(n) + " is not in the library (0.." + std::to_string(library.m_count - 1)
            + ")";
        return false;
    }
    if (p->m_pixels.isNull()) {
        error = "picture " + std::to_string(n) + " cannot be decoded (size " + std::to_string(p->m_width) + "x"
            + std::to_string(p->m_height) + ")";
        return false;
    }
    image.width = p->m_width;
    image.height = p->m_height;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (int i = 0; i < image.width * image.height; ++i) {
        uint32_t v = uint32_t(p->m_pixels[i]);
        // The top three bits hold the level and the low 24 the colour: 0xE0FF8000 is level 7 with
        // red 255, green 128, blue 0. The word must be unsigned, or the shift would carry the sign
        // bit down. Level 0 keeps the zeros from assign, whatever colour its word holds.
        int level = int(v >> 29);
        if (level == 0)
            continue;
        uint8_t* out = &image.rgba[size_t(i) * 4];
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
        out[3] = uint8_t(alphaOfLevel(level));
    }
    return true;
}

// Both images must have the same size, since a's dimensions index both, and b's alpha decides
// which pixels count.
double colourPsnr(const Image& a, const Image& b)
{
    double sum = 0;
    long count = 0;
    for (size_t i = 0; i < size_t(a.width) * size_t(a.height); ++i) {
        if (b.rgba[i * 4 + 3] == 0)
            continue;
        for (size_t c = 0; c < 3; ++c) {
            double d = double(a.rgba[i * 4 + c]) - double(b.rgba[i * 4 + c]);
            sum += d * d;
            ++count;
        }
    }
    // Also covers an image with no visible pixels, where count is 0 and the division below would
    // fail. For scale, an error of 5 in all channels gives a mean square of 25 and about 34.2 dB.
    if (sum == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / double(count)));
}

bool checkRoundTrip(const std::string& base, const std::vector<Image>& sources, RoundTrip& result, std::string& error)
{
    Ref<Vilib> library = openPackedLibrary(base, error);
    if (!library)
        return false;
    // Pictures and sources are paired by position, so the counts must agree before anything is
    // compared.
    if (library->m_count != int32_t(sources.size())) {
        error = base + ": reads back " + std::to_string(library->m_count) + " pictures instead of "
            + std::to_string(sources.size());
        return false;
    }
    result = RoundTrip();
    for (size_t n = 0; n < sources.size(); ++n) {
        const Image& source = sources[n];
        Image decoded;
        if (!decodePicture(*library, int(n), decoded, error))
            return false;
        auto fail = [&](const std::string& what) {
            error = "picture " + std::to_string(n) + " reads back wrong: " + what;
            return false;
        };
        // Sizes are compared first because one index then addresses both pixel arrays.
        if (decoded.width != source.width || decoded.height != source.height)
            return fail("size");
        bool jpeg = library->getPicture(int32_t(n))->m_type == 'j';
        for (size_t i = 0; i < size_t(source.width) * size_t(source.height); ++i) {
            const uint8_t* s = &source.rgba[i * 4];
            const uint8_t* d = &decoded.rgba[i * 4];
            // Levels are compared instead of alpha values, as packing keeps just eight steps; two
            // alphas within one level match.
            if (levelOfAlpha(d[3]) != levelOfAlpha(s[3]))
                return fail("the level of pixel " + std::to_string(i));
            // The mask keeps the top five bits of each channel's difference: 200 against 203
            // differs by bits worth 3 and passes, 200 against 208 differs by bits worth 24 and
            // fails. Invisible pixels are not compared.
            if (!jpeg && d[3] && ((d[0] ^ s[0]) | (d[1] ^ s[1]) | (d[2] ^ s[2])) & 0xF8)
                return fail("the colour of pixel " + std::to_string(i));
        }
        library->free(int32_t(n)); // keep only one decoded picture at a time
        if (jpeg) {
            double psnr = colourPsnr(source, decoded);
            // The test for a negative picture number lets the first result in; worstPsnr starts at
            // 0, which no later value could undercut. On a tie the earlier picture stays.
            if (result.worstPicture < 0 || psnr < result.worstPsnr) {
                result.worstPsnr = psnr;
                result.worstPicture = int(n);
            }
        }
    }
    return true;
}

bool extractPicture(const std::string& base, int n, const std::string& pngPath, std::string& error)
{
    Ref<Vilib> library = openPackedLibrary(base, error);
    if (!library)
        return false;
    Image image;
    // The && stops at the first failure, so no PNG is written for a picture that did not decode,
    // and error comes from the step that failed.
    return decodePicture(*library, n, image, error) && hostio::writePng(pngPath, image, error);
}

} // namespace piclib
