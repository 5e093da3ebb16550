#pragma once

// The panels of the text printables whose text comes from the data or the run: a database
// field (edQrDbText, also for TKelQrDbText), a rich text from a field (edQrDbRichText), a system
// value (edQrSysData) and a calculated expression (edQrExpr).

#include "textpanels.h"

class QLineEdit;
class TDataSet;

// A field list of the design window that owns the control: the fill shows the control's data
// set and field, code 2 writes them back to the first selected control.
class TFieldListPanel : public TKelTextPanel
{
    Q_OBJECT

public:
    using TKelTextPanel::TKelTextPanel;

protected:
    void FillFieldList(TDropDown* list, TControl* control, TDataSet* dataSet, const QString& field);
    // False when the list names no entry or the control has no design window.
    bool FieldOfList(const TDropDown* list, TControl* control, TDataSet*& dataSet,
                     QString& field) const;
};

class TQrDbTextPanel : public TFieldListPanel
{
    Q_OBJECT

public:
    explicit TQrDbTextPanel(TfrmKelEditors& editors);

    TDropDown* QrDbTextField = nullptr;
    QLineEdit* QrDbTextMask = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

class TQrDbRichTextPanel : public TFieldListPanel
{
    Q_OBJECT

public:
    explicit TQrDbRichTextPanel(TfrmKelEditors& editors);

    TDropDown* QrDbRichTextField = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

class TQrSysDataPanel : public TKelTextPanel
{
    Q_OBJECT

public:
    explicit TQrSysDataPanel(TfrmKelEditors& editors);

    TDropDown* QrSysDataData = nullptr;
    QLineEdit* QrSysDataText = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

class TQrExprPanel : public TKelTextPanel
{
    Q_OBJECT

public:
    explicit TQrExprPanel(TfrmKelEditors& editors);

    TDropDown* QrExprMaster = nullptr;
    QLineEdit* QrExprExpression = nullptr;
    TKelButton* QrExprBuilder = nullptr;
    QLineEdit* QrExprMask = nullptr;
    TKelButton* QrExprWordWrap = nullptr;
    TKelButton* QrExprResetAfterPrint = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

private:
    // The expression builder on the edit's text; code 57 after OK, else 0.
    TKelEditChange RunBuilder();
};

void CreateDataTextPanels(TfrmKelEditors& editors);
