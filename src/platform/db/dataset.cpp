/*
 * Loads all rows of a data set into one row buffer on open and walks them there, keeping a decoded
 * copy of the current record for the bound fields to read. Opening fills the buffer, indexes the
 * column names, makes default fields if there are none and binds each field to a column; closing
 * undoes this. Cursor moves go through SetCurrent, then set the Bof and Eof flags, then Notify
 * tells the attached data sources, so listeners see a finished state. Opening, closing and
 * reloading change the cursor id, which makes earlier bookmarks stale.
 */
#include "dataset.h"

#include "datasource.h"
#include "dberrors.h"
#include "field.h"

#include <algorithm>

namespace {
// More steps than any real master chain has: a cycle that slipped in cannot hang the walk.
constexpr int kMaxChain = 1000;
} // namespace

TDataSet::TDataSet(TComponent* owner) : TObjectComponent(owner) {}

TDataSet::~TDataSet()
{
    // Subclasses close in their own destructors (InternalClose is theirs); what is left here
    // is our own upkeep.
    m_state = dsInactive;
    m_currentRow = nullptr;
    m_dataSources.clear();
    for (TField* field : std::as_const(m_fields))
        field->Bind(-1);
    // Default fields are owned by us and go now, while our field list still exists;
    // persistent ones stay with their owner and let go of us through free notification.
    DestroyComponents();
}

// The whole owner chain is checked, so a data set counts as loading while a component that owns
// it, directly or further up, is still being read.
bool TDataSet::IsLoading() const
{
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->ComponentState() & (csLoading | csReading))
            return true;
    return false;
}

bool TDataSet::IsDestroying() const
{
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->ComponentState() & csDestroying)
            return true;
    return false;
}

QString TDataSet::DisplayName() const
{
    return Name().isEmpty() ? ClassName() : Name();
}

void TDataSet::SetActive(bool value)
{
    // A file says Active = True: not honoured while it is being read.
    if (IsLoading() || value == Active())
        return;
    if (value)
        DoOpen();
    else
        DoClose();
}

