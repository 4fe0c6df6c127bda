/*
 * Holds the fixed table of devices and finds one by its exact, case-sensitive name. The table is
 * built on the first call and stays until the program ends, so callers may keep the references and
 * pointers they get, and must not free them.
 */
#include "platform/Profiles.h"

namespace device {

const std::vector<Profile>& profiles()
{
    // The rows fill Profile by position, so a field added to the struct needs its value at the
    // same place in each row. Rows without the raw escape leave format, bits and mounting at 0.
    // Window rectangles exclude right and bottom: the smartphone's 26 to 194 is 168 rows, leaving
    // 26 below on a 220-row screen.
    static const std::vector<Profile> table = {
        { "pocketpc", "Pocket PC, 240 x 320 touch screen, raw frame buffer 5-6-5", u"PocketPC", u"Generic Pocket PC",
            240, 320, { 0, 0, 240, 320 }, true, FORMAT_565, 16, 0, DMDO_0, true, false },
        { "pocketpc-vga", "Pocket PC, 480 x 640 touch screen (double size)", u"PocketPC", u"Generic VGA Pocket PC", 480,
            640, { 0, 0, 480, 640 }, true, FORMAT_565, 16, 0, DMDO_0, true, false },
        { "pocketpc-sideways", "Pocket PC, 240 x 320, frame buffer mounted sideways (turned 90 degrees)", u"PocketPC",
            u"Sideways Pocket PC", 240, 320, { 0, 0, 240, 320 }, true, FORMAT_OTHER, 16, 90, DMDO_90, true, false },
        { "pocketpc-sideways270", "Pocket PC, 240 x 320, frame buffer mounted sideways (turned 270 degrees)",
            u"PocketPC", u"Sideways Pocket PC", 240, 320, { 0, 0, 240, 320 }, true, FORMAT_565, 16, 270, DMDO_270, true,
            false },
        // The window lies between a 26-row title bar and a soft-key bar as tall;
        // the start-up's stretch of a phone's window covers the soft-key bar.
        { "smartphone", "Smartphone, 176 x 220 keypad, window between a title bar and a soft-key bar",
            u"Smartphone", u"Generic Smartphone", 176, 220, { 0, 26, 176, 194 }, false, 0, 0, 0, DMDO_0, false, true },
        { "smartphone-qvga", "Smartphone, 240 x 320 keypad, raw frame buffer (format 33, 16 bits)", u"Smartphone",
            u"Generic QVGA Smartphone", 240, 320, { 0, 0, 240, 320 }, true, FORMAT_OTHER, 16, 0, DMDO_0, false, false },
        { "motoq", "MotoQ keyboard phone, 320 x 240, letter keys carry digits", u"Smartphone", u"MotoQ", 320, 240,
            { 0, 0, 320, 240 }, false, 0, 0, 0, DMDO_0, false, false },
    };
    return table;
}

const Profile* findProfile(const std::string& name)
{
    for (const Profile& p : profiles())
        if (name == p.name)
            return &p;
    return nullptr;
}

} // namespace device
