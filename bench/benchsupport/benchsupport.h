#pragma once

// What the benchmark programs share: the process's memory as the kernel counts it, an
// environment of their own, and the PDF writer set up as the report output sets it up.

#include <QByteArray>
#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace BenchSupport {

// A value of /proc/self/status in kilobytes: "VmRSS:" is the resident memory now, "VmHWM:"
// its peak.
inline qint64 StatusKb(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return 0;
}

inline qint64 ResidentKb()
{
    return StatusKb("VmRSS:");
}

inline double PeakResidentMb()
{
    return StatusKb("VmHWM:") / 1024.0;
}

// Gives the memory freed so far back to the system and starts the peak again from the resident
// memory then, so that one part of a process can be measured on its own.
inline void ResetPeakResident()
{
    malloc_trim(0);
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The resident memory in kilobytes, cheap enough to read once a page while a report runs.
inline qint64 QuickResidentKb()
{
    long pages = 0, resident = 0;
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(file);
    return qint64(resident) * (sysconf(_SC_PAGESIZE) / 1024);
}

// Offscreen unless a platform is asked for, and settings and data under `home`, so that a
// run neither reads nor leaves anything of the user's. Call before the application object.
inline void UseOwnEnvironment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
}

// A PDF writer as the report's PDF output has it: 1200 dots per inch, A4, no margins.
inline void SetUpPdf(QPdfWriter& writer)
{
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

} // namespace BenchSupport
