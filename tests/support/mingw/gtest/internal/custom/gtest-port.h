// googletest's place for a platform's own definitions, taken instead of its empty one by the
// Windows builds. They use mingw-w64's win32 thread model, whose C++ library has no std::mutex,
// and googletest's one use of it is Notification, which only its tests of threads wait on.
// Here it waits on an atomic flag; the program's tests run on one thread.
#ifndef ORBITERRA_GTEST_CUSTOM_PORT_H
#define ORBITERRA_GTEST_CUSTOM_PORT_H

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { m_notified.store(true); }
    void WaitForNotification()
    {
        while (!m_notified.load()) {
        }
    }

private:
    std::atomic<bool> m_notified{false};
};

} // namespace testing::internal

#endif
