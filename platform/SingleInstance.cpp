/*
 * Decides by a file lock which process is the one instance, and uses a local socket next to the
 * lock file to pass it a one-byte request. The lock alone settles ownership: acquire still
 * succeeds when the socket cannot be set up, and then requests to come forward simply fail. A
 * detached thread serves the socket until the destructor shuts it down.
 */
#include "platform/SingleInstance.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace device {
namespace {

bool socketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for its end mark, hence >= and the copy of size + 1 bytes.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(std::string lockPath)
    : m_lockPath(std::move(lockPath))
    , m_socketPath(m_lockPath + ".sock")
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    // Only the holder removes the socket file, and does so before closing m_fd gives up the lock;
    // afterwards the name could already belong to the next holder.
    if (m_fd >= 0) {
        ::unlink(m_socketPath.c_str());
        ::close(m_fd);
    }
}

std::string SingleInstance::defaultLockPath(const std::string& className)
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    std::string base = dir && *dir ? dir : "/tmp";
    return base + "/fernhill-" + className + "-" + std::to_string(::getuid()) + ".lock";
}

bool SingleInstance::acquire(std::function<void()> onForwardRequest)
{
    // A repeated call keeps the first callback and drops the new one.
    if (m_fd >= 0)
        return true;
    int fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Fails at once instead of waiting for the holder. The system drops the lock when its holder
    // ends, so a leftover lock file does no harm.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address))
        return true; // the lock alone still keeps a single instance
    ::unlink(m_socketPath.c_str()); // left by a holder that ended
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return true;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0) {
        ::close(listener);
        return true;
    }
    m_listener = listener;
    std::thread([listener, onForwardRequest = std::move(onForwardRequest)] {
        for (;;) {
            int c = ::accept(listener, nullptr, nullptr);
            if (c < 0)
                return;
            char byte = 0;
            if (::read(c, &byte, 1) == 1 && byte == 'F' && onForwardRequest)
                onForwardRequest();
            ::close(c);
        }
    }).detach();
    return true;
}

bool SingleInstance::requestForward()
{
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address))
        return false;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    // True means the byte was sent, not that the holder has acted on it.
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::write(s, "F", 1) == 1;
    ::close(s);
    return ok;
}

} // namespace device
