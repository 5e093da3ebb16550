/*
 * Turns user input on a panel into a property change on the selected report controls, and shows
 * the selection's values in the panel. The builders create a control, place it at a moving cursor
 * and connect its signal to Click. Click stores a change code and a callback to Set in the shared
 * container, then calls ApplyToSelection; Set hands the code to the subclass's Write for controls
 * of the edited class. Fill goes the other way, reading the first matching selected control while
 * EditorApplying is true. Handlers run inside RunEditorHandler, so exceptions end in a message
 * box.
 */
#include "editorpanel.h"

#include "design/dropdown.h"
#include "design/kelbutton.h"
#include "design/windowcontracts.h"
#include "editorcontainer.h"
#include "platform/dialogs/dialogs.h"
#include "valuelists.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

constexpr int ButtonSize = 25;
constexpr int ListHeight = 21;
constexpr int AlignmentGroup = 6;
// The first row's buttons span y = 4 to 29, so a second row at 31 leaves a gap of 2 pixels.
constexpr int SecondRowTop = 31;
constexpr const char* GlyphProperty = "kelGlyph";

} // namespace

void WriteFontStyle(TFont* font, TFontStyle style, bool on)
{
    TFontStyles styles = font->Style();
    styles.setFlag(style, on);
    font->SetStyle(styles);
}

void WriteFontSize(TFont* font, const QString& text)
{
    // No font has a size of 0 or below: such a text keeps the size there is.
    const int size = LeadingInteger(text);
    if (size <= 0) {
        MessageBeep();
        return;
    }
    try {
        font->SetSize(size);
    } catch (...) {
        MessageBeep();
    }
}

// The catch order matters: a std::exception shows its own text, and anything else thrown gets the
// fixed sentence.
void RunEditorHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowMessage(QStringLiteral("The change could not be made."));
    }
}

TKelEditorPanel::TKelEditorPanel(TfrmKelEditors& editors, const QString& name,
                                 const QMetaObject& editedClass, int titleId, int width, int height)
    : TKelPanel(&editors, &editors), m_editors(&editors), m_editedClass(editedClass),
      m_titleId(titleId)
{
    SetName(name);
    resize(width, height);
    OnInit = [this](TKelPanel*) { Fill(); };
}

QString TKelEditorPanel::Prefix() const
{
    // Drops the two leading characters, so "edQrLabel" gives "QrLabel".
    return Name().mid(2);
}

bool TKelEditorPanel::Edits(const TControl* control) const
{
    return control && control->metaObject()->inherits(&m_editedClass);
}

QString TKelEditorPanel::GlyphNameOf(const TKelButton* button)
{
    return button ? button->property(GlyphProperty).toString() : QString();
}

void TKelEditorPanel::Fill()
{
    if (!MainForm)
        return;
    // Filling an edit or spin box fires its change signal, which reaches Click; with the flag set,
    // ApplyToSelection returns at once and the fill writes nothing to the selection.
    const TEditorApplyingScope applying;
    MainForm->SelectionReset();
    for (TControl* control = MainForm->SelectionNext(); control;
         control = MainForm->SelectionNext())
        if (Edits(control)) {
            FillFrom(control);
            return;
        }
}

void TKelEditorPanel::Click(QObject* sender)
{
    TfrmKelEditors& editors = Editors();
    // The null test on sender is needed because a panel without this button holds a null pointer,
    // which a null sender would otherwise match.
    if (sender && sender == m_textColor) {
        editors.FColor = editors.FFontColor;
        editors.SelectColor();
        // SelectColor reports ecColor (26) on OK, which would write the background; the text
        // button turns it into ecFontColor (24). After a cancel the code is ecNone and stays so.
        if (editors.FChange == ecColor)
            editors.FChange = ecFontColor;
    } else if (sender && sender == m_backColor) {
        editors.FColor = editors.FBackColor;
        editors.SelectColor();
    } else if (sender && sender == m_frame) {
        editors.EditFrame(m_frame);
    } else {
        const std::optional<TKelEditChange> change = ChangeOf(sender);
        // Leaves before FChange and FSetProc are touched, so the previous pending change stays as
        // it was.
        if (!change)
            return;
        editors.FChange = *change;
    }
    // The callback stays in the container after this click, so it holds a guarded pointer and does
    // nothing once the panel is destroyed.
    QPointer<TKelEditorPanel> self(this);
    editors.FSetProc = [self](TControl* control) {
        if (self)
            self->Set(control);
    };
    editors.ApplyToSelection();
}

void TKelEditorPanel::Set(TControl* control)
{
    // The code is copied first because Fill can fire change signals whose Click stores another
    // code in FChange.
    const TKelEditChange change = Editors().FChange;
    if (change == ecRefill)
        Fill();
    // A selection can mix classes; controls this panel does not edit are passed over.
    if (!Edits(control))
        return;
    Write(control, change);
}

