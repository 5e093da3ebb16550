#pragma once

// Small report files as other programs write them, shared by the tests of files made elsewhere.

#include "platform/components/binaryinput.h"
#include "platform/components/objecttext.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace foreignfiles {

// A design window's file around `body` (the report's lines and objects, indented for it).
inline QByteArray windowFile(const QByteArray& body)
{
    return "object frmKelDesign: TfrmKelDesign\n  object QuickRep: TQuickRep\n" + body +
           "  end\nend\n";
}

// The numbers of every Size.Values and Page.Values list, in file order.
inline QStringList valueLists(const QByteArray& text)
{
    static const QRegularExpression lists(QStringLiteral("(?:Size|Page)\\.Values = \\(([^)]*)\\)"));
    QStringList found;
    auto it = lists.globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        found << it.next().captured(1).simplified();
    return found;
}

// The "object Name: TClass" lines below the root ("inherited" and "inline" ones too), as they
// stand, in file order.
inline QStringList objectLines(const QByteArray& text)
{
    static const QRegularExpression head(QStringLiteral("^(object|inherited|inline) "));
    QStringList found;
    for (const QByteArray& line : text.split('\n').mid(1)) {
        const QString trimmed = QString::fromLatin1(line).trimmed();
        if (head.match(trimmed).hasMatch())
            found << trimmed;
    }
    return found;
}

inline const QByteArray LabelHead = "    object TitleBand: TQRBand\n"
                                    "      Left = 38\n"
                                    "      Top = 38\n"
                                    "      Width = 718\n"
                                    "      Height = 40\n";
inline const QByteArray BandSize = "      Size.Values = (\n"
                                   "        105.833333333333300000\n"
                                   "        1899.708333333333000000)\n"
                                   "      BandType = rbTitle\n";

// Each object of a binary stream by its name (a repeated name gets "#2", "#3" ...), with its
// properties by name and their values as streamed.
using TObjectValues = QHash<QString, QMap<QByteArray, QByteArray>>;

inline void collectObjects(TBinaryInput& in, TObjectValues& objects, int depth)
{
    const TBinaryInput::Header header = in.ReadHeader();
    QString key = header.name;
    for (int i = 2; objects.contains(key); ++i)
        key = header.name + QLatin1Char('#') + QString::number(i);
    QMap<QByteArray, QByteArray>& values = objects[key];
    while (in.PeekByte() != 0) {
        const QByteArray name = in.ReadShortString();
        const qsizetype at = in.Position();
        in.SkipValue(depth);
        values.insert(name, in.Slice(at, in.Position()));
    }
    in.ReadByte();
    while (in.PeekByte() != 0)
        collectObjects(in, objects, depth + 1);
    in.ReadByte();
}

inline TObjectValues objectValues(const QByteArray& binary)
{
    TObjectValues objects;
    TBinaryInput in(binary);
    in.ReadSignature();
    collectObjects(in, objects, 0);
    return objects;
}

// The property values of `original` that `saved` lacks or holds otherwise, as "Object.Property"
// (empty: every one is there as read).
inline QStringList lostValues(const QByteArray& original, const QByteArray& saved)
{
    const TObjectValues before = objectValues(ObjectTextToBinary(original));
    const TObjectValues after = objectValues(ObjectTextToBinary(saved));
    QStringList lost;
    for (auto object = before.begin(); object != before.end(); ++object) {
        const QMap<QByteArray, QByteArray> written = after.value(object.key());
        for (auto value = object->begin(); value != object->end(); ++value)
            if (written.value(value.key()) != *value)
                lost << object.key() + QLatin1Char('.') + QString::fromLatin1(value.key());
    }
    lost.sort();
    return lost;
}

// The properties `saved` holds for the objects named that `original` did not hold for them.
inline QStringList addedValues(const QByteArray& original, const QByteArray& saved,
                               const QStringList& objects)
{
    const TObjectValues before = objectValues(ObjectTextToBinary(original));
    const TObjectValues after = objectValues(ObjectTextToBinary(saved));
    QStringList added;
    for (const QString& object : objects)
        for (const QByteArray& name : after.value(object).keys())
            if (!before.value(object).contains(name))
                added << object + QLatin1Char('.') + QString::fromLatin1(name);
    return added;
}

} // namespace foreignfiles
