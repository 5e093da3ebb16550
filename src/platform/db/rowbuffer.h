#pragma once

#include <QList>
#include <QVariant>

class QSqlQuery;

// The rows of an open data set, row after row in one flat list: no per-row maps, a field
// reads its value by column index.
class TRowBuffer
{
public:
    void Reset(int columnCount);
    int ColumnCount() const { return m_columns; }
    int RowCount() const { return m_columns ? int(m_values.size() / m_columns) : 0; }
    const QVariant* Row(int row) const { return m_values.constData() + qsizetype(row) * m_columns; }
    const QVariant& Value(int row, int column) const { return Row(row)[column]; }
    // Appends the remaining rows of an executed query (at most `maxRows` when that is not -1).
    void FetchAll(QSqlQuery& query, int maxRows = -1);
    void Clear() { m_values = QList<QVariant>(); }

private:
    int m_columns = 0;
    QList<QVariant> m_values;
};
