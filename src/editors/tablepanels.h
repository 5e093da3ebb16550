#pragma once

// The panels of the graphic table: edQRHeader (column and line colours, header style and
// colour, frame with inside lines), edQRLine (its header and the automatic columns) and
// edQrFooter (its header).

#include "editorpanel.h"

class TColorSwatch;

class TQrHeaderPanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    explicit TQrHeaderPanel(TfrmKelEditors& editors);

    TKelButton* QrHeaderColumnColors = nullptr;
    TKelButton* QrHeaderColumnColor1 = nullptr;
    TColorSwatch* QrHeaderC1 = nullptr;
    TColorSwatch* QrHeaderC2 = nullptr;
    TKelButton* QrHeaderColumnColor2 = nullptr;
    TDropDown* QrHeaderHeaderStyle = nullptr;
    TKelButton* QrHeaderHeaderColor = nullptr;
    TKelButton* QrHeaderLineColors = nullptr;
    TKelButton* QrHeaderLineColor1 = nullptr;
    TColorSwatch* QrHeaderC3 = nullptr;
    TColorSwatch* QrHeaderC4 = nullptr;
    TKelButton* QrHeaderLineColor2 = nullptr;
    TKelButton* QrHeaderFrame = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

private:
    TColorSwatch* AddSwatch(const QString& suffix, int x, int y, int width, int height);
    // The colour dialog on a swatch, once per written header; the swatch keeps the result.
    TColor PickSwatchColor(TColorSwatch* swatch);
};

// The line and the footer: which header they belong to.
class TQrHeaderLinkPanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    TQrHeaderLinkPanel(TfrmKelEditors& editors, const QString& name, const QMetaObject& edited,
                       int titleId, int width);

    TDropDown* HeaderList() const { return m_header; }

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

    TDropDown* m_header = nullptr;
};

class TQrLinePanel : public TQrHeaderLinkPanel
{
    Q_OBJECT

public:
    explicit TQrLinePanel(TfrmKelEditors& editors);

    TDropDown* QrLineHeader = nullptr;
    TKelButton* QrLineAutoColumns = nullptr;

protected:
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

class TQrFooterPanel : public TQrHeaderLinkPanel
{
    Q_OBJECT

public:
    explicit TQrFooterPanel(TfrmKelEditors& editors);

    TDropDown* QrFooterHeader = nullptr;
};
