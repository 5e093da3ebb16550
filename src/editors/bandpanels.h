#pragma once

// The panels of the bands: edQrBand, edQrChildBand, edQrGroup and edQrSubDetail. They share the
// band block (bottom alignment, colour, font, child or header and footer bands, new column and
// page, frame), which TKelBandPanel holds; each panel adds the lists of its own class before,
// or (the group) after it. The has-child, has-header and has-footer toggles make and free
// whole bands (bandlinks.h).

#include "design/fieldlist.h"
#include "editorpanel.h"

#include <QFlags>

class QLineEdit;
class TQRCustomBand;

class TKelBandPanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    using TKelEditorPanel::TKelEditorPanel;

protected:
    // Adds the band block at the layout cursor; `subDetail` puts the header and footer toggles
    // where the others have the child toggle.
    void AddBandBlock(int fontNameWidth, bool subDetail);

    // Shows the block's properties of `band`.
    void FillBand(const TQRCustomBand* band);
    // The code of a block control; nothing for any other sender.
    std::optional<TKelEditChange> BandChange(QObject* sender) const;
    // Writes a block code; false when `change` is not one of them.
    bool WriteBand(TQRCustomBand* band, TKelEditChange change);

    TKelButton* m_alignToBottom = nullptr;
    TKelButton* m_color = nullptr;
    TKelButton* m_parentFont = nullptr;
    TDropDown* m_fontName = nullptr;
    TDropDown* m_fontSize = nullptr;
    TKelButton* m_bold = nullptr;
    TKelButton* m_italic = nullptr;
    TKelButton* m_underline = nullptr;
    TKelButton* m_hasChild = nullptr;
    TKelButton* m_hasHeader = nullptr;
    TKelButton* m_hasFooter = nullptr;
    TKelButton* m_forceNewColumn = nullptr;
    TKelButton* m_forceNewPage = nullptr;
    TKelButton* m_frame = nullptr;
};

// edQrBand: a band of a fixed type.
class TQrBandPanel : public TKelBandPanel
{
    Q_OBJECT

public:
    explicit TQrBandPanel(TfrmKelEditors& editors);

    TDropDown* QrBandBandType = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

// edQrChildBand: the band printed after its parent band.
class TQrChildBandPanel : public TKelBandPanel
{
    Q_OBJECT

public:
    explicit TQrChildBandPanel(TfrmKelEditors& editors);

    TDropDown* QrChildBandParentBand = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

// edQrGroup: a group header with its break expression, master and footer band.
class TQrGroupPanel : public TKelBandPanel
{
    Q_OBJECT

public:
    explicit TQrGroupPanel(TfrmKelEditors& editors);

    TDropDown* QrGroupMaster = nullptr;
    QLineEdit* QrGroupExpression = nullptr;
    TKelButton* QrGroupExprBuilder = nullptr;
    TDropDown* QrGroupFooterBand = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

private:
    // The expression builder on the edit's text; code 57 when it was confirmed.
    TKelEditChange BuildExpression();
};

// edQrSubDetail: a detail band of its own data set, with its header and footer bands.
class TQrSubDetailPanel : public TKelBandPanel
{
    Q_OBJECT

public:
    explicit TQrSubDetailPanel(TfrmKelEditors& editors);

    TDropDown* QrSubDetailMaster = nullptr;
    TDropDown* QrSubDetailDataSet = nullptr;

    // Refills the data-set list, keeping the entry shown before when it is still there.
    void QrSubDetailDataSetEnter();
    // The data sets the list's entries stand for, in list order (null for the none entry).
    const TDataSetList& DataSetEntries() const { return m_dataSets; }

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

private:
    TDataSetList m_dataSets;
};
