#pragma once

// The parameter prompt asked before every print and preview: one labelled edit per query
// parameter that holds a value of its own. A value is stored when its edit is left; a text that
// does not convert beeps and keeps the focus in its edit.

#include "design/paramlist.h"
#include "platform/components/form.h"

#include <QList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TLanguage;

class TfrmParamSet : public TForm
{
    Q_OBJECT

public:
    explicit TfrmParamSet(TComponent* owner);

    // One row per entry of `list` (none for null); the form grows with the rows up to 19 of
    // them and scrolls them from there.
    void SetParams(const TParamList* list);

    // The row edits, in list order.
    QList<QLineEdit*> Edits() const;
    QList<QLabel*> Labels() const;

    void FormCreate();
    void EditEnter(QLineEdit* edit);
    // False when the edit's text was refused (it keeps the focus).
    bool EditExit(QLineEdit* edit);
    void btnOkClick(QPushButton* button);
    void btnHelpClick();
    void Language1Init();

    QScrollArea* sbInput = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TParam* ParamOf(const QLineEdit* edit) const;

    QList<TParamEntry> FParamList;
    QWidget* m_rows = nullptr; // the scrolled widget holding the rows
};

// Asks for the values of the list's parameters; true on OK. Any other end gives every
// parameter of the list back the value it had before the prompt.
bool ExecuteParamPrompt(const TParamList& list);

// Installs ExecuteParamPrompt as the prompt of every print and preview run.
void InitParamPrompt();
