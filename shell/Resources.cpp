#include "shell/Resources.h"

namespace {

const ResourceString kStrings[] = {
    { kTitleString, u"Fernhill Golf" },
    { kClassString, u"QUILLBANK" },
};

// The icon's images are produced beside the program as a BMP (and an ICO for
// the device package).
const ResourceIcon kIcons[] = { { kIconId, "fernhill-icon.bmp" } };

const ACCEL kAccelerators[] = {
    { FVIRTKEY | FCONTROL, 'Q', kCommandCtrlQ },
    { FVIRTKEY | FCONTROL, 'A', kCommandCtrlA },
};

const ResourceAccelerators kAcceleratorTables[] = { { kAcceleratorTable, kAccelerators, 2 } };

} // namespace

const ProgramResources g_programResources = { kStrings, 2, kIcons, 1, kAcceleratorTables, 1, 1 };
