#pragma once

// The panels of the text printables whose lines are written in an editor of their own: a memo
// (edQrMemo, the memo editor) and a fixed rich text (edQrRichText, the rich-text editor). The
// first selected control's lines pass to the editor in memory; OK gives them to every selected
// control of the class, Cancel writes and marks nothing.

#include "textpanels.h"

class TQrMemoPanel : public TKelTextPanel
{
    Q_OBJECT

public:
    explicit TQrMemoPanel(TfrmKelEditors& editors);

    TKelButton* QrMemoWordWrap = nullptr;
    TKelButton* QrMemoLines = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

class TQrRichTextPanel : public TKelTextPanel
{
    Q_OBJECT

public:
    explicit TQrRichTextPanel(TfrmKelEditors& editors);

    TKelButton* QrRichTextLines = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

private:
    // The rich-text editor on FRichText; true after OK, FRichText then holds the edited text.
    bool EditRichText();

    // The font of the control last filled, for the text that sets none of its own.
    QFont m_font;
    QString m_controlName;
};

void CreateLinesPanels(TfrmKelEditors& editors);
