#pragma once

#include <QList>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <unordered_map>
#include <vector>

class QSqlQuery;

// The rows of an open data set. Each column keeps its values in the plain form of the one
// type they mostly have (a 64-bit cell for whole and real numbers, a string for texts), a
// quarter of what a variant a value would take; the few values of another type or null are
// kept beside, so every value reads back exactly as the query gave it. Texts that repeat
// share one copy.
class TRowBuffer
{
public:
    void Reset(int columnCount);
    int ColumnCount() const { return int(m_columns.size()); }
    int RowCount() const { return m_rowCount; }
    // Copies the `ColumnCount()` values of `row` into `values`.
    void ReadRow(int row, QVariant* values) const;
    QVariant Value(int row, int column) const;
    // Appends the remaining rows of an executed query (at most `maxRows` when that is not -1).
    void FetchAll(QSqlQuery& query, int maxRows = -1);
    void Clear() { Reset(ColumnCount()); }

private:
    struct Column
    {
        enum Kind : quint8 { Undecided, Integer, Real, Text, Variant };
        Kind kind = Undecided;
        QMetaType type; // of the values kept in cells or texts
        // Integer: in 32 bits while every value fits, then in 64
        std::vector<qint32> narrow;
        bool wide = false;
        std::vector<qint64> cells; // wide Integer (as qint64) and Real (the bits of a double)
        // Text while its texts repeat: each row's index into `pool`, where equal texts are one
        // copy (a date column of a few thousand dates over a hundred thousand rows); -1 for a
        // row kept with the odd ones.
        bool sharing = true;
        std::vector<qint32> refs;
        std::vector<QString> pool;
        QHash<QString, qint32> pooled; // while the rows are read
        std::vector<QString> texts;    // Text of a column whose texts mostly differ
        QList<QVariant> variants;      // Variant: a column of mixed or other types
        std::unordered_map<int, QVariant> odd; // rows whose value is null or of another type
    };
    static void Put(Column& column, int row, const QVariant& value);
    static void PutText(Column& column, int row, const QString& text);
    static void PutInteger(Column& column, qint64 value);
    static void StopSharing(Column& column);
    static void Decide(Column& column, int row, const QVariant& value);
    static void MakeVariant(Column& column, int rows);
    static QVariant Get(const Column& column, int row);

    std::vector<Column> m_columns;
    int m_rowCount = 0;
};
