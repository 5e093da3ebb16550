#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a component stream held that this program does not know, kept with the component it was
// read into so that saving writes it back unchanged: a file made by a newer version or another
// program loses nothing by being opened and saved here.
struct TKeptProperty
{
    QString Name;     // as streamed, with its nested path ("Font.Quality")
    QString After;    // the known property read just before it; empty: the first
    QByteArray Value; // the value's bytes in the binary stream, type byte first
};

struct TKeptObject
{
    int Position = 0; // among the siblings it was read with
    QByteArray Bytes; // header, properties, children and end marker, as streamed
};

struct TKeptStream
{
    QList<TKeptProperty> Properties;
    QList<TKeptObject> Objects;
};