// The state stays dsInactive until everything has succeeded. Fields attached during the open are
// therefore not bound by AttachField; BindFields does it once the column index exists.
void TDataSet::DoOpen()
{
    m_rows.Reset(0);
    m_columnNames.clear();
    try {
        InternalOpen(m_rows, m_columnNames);
        RebuildColumnIndex();
        if (m_fields.isEmpty())
            CreateDefaultFields();
        BindFields();
    } catch (...) {
        // InternalOpen may have failed halfway, so InternalClose must cope with resources that
        // were only partly acquired. Persistent fields survive a failed open and are unbound here,
        // so no column number from the attempt stays behind.
        InternalClose();
        DestroyDefaultFields();
        for (TField* field : std::as_const(m_fields))
            field->Bind(-1);
        m_rows.Reset(0);
        m_columnNames.clear();
        m_columnIndex.clear();
        throw;
    }
    m_state = dsBrowse;
    ++m_cursorId;
    // An empty result gives row -1, no current record, and both Bof and Eof true.
    SetCurrent(m_rows.RowCount() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_rows.RowCount() == 0;
    Notify(TDataEvent::deActiveChanged);
}

void TDataSet::DoClose()
{
    InternalClose();
    m_state = dsInactive;
    ++m_cursorId;
    m_rows.Reset(0);
    m_current = -1;
    m_currentRow = nullptr;
    m_currentValues = {};
    m_bof = m_eof = true;
    for (TField* field : std::as_const(m_fields))
        field->Bind(-1);
    // Comes after the loop that unbinds, since that loop still needs the default fields alive.
    // Persistent fields stay in the list for the next open.
    DestroyDefaultFields();
    m_columnNames.clear();
    m_columnIndex.clear();
    Notify(TDataEvent::deActiveChanged);
}

void TDataSet::Refresh()
{
    CheckActive();
    // Taken before the reload, which puts the cursor on the first record. If record 8 was current
    // and five rows come back, the cursor ends on record 5; a data set that was empty stays on the
    // first record.
    const int recNo = RecNo();
    ReloadRows([this](TRowBuffer& rows) { InternalReread(rows); });
    if (recNo > 0 && !IsEmpty())
        SetRecNo(std::min(recNo, RecordCount()));
}

// Fields are not bound again here, so `fill` must deliver the same columns in the same order as
// the open did.
void TDataSet::ReloadRows(const std::function<void(TRowBuffer&)>& fill)
{
    m_rows.Reset(int(m_columnNames.size()));
    // Until SetCurrent runs again there is no current record, so code called from `fill` cannot
    // read values of the old one through CurrentRow.
    m_currentRow = nullptr;
    m_current = -1;
    try {
        fill(m_rows);
    } catch (...) {
        // Partly read rows are dropped. The data set stays open but empty, and listeners are told
        // before the error goes on to the caller.
        m_rows.Reset(int(m_columnNames.size()));
        ++m_cursorId;
        m_bof = m_eof = true;
        Notify(TDataEvent::deDataSetChanged);
        throw;
    }
    ++m_cursorId;
    SetCurrent(m_rows.RowCount() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_rows.RowCount() == 0;
    Notify(TDataEvent::deDataSetChanged);
}

void TDataSet::RebuildColumnIndex()
{
    m_columnIndex.clear();
    for (int i = 0; i < m_columnNames.size(); ++i) {
        const QString key = m_columnNames.at(i).toUpper();
        if (!m_columnIndex.contains(key)) // the first of two same-named columns wins
            m_columnIndex.insert(key, i);
    }
}

int TDataSet::ColumnIndex(const QString& columnName) const
{
    return m_columnIndex.value(columnName.toUpper(), -1);
}

void TDataSet::CreateDefaultFields()
{
    for (const TFieldDef& def : m_fieldDefs.List())
        def.CreateField(this, this);
    m_defaultFields = !m_fields.isEmpty();
}

void TDataSet::DestroyDefaultFields()
{
    if (!m_defaultFields)
        return;
    m_defaultFields = false;
    // Works on a copy, because a field being deleted detaches itself and that changes m_fields.
    const QList<TField*> fields = m_fields;
    for (TField* field : fields)
        if (field->Owner() == this)
            delete field;
}

void TDataSet::BindFields()
{
    for (TField* field : std::as_const(m_fields)) {
        const int column = ColumnIndex(field->FieldName());
        if (column < 0)
            throw EDatabaseError(
                QStringLiteral("%1: Field '%2' not found. The database has no such column; "
                               "remove the field or correct its FieldName.")
                    .arg(DisplayName(), field->FieldName()));
        field->Bind(column);
    }
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset; open it first.")
                .arg(DisplayName()));
}

void TDataSet::CheckInactive(const char* what) const
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot change %2 while the data set is open; close it first.")
                .arg(DisplayName(), QLatin1String(what)));
}

// The initializer list saves the old pointer before the body clears it. The peeked record goes
// into the peek's own buffer, so the values of the real current record are not overwritten.
TRecordPeek::TRecordPeek(TDataSet& dataSet, int recNo)
    : m_dataSet(dataSet), m_saved(dataSet.m_currentRow)
{
    const int row = recNo - 1;
    dataSet.m_currentRow = nullptr;
    if (dataSet.Active() && row >= 0 && row < dataSet.m_rows.RowCount()) {
        m_values.resize(size_t(dataSet.m_rows.ColumnCount()));
        dataSet.m_rows.ReadRow(row, m_values.data());
        dataSet.m_currentRow = m_values.data();
    }
}

TRecordPeek::~TRecordPeek()
{
    // Nested peeks must end in reverse order, each putting back what it found, and the data set
    // must stay open and outlive them.
    m_dataSet.m_currentRow = m_saved;
}

// Sets neither Bof nor Eof and notifies nobody; callers do both afterwards. A row outside the
// buffer leaves CurrentRow null.
void TDataSet::SetCurrent(int row)
{
    m_current = row;
    m_currentRow = nullptr;
    if (row >= 0 && row < m_rows.RowCount()) {
        m_currentValues.resize(size_t(m_rows.ColumnCount()));
        m_rows.ReadRow(row, m_currentValues.data());
        m_currentRow = m_currentValues.data();
    }
}

