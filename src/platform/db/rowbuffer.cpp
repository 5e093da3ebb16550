#include "rowbuffer.h"

#include <QSqlQuery>
#include <bit>

void TRowBuffer::Reset(int columnCount)
{
    // Fresh columns: clearing would keep the capacity, so a closed data set would go on holding
    // the memory of every row it had.
    m_columns = std::vector<Column>(size_t(std::max(0, columnCount)));
    m_rowCount = 0;
}

void TRowBuffer::FetchAll(QSqlQuery& query, int maxRows)
{
    for (int row = 0; row != maxRows && query.next(); ++row) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            Put(m_columns[c], m_rowCount, query.value(int(c)));
        ++m_rowCount;
    }
    // The rows are read once: what the lists reserved for growing would stay unused.
    for (Column& column : m_columns) {
        column.distinct = {};
        column.cells.shrink_to_fit();
        column.texts.shrink_to_fit();
        column.variants.squeeze();
    }
}

void TRowBuffer::Put(Column& column, int row, const QVariant& value)
{
    if (column.kind == Column::Undecided) {
        if (value.isNull()) {
            column.odd.emplace(row, value);
            return;
        }
        Decide(column, row, value);
    }
    switch (column.kind) {
    case Column::Variant:
        column.variants.append(value);
        return;
    case Column::Text:
        if (!value.isNull() && value.metaType() == column.type) {
            column.texts.push_back(Shared(column, row, value.toString()));
            return;
        }
        column.texts.emplace_back();
        break;
    default:
        if (!value.isNull() && value.metaType() == column.type) {
            column.cells.push_back(column.kind == Column::Real
                                       ? std::bit_cast<qint64>(value.toDouble())
                                       : value.toLongLong());
            return;
        }
        column.cells.push_back(0);
        break;
    }
    column.odd.emplace(row, value);
    // A column of many mixed values is kept as it came.
    if (column.odd.size() > 64 && column.odd.size() * 4 > size_t(row))
        MakeVariant(column, row + 1);
}

QString TRowBuffer::Shared(Column& column, int row, const QString& text)
{
    if (!column.sharing)
        return text;
    const auto found = column.distinct.constFind(text);
    if (found != column.distinct.constEnd())
        return *found;
    // Texts that mostly differ are kept as they come: looking them up would only cost.
    if (row >= 16384 && column.distinct.size() * 2 > row) {
        column.sharing = false;
        column.distinct = {};
        return text;
    }
    column.distinct.insert(text);
    return text;
}

void TRowBuffer::Decide(Column& column, int row, const QVariant& value)
{
    column.type = value.metaType();
    switch (column.type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        column.kind = Column::Integer;
        column.cells.resize(size_t(row));
        return;
    case QMetaType::Double:
        column.kind = Column::Real;
        column.cells.resize(size_t(row));
        return;
    case QMetaType::QString:
        column.kind = Column::Text;
        column.texts.resize(size_t(row));
        return;
    default:
        MakeVariant(column, row);
        return;
    }
}

void TRowBuffer::MakeVariant(Column& column, int rows)
{
    QList<QVariant> variants;
    variants.reserve(rows);
    for (int row = 0; row < rows; ++row)
        variants.append(Get(column, row));
    column.variants = std::move(variants);
    column.kind = Column::Variant;
    column.cells = {};
    column.texts = {};
    column.odd = {};
}

QVariant TRowBuffer::Get(const Column& column, int row)
{
    if (column.kind == Column::Variant)
        return column.variants.at(row);
    if (!column.odd.empty()) {
        const auto found = column.odd.find(row);
        if (found != column.odd.end())
            return found->second;
    }
    switch (column.kind) {
    case Column::Integer:
        if (column.type.id() == QMetaType::Int)
            return QVariant(int(column.cells[size_t(row)]));
        return QVariant(qlonglong(column.cells[size_t(row)]));
    case Column::Real:
        return QVariant(std::bit_cast<double>(column.cells[size_t(row)]));
    case Column::Text:
        return QVariant(column.texts[size_t(row)]);
    default:
        return QVariant();
    }
}

void TRowBuffer::ReadRow(int row, QVariant* values) const
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        values[c] = Get(m_columns[c], row);
}

QVariant TRowBuffer::Value(int row, int column) const
{
    return Get(m_columns.at(size_t(column)), row);
}
