// Helpers shared by the benchmarks: ending a start-up run at the right moment and reading the
// process's own resource use.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <dirent.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace bench {

// Quits the event loop once `window` has been painted for the first time and the events
// waiting then are handled: the moment a user sees the finished window.
inline void QuitWhenPaintedAndIdle(QWidget* window)
{
    class FirstPaint : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !m_seen) {
                m_seen = true;
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        bool m_seen = false;
    };
    window->installEventFilter(new FirstPaint(window));
}

inline long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

inline int OpenDescriptors()
{
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
    }
    return count - 3; // ".", ".." and the folder's own descriptor
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
