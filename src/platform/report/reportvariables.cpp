/*
 * Keeps a table of variable names and their expressions in two lists paired by index. SetData and
 * DataOf find a name by a linear search without regard to case, and the first match wins. The two
 * lists are streamed separately, so the second can be shorter than the first after a read; lookup
 * and edit both allow for that.
 */
#include "reportvariables.h"

#include "platform/components/reader.h"
#include "platform/components/writer.h"

TQRFunctions::TQRFunctions(QObject* parent) : TPersistent(parent)
{
    SetDefaults();
}

void TQRFunctions::SetDefaults()
{
    m_names = {QStringLiteral("PAGENUMBER"), QStringLiteral("COLUMNNUMBER"),
               QStringLiteral("REPORTTITLE")};
    m_data = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("''")};
    emit Changed();
}

void TQRFunctions::Clear()
{
    m_names.clear();
    m_data.clear();
    emit Changed();
}

QString TQRFunctions::DataOf(const QString& name) const
{
    // A name beyond the end of the expressions gives an empty string, as value() checks the index.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_data.value(i);
    return QString();
}

void TQRFunctions::SetData(const QString& name, const QString& data)
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            // Fills the gap up to this name first: with three names and one expression, setting
            // the third appends "0" twice, then replaces the one at index 2.
            while (m_data.size() <= i)
                m_data.append(QStringLiteral("0"));
            m_data[i] = data;
            emit Changed();
            return;
        }
    }
    // Earlier names without an expression get "0", or the new expression would land at the index
    // of one of them.
    while (m_data.size() < m_names.size())
        m_data.append(QStringLiteral("0"));
    m_names.append(name);
    m_data.append(data);
    emit Changed();
}

void TQRFunctions::Assign(const TPersistent* source)
{
    if (auto* other = qobject_cast<const TQRFunctions*>(source)) {
        m_names = other->m_names;
        m_data = other->m_data;
        emit Changed();
    }
}

namespace {
QStringList readStrings(TReader& reader)
{
    QStringList list;
    reader.ReadListBegin();
    while (!reader.EndOfList())
        list.append(reader.ReadString());
    reader.ReadListEnd();
    return list;
}

void writeStrings(TWriter& writer, const QStringList& list)
{
    writer.WriteListBegin();
    for (const QString& s : list)
        writer.WriteString(s);
    writer.WriteListEnd();
}
} // namespace

void TQRFunctions::DefineProperties(TFiler& filer)
{
    // Reading replaces the whole list, the defaults from the constructor included.
    filer.DefineProperty(
        QStringLiteral("Strings"), [this](TReader& reader) { m_names = readStrings(reader); },
        [this](TWriter& writer) { writeStrings(writer, m_names); }, true);
    filer.DefineProperty(
        QStringLiteral("DATA"), [this](TReader& reader) { m_data = readStrings(reader); },
        [this](TWriter& writer) { writeStrings(writer, m_data); }, true);
}
