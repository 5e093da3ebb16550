#pragma once

// The value lists of the editor panels: the identifiers of an enumeration in a drop-down list,
// and the band types shown by their display texts.

#include "design/dropdown.h"
#include "design/kelbasic.h"
#include "design/qrheader.h"
#include "platform/components/graphics.h"
#include "platform/report/qrtypes.h"

#include <QMetaEnum>
#include <QString>

// S without leading and trailing spaces; only the space character counts.
QString TrimSpaces(const QString& s);
// Loads string `id`; "ident|text" gives both parts, a string without a bar is both. Returns the
// whole string.
QString SplitIdentText(int id, QString& text, QString& ident);

// Fills `list` with the identifiers of E in order and selects `value`.
template <class E> void InitEnumValues(E value, TDropDown* list)
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    QStringList items;
    int selected = -1;
    for (int i = 0; i < meta.keyCount(); ++i) {
        items.append(QString::fromLatin1(meta.key(i)));
        if (meta.value(i) == int(value))
            selected = i;
    }
    list->SetItems(items);
    list->SetItemIndex(selected);
}

// The value whose identifier is the list's text (without regard to case); any other text,
// the empty one included, leaves `value` as it is.
template <class E> void SetEnumValue(E& value, const TDropDown* list)
{
    const QString text = list->Text();
    if (text.isEmpty())
        return;
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    for (int i = 0; i < meta.keyCount(); ++i)
        if (text.compare(QLatin1String(meta.key(i)), Qt::CaseInsensitive) == 0) {
            value = E(meta.value(i));
            return;
        }
}

// The six pairs the panels use.
inline void InitHeaderValues(TQrHeader::TQrHeaderStyle value, TDropDown* list)
{
    InitEnumValues(value, list);
}
inline void SetHeaderValue(TQrHeader::TQrHeaderStyle& value, const TDropDown* list)
{
    SetEnumValue(value, list);
}
inline void InitSysDataValues(TQRSysDataType value, TDropDown* list)
{
    InitEnumValues(value, list);
}
inline void SetSysDataValue(TQRSysDataType& value, const TDropDown* list)
{
    SetEnumValue(value, list);
}
inline void InitShapeValues(TQRShapeType value, TDropDown* list)
{
    InitEnumValues(value, list);
}
inline void SetShapeValue(TQRShapeType& value, const TDropDown* list)
{
    SetEnumValue(value, list);
}
inline void InitBrushStyleValues(TBrushStyle value, TDropDown* list)
{
    InitEnumValues(value, list);
}
inline void SetBrushStyleValue(TBrushStyle& value, const TDropDown* list)
{
    SetEnumValue(value, list);
}
inline void InitPenModeValues(TPenMode value, TDropDown* list)
{
    InitEnumValues(value, list);
}
inline void SetPenModeValue(TPenMode& value, const TDropDown* list)
{
    SetEnumValue(value, list);
}
inline void InitPenStyleValues(TPenStyle value, TDropDown* list)
{
    InitEnumValues(value, list);
}
inline void SetPenStyleValue(TPenStyle& value, const TDropDown* list)
{
    SetEnumValue(value, list);
}

// Band types by the display texts of strings 31001-31011.
void InitBandValues(TQRBandType value, TDropDown* list);
// The band type whose display text equals the list's text, both trimmed of spaces and compared
// without regard to case; no match leaves `value` as it is.
void SetBandValue(TQRBandType& value, const TDropDown* list);
