#pragma once

#include "valuetypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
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
    // An object of ours that stood inside (a report inside a panel of another program) is read
    // for real: then Bytes ends where its header began, After holds the rest of the kept object,
    // and Levels says how many kept objects stand around it.
    QPointer<QObject> Inside;
    QByteArray After;
    int Levels = 0;
};

// How a component was streamed in the file it was read from, so that it is written back so.
struct TKeptStream
{
    QList<TKeptProperty> Properties;
    QList<TKeptObject> Objects;
    // "inherited" or "inline" (an ancestor form that is not here holds the rest) and the "[n]"
    // order index, as the object's header had them.
    TFilerFlags Flags;
    qint64 ChildPos = -1;
    // Our properties the file held (case-folded, with their nested path): written back even
    // where they equal a fresh object's values.
    QSet<QString> Read;
    // Of an inherited or inline object, every property as streamed once it was read (names and
    // values, as StreamedProperties gives them): what differs from these at saving has changed
    // since.
    QByteArray AsRead;
    // The class the stream named the component by, when it was read into one of ours (the
    // root of another program's report or form): written back under that name.
    QString ClassName;
};