void TDataSet::First()
{
    CheckActive();
    const int old = m_current;
    SetCurrent(m_rows.RowCount() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_rows.RowCount() == 0;
    if (old != m_current)
        Notify(TDataEvent::deDataSetScrolled, m_current - old);
}

void TDataSet::Last()
{
    CheckActive();
    const int old = m_current;
    // With no rows this passes -1, which SetCurrent takes as no current record.
    SetCurrent(m_rows.RowCount() - 1);
    m_eof = true;
    m_bof = m_rows.RowCount() == 0;
    if (old != m_current)
        Notify(TDataEvent::deDataSetScrolled, m_current - old);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

// Returns the distance really moved. With 10 rows and the cursor on row index 7, MoveBy(5) aims at
// 12, stops at 9, sets Eof and returns 2. Another Next returns 0 and sends no notice, but Eof
// stays true, which is what ends a loop.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    const int count = m_rows.RowCount();
    if (count == 0 || distance == 0)
        return 0;
    const int old = m_current;
    // Computed in 64 bits so that a very large distance cannot overflow before it is compared with
    // the row count.
    const qint64 target = qint64(old) + distance;
    if (distance > 0) {
        m_bof = false;
        if (target >= count) {
            m_eof = true;
            SetCurrent(count - 1);
        } else {
            m_eof = false;
            SetCurrent(int(target));
        }
    } else {
        m_eof = false;
        if (target < 0) {
            m_bof = true;
            SetCurrent(0);
        } else {
            m_bof = false;
            SetCurrent(int(target));
        }
    }
    const int moved = m_current - old;
    if (moved != 0)
        Notify(TDataEvent::deDataSetScrolled, moved);
    return moved;
}

int TDataSet::RecNo() const
{
    return Active() && m_current >= 0 ? m_current + 1 : -1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    const int count = m_rows.RowCount();
    if (count == 0)
        return;
    const int old = m_current;
    // std::clamp needs a lower bound no greater than the upper one, hence the early return for
    // zero rows.
    SetCurrent(std::clamp(recNo, 1, count) - 1);
    // Both flags are cleared even when the target is the first or last record; Eof comes back with
    // a further Next.
    m_bof = m_eof = false;
    if (old != m_current)
        Notify(TDataEvent::deDataSetScrolled, m_current - old);
}

int TDataSet::RecordCount() const
{
    return Active() ? m_rows.RowCount() : 0;
}

TField* TDataSet::FindField(const QString& fieldName) const
{
    // Rebuilt on the first lookup after a field was attached, detached or renamed. Of two fields
    // with the same name, the first in field order is found.
    if (!m_fieldIndexValid) {
        m_fieldIndex.clear();
        for (TField* field : m_fields) {
            const QString key = field->FieldName().toUpper();
            if (!m_fieldIndex.contains(key))
                m_fieldIndex.insert(key, field);
        }
        m_fieldIndexValid = true;
    }
    return m_fieldIndex.value(fieldName.toUpper(), nullptr);
}

TField* TDataSet::FieldByName(const QString& fieldName) const
{
    if (TField* field = FindField(fieldName))
        return field;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(DisplayName(), fieldName));
}

QStringList TDataSet::GetFieldNames()
{
    QStringList names;
    if (!m_fields.isEmpty()) {
        for (TField* field : std::as_const(m_fields))
            names.append(field->FieldName());
        return names;
    }
    // An open data set already had its definitions filled by InternalOpen; a closed one has to
    // update them first.
    if (!Active())
        m_fieldDefs.Update();
    return m_fieldDefs.Names();
}

TBookmark TDataSet::GetBookmark() const
{
    TBookmark bookmark;
    if (Active() && m_current >= 0) {
        bookmark.m_cursor = m_cursorId;
        bookmark.m_row = m_current;
    }
    return bookmark;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && !bookmark.IsNull() && bookmark.m_cursor == m_cursorId &&
           bookmark.m_row < m_rows.RowCount();
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    if (!BookmarkValid(bookmark))
        throw EDatabaseError(
            QStringLiteral("%1: Record not found. The bookmark is from rows that were closed or "
                           "read again; take a new one.")
                .arg(DisplayName()));
    const int old = m_current;
    SetCurrent(bookmark.m_row);
    m_bof = m_eof = false;
    if (old != m_current)
        Notify(TDataEvent::deDataSetScrolled, m_current - old);
}

