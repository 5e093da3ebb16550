#pragma once

// Small report files as other programs write them, shared by the tests of files made elsewhere.

#include <QByteArray>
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
} // namespace foreignfiles
