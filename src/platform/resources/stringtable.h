#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The program's texts by number, read from ":/strings/strings.txt" ("id<TAB>text" lines).
class TStringTable
{
public:
    // Parses the table; lines it cannot use are skipped and described in `problems` when given.
    static TStringTable Parse(const QByteArray& data, QStringList* problems = nullptr);
    // The compiled-in table, read on first use.
    static const TStringTable& Resource();

    // The text of `id`; "" when the table has no such id.
    QString Text(int id) const { return m_texts.value(id); }
    bool Contains(int id) const { return m_texts.contains(id); }
    QList<int> Ids() const;
    int Count() const { return int(m_texts.size()); }

private:
    QHash<int, QString> m_texts;
};

// The text of `id` from the program's table, unchanged; "" for an id without a text.
QString LoadText(int id);
// The class library's name for the same lookup.
inline QString LoadStr(int id)
{
    return LoadText(id);
}
// LoadText with every "<>" turned into a line break and the accelerator marks removed: a single
// "&" is dropped, a doubled "&&" stays as one "&".
QString LoadMessageText(int id);
// The conversion of LoadMessageText on any text.
QString MessageText(const QString& text);
// The text without its accelerator marks: "&x" gives "x", "&&" gives "&".
QString WithoutAccelerators(const QString& text);
