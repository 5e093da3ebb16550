/*
 * Presents the visible fields of a data set as columns and its records as rows that are added in
 * growing batches. A link to the data source calls Rebuild when activity, data or layout change,
 * which resets the model and takes the fields and the first batch anew. The view then asks for
 * further rows through canFetchMore and fetchMore, which share the row count m_fetched with
 * Rebuild. No values are stored: data() reads each cell from the data set when asked.
 */
#include "data/dataviewmodel.h"

#include "platform/db/datalink.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSize>
#include <QTableView>
#include <algorithm>

namespace {
// A column wider than this many characters would push the others off the view.
constexpr int kMaxColumnChars = 40;
} // namespace

class TDataViewModel::TViewLink final : public TDataLink
{
public:
    explicit TViewLink(TDataViewModel& model) : m_model(model) {}

protected:
    void ActiveChanged() override { m_model.Rebuild(); }
    void DataSetChanged() override { m_model.Rebuild(); }
    void LayoutChanged() override { m_model.Rebuild(); }
    // The cursor moving changes no cell: every row is read where it stands.
    void DataSetScrolled(int) override {}

private:
    TDataViewModel& m_model;
};

TDataViewModel::TDataViewModel(QObject* parent)
    : QAbstractTableModel(parent), m_link(std::make_unique<TViewLink>(*this))
{
}

// Resetting the unique_ptr empties m_link before the link is destroyed, so a callback into Rebuild
// gets null from DataSet() and reads no record.
TDataViewModel::~TDataViewModel()
{
    // The link may call back while it detaches; nothing of the model is reset by then.
    m_link.reset();
}

TDataSource* TDataViewModel::DataSource() const
{
    return m_link->DataSource();
}

void TDataViewModel::SetDataSource(TDataSource* source)
{
    if (source == m_link->DataSource())
        return;
    m_link->SetDataSource(source);
    // Called explicitly, so the model is right even if the link reports no change when it moves
    // between sources.
    Rebuild();
}

TDataSet* TDataViewModel::DataSet() const
{
    // An inactive data set counts as none, so closing it empties the grid. The test of m_link
    // serves calls made during destruction.
    return m_link && m_link->Active() ? m_link->DataSet() : nullptr;
}

TField* TDataViewModel::ColumnField(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column).data() : nullptr;
}

int TDataViewModel::AvailableRows() const
{
    const TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->RecordCount() : 0;
}

void TDataViewModel::Rebuild()
{
    // Fields and row count must change between begin and end, or the view would go on using
    // indexes of the old layout.
    beginResetModel();
    m_fields.clear();
    m_fetched = 0;
    if (TDataSet* dataSet = DataSet()) {
        for (TField* field : dataSet->FieldList())
            if (field->Visible())
                m_fields.append(field);
        m_fetched = std::min(FirstBatch, dataSet->RecordCount());
    }
    endResetModel();
}

int TDataViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_fetched;
}

int TDataViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

bool TDataViewModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_fetched < AvailableRows();
}

void TDataViewModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    const int available = AvailableRows();
    if (m_fetched >= available)
        return;
    // Each batch is as large as what is already there, so the row count doubles until the records
    // run out. Were FirstBatch 100 with 350 records, the count would go 100, 200, 350.
    const int more = std::min(std::max(m_fetched, FirstBatch), available - m_fetched);
    // The last row is inclusive, hence the -1: adding 100 rows to 100 inserts rows 100 to 199.
    beginInsertRows(QModelIndex(), m_fetched, m_fetched + more - 1);
    m_fetched += more;
    endInsertRows();
}

QVariant TDataViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_fetched)
        return {};
    TField* field = ColumnField(index.column());
    TDataSet* dataSet = DataSet();
    if (!field || !dataSet)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        // Rows count from 0 and records from 1, so row 0 peeks at record 1. The peek has to stay
        // alive while the field's text is read.
        const TRecordPeek peek(*dataSet, index.row() + 1);
        try {
            return field->DisplayText();
        } catch (const std::exception& e) {
            // A value the field cannot show says why in its cell, the view goes on.
            return role == Qt::ToolTipRole ? QVariant(QString::fromUtf8(e.what()))
                                           : QVariant(QStringLiteral("?"));
        }
    }
    case Qt::TextAlignmentRole:
        return int((qobject_cast<TNumericField*>(field) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TDataViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_fetched)
            return section + 1;
        return {};
    }
    TField* field = ColumnField(section);
    if (!field)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return field->DisplayLabel();
    case Qt::SizeHintRole: {
        // The field's display width in characters, as the grid of the data view sizes it.
        const QFontMetrics metrics(QGuiApplication::font());
        // A display width of 0 becomes 1 and one of 200 becomes 40. With an average character of 7
        // pixels and a short label, 40 characters give 280 plus 14 of margin, 294 in all. A longer
        // label still widens the column, even past the cap.
        const int chars = std::clamp(field->DisplayWidth(), 1, kMaxColumnChars);
        const int width = std::max(metrics.averageCharWidth() * chars,
                                   metrics.horizontalAdvance(field->DisplayLabel())) +
                          metrics.averageCharWidth() * 2;
        return QSize(width, metrics.height() + 6);
    }
    case Qt::TextAlignmentRole:
        return int((qobject_cast<TNumericField*>(field) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags TDataViewModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void FollowFieldWidths(QTableView& view, TDataViewModel& model)
{
    auto apply = [&view, &model] {
        QHeaderView* header = view.horizontalHeader();
        for (int column = 0; column < model.columnCount(); ++column)
            header->resizeSection(
                column,
                model.headerData(column, Qt::Horizontal, Qt::SizeHintRole).toSize().width());
    };
    // Run once for the columns already present, then after each reset. With the view as context,
    // the connection ends when the view or the model is destroyed, so the captured references are
    // not used afterwards.
    apply();
    QObject::connect(&model, &QAbstractItemModel::modelReset, &view, apply);
}
