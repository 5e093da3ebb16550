#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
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
        QMetaType type;             // of the values kept in cells or texts
        std::vector<qint64> cells;  // Integer (as qint64) and Real (the bits of a double)
        std::vector<QString> texts; // Text
        // The texts seen so far, while they repeat: equal texts share one copy (a date
        // column of a few thousand dates over a hundred thousand rows).
        QSet<QString> distinct;
        bool sharing = true;
        QList<QVariant> variants;   // Variant: a column of mixed or other types
        std::unordered_map<int, QVariant> odd; // rows whose value is null or of another type
    };
    static void Put(Column& column, int row, const QVariant& value);
    static QString Shared(Column& column, int row, const QString& text);
    static void Decide(Column& column, int row, const QVariant& value);
    static void MakeVariant(Column& column, int rows);
    static QVariant Get(const Column& column, int row);

    std::vector<Column> m_columns;
    int m_rowCount = 0;
};
