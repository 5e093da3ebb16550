/*
 * Reads the rows of a query once into per-column stores, then rebuilds single values or whole rows
 * from them. FetchAll hands each value to Put, which lets the first non-null value of a column
 * choose its store. The store in use has one entry per row, a placeholder where the real value
 * sits in odd, so the row number indexes it directly. Get reverses this, and MakeVariant calls it
 * too when a column changes form.
 */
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
    // A limit of -1 never equals row, so the loop runs to the end of the query. At the limit
    // next() is not called and the query stays on the last row taken.
    for (int row = 0; row != maxRows && query.next(); ++row) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            Put(m_columns[c], m_rowCount, query.value(int(c)));
        ++m_rowCount;
    }
    // The rows are read once: what the lists reserved for growing would stay unused.
    for (Column& column : m_columns) {
        column.pooled = {};
        column.narrow.shrink_to_fit();
        column.cells.shrink_to_fit();
        column.refs.shrink_to_fit();
        column.pool.shrink_to_fit();
        column.texts.shrink_to_fit();
        column.variants.squeeze();
    }
}

void TRowBuffer::Put(Column& column, int row, const QVariant& value)
{
    // Leading nulls cannot tell the type, so they wait in odd alone; Decide adds their
    // placeholders once a value comes.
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
            PutText(column, row, value.toString());
            return;
        }
        if (column.sharing)
            column.refs.push_back(-1);
        else
            column.texts.emplace_back();
        break;
    case Column::Integer:
        if (!value.isNull() && value.metaType() == column.type) {
            PutInteger(column, value.toLongLong());
            return;
        }
        PutInteger(column, 0);
        break;
    default:
        if (!value.isNull() && value.metaType() == column.type) {
            column.cells.push_back(std::bit_cast<qint64>(value.toDouble()));
            return;
        }
        column.cells.push_back(0);
        break;
    }
    // The row has its placeholder by now, hence row + 1 below. A 65th odd value at row 259 turns
    // the column into variants (260 > 259), at row 260 it does not.
    column.odd.emplace(row, value);
    // A column of many mixed values is kept as it came.
    if (column.odd.size() > 64 && column.odd.size() * 4 > size_t(row))
        MakeVariant(column, row + 1);
}

void TRowBuffer::PutText(Column& column, int row, const QString& text)
{
    // With 8193 different texts at row 16384 the sharing ends (16386 > 16384), with 8192 it goes
    // on. After it ends, the text in hand takes the unshared path below.
    if (column.sharing) {
        const auto found = column.pooled.constFind(text);
        if (found != column.pooled.constEnd()) {
            column.refs.push_back(found.value());
            return;
        }
        // Texts that mostly differ are kept as they come: looking them up would only cost.
        if (row >= 16384 && column.pool.size() * 2 > size_t(row))
            StopSharing(column);
    }
    if (!column.sharing) {
        column.texts.push_back(text);
        return;
    }
    column.pool.push_back(text);
    column.pooled.insert(text, qint32(column.pool.size() - 1));
    column.refs.push_back(qint32(column.pool.size() - 1));
}

// Rows marked -1 become empty strings, which keeps texts aligned with the row numbers.
void TRowBuffer::StopSharing(Column& column)
{
    column.texts.reserve(column.refs.size());
    for (const qint32 ref : column.refs)
        column.texts.push_back(ref >= 0 ? column.pool[size_t(ref)] : QString());
    column.sharing = false;
    column.refs = {};
    column.pool = {};
    column.pooled = {};
}

// The first value outside 32 bits, such as 3000000000, moves the earlier ones to cells. Small
// values then go there too, since Get reads only one of the two stores.
void TRowBuffer::PutInteger(Column& column, qint64 value)
{
    if (!column.wide && value == qint32(value)) {
        column.narrow.push_back(qint32(value));
        return;
    }
    if (!column.wide) {
        column.cells.assign(column.narrow.begin(), column.narrow.end());
        column.narrow = {};
        column.wide = true;
    }
    column.cells.push_back(value);
}

// Runs before the value itself is stored, so it fills exactly the earlier rows, all of them null.
// Types without a case, dates for example, go to variants at once.
void TRowBuffer::Decide(Column& column, int row, const QVariant& value)
{
    column.type = value.metaType();
    switch (column.type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        column.kind = Column::Integer;
        column.narrow.resize(size_t(row));
        return;
    case QMetaType::Double:
        column.kind = Column::Real;
        column.cells.resize(size_t(row));
        return;
    case QMetaType::QString:
        column.kind = Column::Text;
        column.refs.resize(size_t(row), -1);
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
    // Get must still see the old kind and stores, so the list is built aside and the kind changes
    // only afterwards.
    for (int row = 0; row < rows; ++row)
        variants.append(Get(column, row));
    column.variants = std::move(variants);
    column.kind = Column::Variant;
    column.narrow = {};
    column.cells = {};
    column.refs = {};
    column.pool = {};
    column.pooled = {};
    column.texts = {};
    column.odd = {};
}

QVariant TRowBuffer::Get(const Column& column, int row)
{
    if (column.kind == Column::Variant)
        return column.variants.at(row);
    // Asked before the store, whose entry for such a row is only a placeholder.
    if (!column.odd.empty()) {
        const auto found = column.odd.find(row);
        if (found != column.odd.end())
            return found->second;
    }
    switch (column.kind) {
    case Column::Integer: {
        const qint64 value = column.wide ? column.cells[size_t(row)] : column.narrow[size_t(row)];
        if (column.type.id() == QMetaType::Int)
            return QVariant(int(value));
        return QVariant(qlonglong(value));
    }
    case Column::Real:
        return QVariant(std::bit_cast<double>(column.cells[size_t(row)]));
    case Column::Text:
        if (!column.sharing)
            return QVariant(column.texts[size_t(row)]);
        return QVariant(column.refs[size_t(row)] >= 0 ? column.pool[size_t(column.refs[size_t(row)])]
                                                      : QString());
    default:
        return QVariant();
    }
}

// `values` needs room for ColumnCount() variants, and `row` must lie between 0 and RowCount() - 1.
void TRowBuffer::ReadRow(int row, QVariant* values) const
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        values[c] = Get(m_columns[c], row);
}

QVariant TRowBuffer::Value(int row, int column) const
{
    return Get(m_columns.at(size_t(column)), row);
}
