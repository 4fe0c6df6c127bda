#include "platform/Captures.h"

// Apart from the writing, so that the Windows build names its captures alike.
namespace device {

std::string captureName(const std::string& folder, const std::tm& time, const std::string& kind,
    const std::function<bool(const std::string& path)>& exists)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time);
    std::string base = folder + "/fernhill-" + stamp + kind;
    std::string path = base + ".png";
    for (int n = 2; exists(path); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

} // namespace device