// --- builders ---

void TKelEditorPanel::Place(QWidget* widget, int width, int height)
{
    // Lists and edits sit centred on the buttons' row.
    const int top = m_cursorY + (ButtonSize - height) / 2;
    // In the first row a list of height 21 gets top 4 + (25 - 21) / 2 = 6, while a button of
    // height 25 stays at 4.
    widget->setGeometry(m_cursorX, top, width, height);
    m_cursorX += width;
    // Our buttons and lists come out wider than the sizes the panels were drawn for: the panel
    // grows so that its last control is not cut off.
    const QSize needed(m_cursorX + 2, top + height + 2);
    // expandedTo takes the larger value of each dimension, so the panel never shrinks here.
    if (needed.width() > this->width() || needed.height() > this->height())
        resize(needed.expandedTo(size()));
}

void TKelEditorPanel::NewRow()
{
    m_cursorX = 2;
    m_cursorY = SecondRowTop;
}

void TKelEditorPanel::Bind(TKelButton* button)
{
    button->SetFlat(true);
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { RunEditorHandler([this, button] { Click(button); }); });
}

TKelButton* TKelEditorPanel::AddButton(const QString& suffix, const QString& glyph)
{
    auto* button = new TKelButton(&Editors(), this);
    button->SetName(ControlName(suffix));
    button->setProperty(GlyphProperty, glyph);
    Place(button, ButtonSize, ButtonSize);
    Bind(button);
    return button;
}

TKelButton* TKelEditorPanel::AddToggle(const QString& suffix, const QString& glyph)
{
    TKelButton* button = AddButton(suffix, glyph);
    // Numbers start at 10 and rise by one per toggle, which keeps them clear of the alignment
    // group 6 and makes each toggle independent of the others.
    button->SetGroupIndex(m_nextGroup++);
    button->SetAllowAllUp(true);
    return button;
}

TKelButton* TKelEditorPanel::AddAlignButton(const QString& suffix, const QString& glyph)
{
    TKelButton* button = AddButton(suffix, glyph);
    button->SetGroupIndex(AlignmentGroup);
    return button;
}

TKelButton* TKelEditorPanel::AddActionButton(const QString& suffix, const QString& glyph)
{
    return AddButton(suffix, glyph);
}

TDropDown* TKelEditorPanel::AddDropDown(const QString& suffix, int width)
{
    auto* list = new TDropDown(&Editors(), this);
    list->SetName(ControlName(suffix));
    Place(list, width, ListHeight);
    list->SetBounds(list->x(), list->y(), width, ListHeight);
    list->OnChange = [this](TComponent* sender) {
        RunEditorHandler([this, sender] { Click(sender ? sender->object() : nullptr); });
    };
    return list;
}

QLineEdit* TKelEditorPanel::AddEdit(const QString& suffix, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(suffix));
    Place(edit, width, ListHeight);
    // textChanged also fires when code sets the text, so a fill reaches Click too and relies on
    // EditorApplying.
    connect(edit, &QLineEdit::textChanged, this,
            [this, edit] { RunEditorHandler([this, edit] { Click(edit); }); });
    return edit;
}

QSpinBox* TKelEditorPanel::AddSpinEdit(const QString& suffix, int width, int minimum, int maximum)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(ControlName(suffix));
    // The range is set before the signal is connected: a minimum above 0 moves the initial value,
    // and that change must not reach Click while the panel is still being built.
    spin->setRange(minimum, maximum);
    Place(spin, width, ListHeight);
    connect(spin, &QSpinBox::valueChanged, this,
            [this, spin] { RunEditorHandler([this, spin] { Click(spin); }); });
    return spin;
}

QLabel* TKelEditorPanel::AddLabel(const QString& suffix, int width)
{
    auto* label = new QLabel(this);
    label->setObjectName(ControlName(suffix));
    Place(label, width, ButtonSize);
    return label;
}

QCheckBox* TKelEditorPanel::AddCheckBox(const QString& suffix, int width)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(ControlName(suffix));
    Place(box, width, ListHeight);
    // clicked, unlike toggled, is not emitted when code changes the check state, so only the
    // user's action arrives here.
    connect(box, &QCheckBox::clicked, this,
            [this, box] { RunEditorHandler([this, box] { Click(box); }); });
    return box;
}

void TKelEditorPanel::SetFontLists(TDropDown* name, TDropDown* size)
{
    m_fontName = name;
    m_fontSize = size;
}

void TKelEditorPanel::ShowText(QLineEdit* edit, const QString& text)
{
    if (edit && edit->text() != text)
        edit->setText(text);
}

void TKelEditorPanel::SetDown(TKelButton* button, bool down)
{
    if (button)
        button->SetDown(down);
}

bool TKelEditorPanel::IsDown(const TKelButton* button)
{
    // A missing button reads as up, matching SetDown, which ignores one.
    return button && button->Down();
}
