#include "tools/contactsheet/LibraryImages.h"

#include "runtime/Files.h"
#include "sprites/Vilib.h"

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
            lp.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p->m_width, p->m_height);
            uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(lp.image));
            int stride = cairo_image_surface_get_stride(lp.image) / 4;
            for (int y = 0; y < p->m_height; ++y) {
                for (int x = 0; x < p->m_width; ++x) {
                    uint32_t word = uint32_t(p->m_pixels[y * p->m_width + x]);
                    uint32_t level = word >> 29, alpha = level * 255 / 7, pixel = 0;
                    if (level > 0) {
                        auto premultiply = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
                        pixel = (alpha << 24) | (premultiply((word >> 16) & 255) << 16)
                            | (premultiply((word >> 8) & 255) << 8) | premultiply(word & 255);
                    }
                    data[y * stride + x] = pixel;
                }
            }
            cairo_surface_mark_dirty(lp.image);
        }
        out.push_back(lp);
    }
    return out;
}

} // namespace contactsheet
