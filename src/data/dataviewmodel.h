#pragma once

// The records of a data set as a read-only table for a QTableView. The model follows a data
// source through a data link and copies nothing: it exposes the records in growing batches as
// the view scrolls (canFetchMore / fetchMore) and reads a cell only when the view asks for it.

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <memory>

class TDataSet;
class TDataSource;
class QTableView;
class TField;

class TDataViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Records exposed when the data set opens; each fetch then doubles what is exposed, so the
    // end of a large table is a few scrolls away.
    static constexpr int FirstBatch = 256;

    explicit TDataViewModel(QObject* parent = nullptr);
    ~TDataViewModel() override;

    TDataSource* DataSource() const;
    // Follows `source` (null: nothing). The model shows the source's data set while it is open.
    void SetDataSource(TDataSource* source);
    // The data set shown, or null while there is none or it is closed.
    TDataSet* DataSet() const;
    // The field of a column (the data set's visible fields, in field order); null outside.
    TField* ColumnField(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    class TViewLink;
    friend class TViewLink;

    // The data set opened, closed, re-read or changed its fields: start again.
    void Rebuild();
    int AvailableRows() const;

    std::unique_ptr<TViewLink> m_link;
    QList<QPointer<TField>> m_fields;
    int m_fetched = 0;
};

// Gives each column of `view` the width of its field's display width (never read from the rows),
// now and whenever the model starts again.
void FollowFieldWidths(QTableView& view, TDataViewModel& model);
