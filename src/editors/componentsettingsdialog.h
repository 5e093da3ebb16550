#pragma once

// The component settings of one report control: its name, the print condition of a band (its
// Hint) and the lock bits of its Tag. Every edit acts on the control at once; spreading the
// settings over the selection after OK is the caller's job.

#include "platform/components/form.h"

#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TKelButton;
class TLanguage;

class TfrmProperties : public TForm
{
    Q_OBJECT

public:
    explicit TfrmProperties(TComponent* owner);

    // The control being edited; filling the dialog from it at once, so a scripted ShowModal
    // that never shows the window still sees its values.
    void SetComponent(TControl* component);
    TControl* Component() const { return FComponent; }

    // What the caller spreads after OK: the bits of the three boxes, and the expression text
    // when the dialog was opened on a band (nothing otherwise: the box then holds no condition).
    qint32 LockBits() const;
    std::optional<QString> Condition() const;

    void FormShow();
    void Edit1Enter();
    void Edit1Change();
    void ExpressionEnter();
    void ExpressionChange();
    void cbCantClick(QCheckBox* box);
    // The expression builder on the condition; OK makes its result the band's condition.
    void btnExpressionClick();
    void Language1Init();

    QLabel* lbName = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* lbHint = nullptr;
    QLineEdit* Expression = nullptr;
    TKelButton* btnExpression = nullptr;
    QCheckBox* cbCantDelete = nullptr;
    QCheckBox* cbCantEdit = nullptr;
    QCheckBox* cbCantMove = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* AddLockBox(const char* name, int bit, int top);
    void ShowNameValid(bool valid);
    // Marks the report of the edited control modified.
    void ComponentChanged();

    TComponentRef<TControl> FComponent;
};
