#include "rowbuffer.h"

#include <QSqlQuery>

void TRowBuffer::Reset(int columnCount)
{
    m_columns = columnCount;
    // A fresh list: clear() keeps the capacity, so a closed data set would go on holding the
    // memory of every row it had.
    m_values = QList<QVariant>();
}

void TRowBuffer::FetchAll(QSqlQuery& query, int maxRows)
{
    const int columns = m_columns;
    for (int row = 0; row != maxRows && query.next(); ++row)
        for (int c = 0; c < columns; ++c)
            m_values.append(query.value(c));
}
