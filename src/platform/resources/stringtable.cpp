/*
 * Reads the numbered texts of the program and prepares them for display. Parse turns the lines of
 * the resource into a hash, Resource holds the one table built that way, and LoadText looks texts
 * up in it. LoadMessageText passes such a text through MessageText, which puts in the line breaks
 * before it strips the accelerator marks.
 */
#include "stringtable.h"

#include <QFile>
#include <algorithm>

namespace {

const char* const kResourcePath = ":/strings/strings.txt";

} // namespace

TStringTable TStringTable::Parse(const QByteArray& data, QStringList* problems)
{
    TStringTable table;
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const auto report = [&](const QString& what) {
            if (problems)
                problems->append(QStringLiteral("line %1: %2").arg(i + 1).arg(what));
        };
        const qsizetype tab = line.indexOf('\t');
        // Covers both a line without a tab (-1) and one whose id is empty (0).
        if (tab <= 0) {
            report(QStringLiteral("no id and tab"));
            continue;
        }
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (!ok || id <= 0) {
            report(QStringLiteral("'%1' is no id").arg(QString::fromUtf8(line.left(tab))));
            continue;
        }
        // The first text of an id wins; later ones are reported and dropped.
        if (table.m_texts.contains(id)) {
            report(QStringLiteral("id %1 given twice").arg(id));
            continue;
        }
        const QByteArray text = line.mid(tab + 1);
        // Reported, yet the text is kept whole, tab included.
        if (text.contains('\t'))
            report(QStringLiteral("id %1 has a tab in its text").arg(id));
        table.m_texts.insert(id, QString::fromUtf8(text));
    }
    return table;
}

const TStringTable& TStringTable::Resource()
{
    // Built once, on the first call. A failed open is remembered as well: the empty table stays
    // for the rest of the run.
    static const TStringTable table = [] {
        QFile file(QString::fromLatin1(kResourcePath));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("The string table %s is missing; every text will be empty", kResourcePath);
            return TStringTable();
        }
        return Parse(file.readAll());
    }();
    return table;
}

QList<int> TStringTable::Ids() const
{
    // A hash gives its keys in no fixed order.
    QList<int> ids = m_texts.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString LoadText(int id)
{
    return TStringTable::Resource().Text(id);
}

QString WithoutAccelerators(const QString& s)
{
    QString result;
    result.reserve(s.size());
    // "a&&b&c" becomes "a&bc"; the second mark of a pair is stepped over so that it is not read as
    // a new one. A lone mark at the end is dropped.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != u'&') {
            result.append(s.at(i));
        } else if (i + 1 < s.size() && s.at(i + 1) == u'&') {
            result.append(u'&');
            ++i;
        }
    }
    return result;
}

QString MessageText(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("<>"), QLatin1String("\n"));
    return WithoutAccelerators(s);
}

QString LoadMessageText(int id)
{
    return MessageText(LoadText(id));
}
