/*
 * Turns band types into the display texts of a drop-down list and the chosen text back into a band
 * type. Both directions walk the same range of string identifiers and split each string into an
 * enumeration key and a display text, so the strings must read the same when the list is filled
 * and when it is read back.
 */
#include "valuelists.h"

#include "platform/resources/stringtable.h"

namespace {

constexpr int FirstBandTypeId = 31001;
constexpr int LastBandTypeId = 31011;

// The band type an identifier names; -1 for none.
int BandTypeOf(const QString& ident)
{
    // Key lookup is case-sensitive, unlike the display text comparison in SetBandValue.
    const QMetaEnum meta = QMetaEnum::fromType<TQRBandType>();
    bool ok = false;
    const int value = meta.keyToValue(ident.toLatin1().constData(), &ok);
    return ok ? value : -1;
}

} // namespace

QString TrimSpaces(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

QString SplitIdentText(int id, QString& text, QString& ident)
{
    const QString whole = LoadText(id);
    const qsizetype bar = whole.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        text = whole;
        ident = whole;
    } else {
        // Only the first bar separates: "a|b|c" gives ident "a" and text "b|c".
        ident = whole.left(bar);
        text = whole.mid(bar + 1);
    }
    return whole;
}

void InitBandValues(TQRBandType value, TDropDown* list)
{
    QStringList items;
    int selected = -1;
    for (int id = FirstBandTypeId; id <= LastBandTypeId; ++id) {
        QString text;
        QString ident;
        SplitIdentText(id, text, ident);
        // Added even when the identifier names no band type, which keeps row 0 on string 31001,
        // row 1 on 31002 and so on.
        items.append(text);
        if (BandTypeOf(ident) == int(value))
            selected = int(items.size()) - 1;
    }
    list->SetItems(items);
    list->SetItemIndex(selected);
}

void SetBandValue(TQRBandType& value, const TDropDown* list)
{
    const QString wanted = TrimSpaces(list->Text());
    if (list->Text().isEmpty())
        return;
    for (int id = FirstBandTypeId; id <= LastBandTypeId; ++id) {
        QString text;
        QString ident;
        SplitIdentText(id, text, ident);
        if (TrimSpaces(text).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const int type = BandTypeOf(ident);
        // A matching text ends the search even if its identifier is unknown; `value` then stays as
        // it was.
        if (type >= 0)
            value = TQRBandType(type);
        return;
    }
}
