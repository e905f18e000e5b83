#pragma once
// The memory the benchmark's process holds, as the system counts it: the
// resident set now and at its highest (/proc/self/status), in MB; the part
// of it the heap hands out, and what the heap keeps free.
#include <QByteArray>
#include <QFile>
#include <malloc.h>

struct Resident {
    double now = 0, highest = 0;
};

// Bytes the heap hands out now, mapped blocks included.
inline qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks) + qint64(m.hblkhd);
}

inline double heapInUseMB() { return double(heapInUse()) / 1048576.0; }

// What the heap holds free for later allocations, in MB: memory the
// program gave back to the heap that the heap has not given back to the
// system (part of the resident set while its pages are touched).
inline double heapFreeMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.fordblks) / 1048576.0;
}

inline Resident residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Resident r;
    if (!status.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QByteArray kb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0);
        if (line.startsWith("VmRSS:"))
            r.now = kb.toDouble() / 1024;
        else if (line.startsWith("VmHWM:"))
            r.highest = kb.toDouble() / 1024;
    }
    return r;
}

// Starts the highest resident set again from what is resident now.
inline void resetHighestResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
