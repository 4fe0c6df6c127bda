/*
 * Decodes a packed library picture by picture, turning each pixel word into RGBA bytes and then
 * into a cairo surface. The place in the returned list is the picture's number, so a picture
 * without pixels still gets an entry, with a null image. Reading ends at the first number the
 * library does not have.
 */
#include "tools/contactsheet/LibraryImages.h"

#include "runtime/Files.h"
#include "sprites/Vilib.h"
#include "tools/toolkit/CairoImage.h"

namespace contactsheet {

std::vector<LibraryPicture> readLibrary(const std::string& folder, const std::string& name)
{
    std::vector<LibraryPicture> out;
    if (!setProgramDirectory(folder.c_str()))
        return out;
    Ref<Vilib> library = create<Vilib>(nullptr, String::copyOf(name.c_str(), int32_t(name.size())));
    for (int n = 0; library->getPicture(n); ++n) {
        Ref<Vpicture> p = library->loadPicture(n);
        LibraryPicture lp { nullptr, char(p->m_type), p->m_hotX, p->m_hotY };
        if (p->m_width > 0 && p->m_height > 0 && !p->m_pixels.isNull()) {
            // The eight levels spread over the whole range of alpha.
            hostio::Image image(p->m_width, p->m_height);
            for (size_t i = 0; i < size_t(p->m_width) * size_t(p->m_height); ++i) {
                uint32_t word = uint32_t(p->m_pixels[int32_t(i)]);
                // The top three bits hold the opacity: level 3 becomes alpha 109 and level 7
                // becomes 255.
                uint32_t level = word >> 29;
                if (level == 0)
                    continue;
                uint8_t* o = &image.rgba[i * 4];
                o[0] = uint8_t(word >> 16), o[1] = uint8_t(word >> 8), o[2] = uint8_t(word),
                o[3] = uint8_t(level * 255 / 7);
            }
            lp.image = toolkit::surfaceOfImage(image);
        }
        out.push_back(lp);
    }
    return out;
}

} // namespace contactsheet