// A null bookmark against a real one gives 0 - 1 = -1. Cursor ids are not compared, so the result
// means something only for bookmarks taken from the same rows.
int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.IsNull() || b.IsNull())
        return int(!a.IsNull()) - int(!b.IsNull());
    return (a.m_row > b.m_row) - (a.m_row < b.m_row);
}

void TDataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls nest: after two DisableControls the first EnableControls just lowers the count. Events
    // held back are not replayed one by one, and nothing is sent if none occurred.
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        Notify(TDataEvent::deActiveChanged);
        Notify(TDataEvent::deDataSetChanged);
    }
}

void TDataSet::Notify(TDataEvent event, int info)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    // A handler may attach or detach sources while this runs. The copy keeps the loop valid, and
    // the check against the live list skips a source that has gone in the meantime.
    const QList<TDataSource*> sources = m_dataSources;
    for (TDataSource* source : sources)
        if (m_dataSources.contains(source))
            source->DataEvent(event, info);
}

// Walks from the source's data set up through its masters. If A follows a source on B, then B
// asking about a source on A goes A, B, meets itself and gets true.
bool TDataSet::WouldLinkCircularly(const TDataSource* source) const
{
    const TDataSet* dataSet = source ? source->DataSet() : nullptr;
    for (int steps = 0; dataSet && steps < kMaxChain; ++steps) {
        if (dataSet == this)
            return true;
        const TDataSource* master = dataSet->MasterDataSource();
        dataSet = master ? master->DataSet() : nullptr;
    }
    return dataSet != nullptr; // a chain that long is a cycle
}

bool TDataSet::FollowsSource(const TDataSource* source) const
{
    const TDataSet* dataSet = this;
    for (int steps = 0; dataSet && steps < kMaxChain; ++steps) {
        const TDataSource* master = dataSet->MasterDataSource();
        if (!master)
            return false;
        if (master == source)
            return true;
        dataSet = master->DataSet();
    }
    // Null means the chain ended at a source without a data set; otherwise the step limit was
    // reached and the chain is treated as a cycle.
    return dataSet != nullptr;
}

void TDataSet::AttachField(TField* field)
{
    if (!m_fields.contains(field)) {
        m_fields.append(field);
        m_fieldIndexValid = false;
        if (Active()) {
            const int column = ColumnIndex(field->FieldName());
            // A field added while open that has no matching column gets -1, the unbound value,
            // instead of the error BindFields raises.
            field->Bind(column);
        }
    }
}

void TDataSet::DetachField(TField* field)
{
    if (m_fields.removeAll(field) > 0) {
        m_fieldIndexValid = false;
        field->Bind(-1);
    }
}

void TDataSet::MoveField(TField* field, int index)
{
    const qsizetype from = m_fields.indexOf(field);
    if (from < 0)
        return;
    // The field was found, so the list has at least one entry and the upper bound is not negative.
    index = std::clamp(index, 0, int(m_fields.size()) - 1);
    m_fields.move(from, index);
    Notify(TDataEvent::deLayoutChanged);
}

void TDataSet::AttachDataSource(TDataSource* source)
{
    // One entry per source, so that each is notified once per event.
    if (!m_dataSources.contains(source))
        m_dataSources.append(source);
}

void TDataSet::DetachDataSource(TDataSource* source)
{
    m_dataSources.removeAll(source);
}

void TDataSet::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    // Default fields belong to the data set itself, so they are left out when `root` is the form
    // or other owner being written.
    for (TField* field : std::as_const(m_fields))
        if (field->Owner() == root)
            proc(field);
}

void TDataSet::Notification(TComponent* component, TOperation operation)
{
    TObjectComponent::Notification(component, operation);
}
