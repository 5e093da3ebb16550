#pragma once

#include "datalink.h"
#include "fielddefs.h"
#include "fieldtype.h"
#include "rowbuffer.h"

#include "platform/components/component.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDataSource;
class TField;

// A place in a data set's rows that GotoBookmark returns to. It stays valid while the data set
// keeps the rows it had when the bookmark was taken (closing or re-reading invalidates it).
class TBookmark
{
public:
    bool IsNull() const { return m_row < 0; }
    bool operator==(const TBookmark&) const = default;

private:
    friend class TDataSet;
    quint64 m_cursor = 0;
    int m_row = -1;
};

// Rows of a table or query, read once on open, walked with First/Next/Eof. Read-only.
// Fields are the persistent field objects when it has any, else default fields made on open
// and freed on close.
class TDataSet : public TObjectComponent
{
    Q_OBJECT
    // Read from files (and ignored there), never written: data opens only when it is used.
    Q_PROPERTY(bool Active READ Active WRITE SetActive STORED false)

public:
    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    // Life cycle. SetActive while the data set is being read from a stream does nothing.
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return m_state; }
    // Reads the rows again, keeping the record number where it can.
    void Refresh();

    // Navigation. After the last record Eof is true and the cursor stays on the last record;
    // before the first, Bof likewise.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_rows.RowCount() == 0; }
    // 1-based; -1 when closed or empty.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;

    // Fields, in field order.
    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int index) const { return m_fields.at(index); }
    const QList<TField*>& FieldList() const { return m_fields; }
    // Without regard to case; null when there is none.
    TField* FindField(const QString& fieldName) const;
    // Throws EDatabaseError "<DataSet>: Field '<name>' not found".
    TField* FieldByName(const QString& fieldName) const;
    // The names of the field objects, or of the columns when there are none.
    QStringList GetFieldNames();
    // The fields are the ones made on open, not persistent field objects.
    bool DefaultFields() const { return m_defaultFields; }
    TFieldDefs& FieldDefs() { return m_fieldDefs; }
    const TFieldDefs& FieldDefs() const { return m_fieldDefs; }

    // Bookmarks.
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    // <0, 0, >0 by record order; null bookmarks sort first.
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
    void FreeBookmark(TBookmark& bookmark) { bookmark = TBookmark(); }

    // While disabled, data sources (and so details) are not told about moves; enabling sends
    // one change notice.
    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // The data source this data set follows (a table's MasterSource, a query's DataSource).
    virtual TDataSource* MasterDataSource() const { return nullptr; }
    // True when following `source` would make this data set its own master.
    bool WouldLinkCircularly(const TDataSource* source) const;
    // True when this data set, or one of its masters, follows `source`.
    bool FollowsSource(const TDataSource* source) const;

    // The current record's values in column order; null when there is no current record.
    const QVariant* CurrentRow() const { return m_currentRow; }
    // Column index of a column name in the rows read; -1 when there is none.
    int ColumnIndex(const QString& columnName) const;

    // Field list upkeep, called by TField.
    void FieldNameChanged() { m_fieldIndexValid = false; }
    void AttachField(TField* field);
    void DetachField(TField* field);
    void MoveField(TField* field, int index);
    // Data source upkeep, called by TDataSource::SetDataSet.
    void AttachDataSource(TDataSource* source);
    void DetachDataSource(TDataSource* source);
    const QList<TDataSource*>& DataSources() const { return m_dataSources; }

    // Streaming: the field objects owned by `root` are written as this data set's children.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    TComponent* GetChildOwner() override { return Owner(); }

protected:
    // Reads the rows into `rows` (column count set) and fills FieldDefs to match the columns.
    virtual void InternalOpen(TRowBuffer& rows, QStringList& columnNames) = 0;
    // Releases what InternalOpen holds (statements, the database).
    virtual void InternalClose() {}
    // Fills FieldDefs from the database without reading rows.
    virtual void InternalInitFieldDefs() = 0;
    // Reads the rows again into the same columns (a detail following its master); the cursor
    // goes to the first record and the data sources are told.
    void ReloadRows(const std::function<void(TRowBuffer&)>& fill);
    // Reads the rows again as InternalOpen would, for Refresh.
    virtual void InternalReread(TRowBuffer& rows) = 0;
    void CheckInactive(const char* what) const;
    void CheckActive() const;
    bool IsLoading() const;
    // This data set or one of its owners is being destroyed.
    bool IsDestroying() const;
    QString DisplayName() const;

    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TFieldDefs;
    friend class TRecordPeek;
    void DoOpen();
    void DoClose();
    void BindFields();
    void CreateDefaultFields();
    void DestroyDefaultFields();
    void SetCurrent(int row);
    void Notify(TDataEvent event, int info = 0);
    void RebuildColumnIndex();

    TDataSetState m_state = dsInactive;
    TRowBuffer m_rows;
    QStringList m_columnNames;
    QHash<QString, int> m_columnIndex; // upper-case column name -> index
    int m_current = -1;
    const QVariant* m_currentRow = nullptr; // m_currentValues, or a peeked record's
    std::vector<QVariant> m_currentValues;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_cursorId = 0;
    QList<TField*> m_fields;
    mutable QHash<QString, TField*> m_fieldIndex; // upper-case field name -> field, built lazily
    mutable bool m_fieldIndexValid = false;
    bool m_defaultFields = false;
    TFieldDefs m_fieldDefs{this};
    QList<TDataSource*> m_dataSources;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
};

// While it lives, the fields of an open data set read record `recNo` (1-based) in place of the
// current one; the cursor does not move and no data source is told. A view that shows many
// records at once reads them this way without re-reading details on every row. A record number
// out of range reads as null values.
class TRecordPeek
{
public:
    TRecordPeek(TDataSet& dataSet, int recNo);
    ~TRecordPeek();
    TRecordPeek(const TRecordPeek&) = delete;
    TRecordPeek& operator=(const TRecordPeek&) = delete;

private:
    TDataSet& m_dataSet;
    const QVariant* m_saved;
    std::vector<QVariant> m_values;
};
