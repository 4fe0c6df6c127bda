#pragma once

#include <functional>
#include <string>

namespace device {

// One instance of the program per lock file: the first instance holds an
// exclusive lock on the file and listens on a local socket beside it; a later
// instance finds the lock taken and can ask the first, through the socket, to
// bring its window forward.
class SingleInstance {
public:
    explicit SingleInstance(std::string lockPath);
    ~SingleInstance();

    // True when this process now holds the lock (or already held it). The
    // callback runs on a listener thread each time another instance asks.
    bool acquire(std::function<void()> onForwardRequest);
    // Asks the holder to come forward; false when nobody listens.
    bool requestForward();
    bool held() const { return m_fd >= 0; }
    const std::string& socketPath() const { return m_socketPath; }

    // The default lock of the program for this user.
    static std::string defaultLockPath(const std::string& className);

private:
    std::string m_lockPath;
    std::string m_socketPath;
    int m_fd = -1;
    int m_listener = -1;
};

} // namespace device
