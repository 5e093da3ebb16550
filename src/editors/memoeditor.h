#pragma once

// The memo editor: the lines of a memo printable in a plain multi-line edit, under a strip with
// an open, an OK and a cancel button. Closing it any way but OK gives Cancel.

#include "platform/components/form.h"

#include <QStringList>

class QPlainTextEdit;
class TKelButton;
class TLanguage;
class TMPanel;
class TPanelManager;

class TfrmKelMemo : public TForm
{
    Q_OBJECT

public:
    // A text file larger than this is refused: a memo prints on a band.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    explicit TfrmKelMemo(TComponent* owner);

    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    void sbOpenClick();
    void sbOkClick();
    void sbCancelClick();
    void Language1Init();

    QPlainTextEdit* Memo = nullptr;
    TPanelManager* PanelManager1 = nullptr;
    TMPanel* MPanel1 = nullptr;
    TKelButton* sbOpen = nullptr;
    TKelButton* sbOk = nullptr;
    TKelButton* sbCancel = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A carriage return inside a line, as the edit shows it: a return arrow.
    static constexpr QChar ShownCarriageReturn = QChar(0x21B5);

    QStringList m_givenLines;
    QString m_shownText;
};

// Runs the memo editor on `lines`; on OK `lines` takes what the user wrote and the result is
// true, otherwise `lines` stays as it was.
bool ExecuteMemoEditor(QStringList& lines);
