#pragma once

// What the fuzz targets share: the toolkit they run in and the bytes as Qt types.

#include <QApplication>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

// One application for the whole run, offscreen, as the tests run.
inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzzsupport
