/*
 * Edits one report control live: typing or clicking writes to the control at once and marks its
 * design form modified, so OK only closes the dialog. SetComponent and the show event both fill
 * the widgets through FormShow. A focus filter re-reads an edit from the control on entry and
 * repeats its write on exit. Fills must not count as edits, so they block the edits' signals, and
 * the boxes listen to clicked. LockBits and Condition afterwards read the widgets, not the
 * control.
 */
#include "editors/componentsettingsdialog.h"

#include "design/designform.h"
#include "design/kelbutton.h"
#include "design/language.h"
#include "editors/expressionbuilder.h"
#include "platform/components/exceptions.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrprintable.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// Bands and printables keep a Hint; the report has none.
QString HintOf(const TControl* control)
{
    if (auto* band = qobject_cast<const TQRCustomBand*>(control))
        return band->Hint();
    if (auto* printable = qobject_cast<const TQRPrintable*>(control))
        return printable->Hint();
    // A null control ends here too, because qobject_cast passes null through.
    return {};
}

// True only when a new hint was stored, which is what ExpressionChange needs to decide whether the
// report is modified. A control that keeps no hint gives false for any text.
bool SetHintOf(TControl* control, const QString& hint)
{
    if (HintOf(control) == hint)
        return false;
    if (auto* band = qobject_cast<TQRCustomBand*>(control)) {
        band->SetHint(hint);
        return true;
    }
    if (auto* printable = qobject_cast<TQRPrintable*>(control)) {
        printable->SetHint(hint);
        return true;
    }
    return false;
}

} // namespace

TfrmProperties::TfrmProperties(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(365, 223);

    lbName = new QLabel(this);
    lbName->setObjectName(QStringLiteral("lbName"));
    lbName->setGeometry(12, 10, 200, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 28, 341, 22);
    lbName->setBuddy(Edit1);

    lbHint = new QLabel(this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    lbHint->setGeometry(12, 58, 200, 16);
    Expression = new QLineEdit(this);
    Expression->setObjectName(QStringLiteral("Expression"));
    Expression->setGeometry(12, 76, 313, 22);
    lbHint->setBuddy(Expression);
    btnExpression = new TKelButton(this, this);
    btnExpression->SetName(QStringLiteral("btnExpression"));
    btnExpression->SetFlat(true);
    btnExpression->setGeometry(329, 75, 24, 24);
    btnExpression->LoadGlyph(QStringLiteral("TQREXPR"));

    // The bits are separate powers of two, so the locks combine freely: delete and move together
    // give 1 | 4 = 5.
    cbCantDelete = AddLockBox("cbCantDelete", 1, 108);
    cbCantEdit = AddLockBox("cbCantEdit", 2, 130);
    cbCantMove = AddLockBox("cbCantMove", 4, 152);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(0, 182, 365, 41);
    btnOk = new QPushButton(Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(278, 8, 75, 25);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });

    // textChanged also fires for setText. Fills therefore need a signal blocker, while
    // btnExpressionClick relies on the signal to store its result.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(btnExpression, &QAbstractButton::clicked, this, [this] { btnExpressionClick(); });
    connect(Expression, &QLineEdit::textChanged, this, [this] { ExpressionChange(); });
    // Entering refills an edit from the control; leaving repeats the write (and its beep).
    Edit1->installEventFilter(this);
    Expression->installEventFilter(this);
    setTabOrder(Edit1, Expression);
    Edit1->setFocus();

    OnShow = [this](TForm&) { FormShow(); };

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Set after all the widgets exist, since Language1Init uses them without null checks, and
    // before Loaded.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

// The bit travels with the box as its "Tag" property. LockBits, FormShow and cbCantClick read it
// from there, so the pairing of box and bit is stated only in the constructor.
QCheckBox* TfrmProperties::AddLockBox(const char* name, int bit, int top)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", bit);
    box->setGeometry(12, top, 341, 20);
    // clicked, not toggled: filling the boxes from the control writes nothing back.
    connect(box, &QCheckBox::clicked, this, [this, box] { cbCantClick(box); });
    return box;
}

// A null component is allowed: the edits become empty, the boxes unchecked and the condition row
// disabled.
void TfrmProperties::SetComponent(TControl* component)
{
    FComponent = component;
    FormShow();
}

qint32 TfrmProperties::LockBits() const
{
    qint32 bits = 0;
    for (const QCheckBox* box : {cbCantDelete, cbCantEdit, cbCantMove})
        if (box->isChecked())
            bits |= box->property("Tag").toInt();
    return bits;
}

// An empty string is a real answer, a band without a condition; nullopt means that the control is
// no band.
std::optional<QString> TfrmProperties::Condition() const
{
    if (!qobject_cast<TQRCustomBand*>(FComponent.get()))
        return std::nullopt;
    return Expression->text();
}

void TfrmProperties::FormShow()
{
    // Centring and focus matter only for a window on screen; a fill of the hidden dialog skips
    // them.
    if (isVisible()) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        Edit1->setFocus();
    }
    Edit1Enter();
    ExpressionEnter();
    const qint32 tag = FComponent ? FComponent->Tag() : 0;
    // Tag 5 checks delete and move and leaves edit unchecked. Tag bits outside the three boxes are
    // not shown.
    for (QCheckBox* box : {cbCantDelete, cbCantEdit, cbCantMove}) {
        const QSignalBlocker blocker(box);
        box->setChecked((tag & box->property("Tag").toInt()) != 0);
    }
    // A printable's hint is displayed but cannot be edited here, because only a band's hint serves
    // as a print condition.
    const bool band = qobject_cast<TQRCustomBand*>(FComponent.get()) != nullptr;
    lbHint->setEnabled(band);
    Expression->setEnabled(band);
    btnExpression->setEnabled(band);
}

void TfrmProperties::btnExpressionClick()
{
    // The builder works on the active design form, not on the owner of FComponent; without one the
    // button does nothing.
    TCustomKelDesignForm* form = MainForm ? MainForm->ActiveDesignForm.data() : nullptr;
    if (!form)
        return;
    form->OpenData();
    QString expression = Expression->text();
    if (!EditExpression(QStringLiteral("Create an expression"), expression, form))
        return;
    // The edit's change makes it the band's condition.
    Expression->setText(expression);
}

// Puts the control's real name back, so a refused text and its red colouring vanish when the edit
// is entered again.
void TfrmProperties::Edit1Enter()
{
    {
        const QSignalBlocker blocker(Edit1);
        Edit1->setText(FComponent ? FComponent->Name() : QString());
    }
    ShowNameValid(true);
}

void TfrmProperties::Edit1Change()
{
    if (!FComponent)
        return;
    const QString name = Edit1->text();
    // An empty text is not written, so the control keeps its name while the user retypes it. An
    // unchanged name stops here, so merely leaving the edit does not mark the report modified.
    if (name.isEmpty() || name == FComponent->Name()) {
        ShowNameValid(true);
        return;
    }
    try {
        // Runs per keystroke: typing Sum over a selected name sets S, Su and Sum in turn. A
        // refused name throws, and the report is then not marked modified.
        FComponent->SetName(name);
    } catch (const Exception&) {
        ShowNameValid(false);
        MessageBeep();
        return;
    }
    ShowNameValid(true);
    FComponent->update();
    ComponentChanged();
}

void TfrmProperties::ExpressionEnter()
{
    const QSignalBlocker blocker(Expression);
    Expression->setText(FComponent ? HintOf(FComponent) : QString());
}

void TfrmProperties::ExpressionChange()
{
    if (FComponent && SetHintOf(FComponent, Expression->text()))
        ComponentChanged();
}

void TfrmProperties::cbCantClick(QCheckBox* box)
{
    if (!FComponent)
        return;
    const qint32 bit = box->property("Tag").toInt();
    // Changes only this box's bit: with Tag 9, checking bit 4 gives 13, and unchecking bit 1 then
    // gives 12.
    const qint32 tag = box->isChecked() ? FComponent->Tag() | bit : FComponent->Tag() & ~bit;
    if (tag == FComponent->Tag())
        return;
    FComponent->SetTag(tag);
    ComponentChanged();
}

void TfrmProperties::Language1Init()
{
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(cbCantDelete, 32425);
    SetCaptionAndHint(cbCantMove, 32427);
    SetCaptionAndHint(cbCantEdit, 32429);
    SetHintText(btnExpression, 32436);
    SetCaptionText(lbName, 32431);
    SetCaptionText(lbHint, 32432);
    SetCaptionText(this, 32433);
}

bool TfrmProperties::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes: the event goes on to the base class, so the edits still handle
    // their focus.
    const bool entered = event->type() == QEvent::FocusIn;
    const bool left = event->type() == QEvent::FocusOut;
    if (watched == Edit1 && entered)
        Edit1Enter();
    else if (watched == Edit1 && left)
        Edit1Change();
    else if (watched == Expression && entered)
        ExpressionEnter();
    else if (watched == Expression && left)
        ExpressionChange();
    return TForm::eventFilter(watched, event);
}

void TfrmProperties::ShowNameValid(bool valid)
{
    // Starting from the parent's palette removes the red without having to remember the edit's
    // earlier colours.
    QPalette palette = Edit1->parentWidget()->palette();
    if (!valid) {
        palette.setColor(QPalette::Base, Qt::red);
        palette.setColor(QPalette::Text, Qt::white);
    }
    Edit1->setPalette(palette);
}

// FComponent must not be null here; the callers check it first. An owner that is no design form is
// left alone.
void TfrmProperties::ComponentChanged()
{
    if (auto* form = dynamic_cast<TCustomKelDesignForm*>(FComponent->Owner()))
        form->SetModified();
}
