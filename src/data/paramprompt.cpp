/*
 * Builds a modal form with one label and edit per parameter entry and stores typed values in the
 * parameters themselves while the form is still open. An event filter on the edits drives this:
 * gaining the focus reloads the text, losing it stores what was typed. Since parameters can change
 * before the user decides, ExecuteParamPrompt copies them first and assigns the copies back unless
 * the form ends with OK. Each edit carries its list index in the "Tag" property, which links it to
 * FParamList, so SetParams has to fill both together.
 */
#include "data/paramprompt.h"

#include "data/buttonpanel.h"
#include "data/dialogkeys.h"
#include "data/paramtext.h"
#include "design/datahelpers.h"
#include "design/formbase.h"
#include "design/language.h"
#include "platform/components/application.h"
#include "platform/components/control.h"
#include "platform/dialogs/modalresult.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <memory>
#include <vector>

namespace {

constexpr int kFormWidth = 333;
constexpr int kRowPitch = 20;
constexpr int kEditLeft = 170;
constexpr int kEditWidth = 150;

} // namespace

TfrmParamSet::TfrmParamSet(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmParamSet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetHelpContext(1155);
    SetPosition(poScreenCenter);

    sbInput = new QScrollArea(this);
    sbInput->setObjectName(QStringLiteral("sbInput"));
    sbInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("sbInputRows"));
    sbInput->setWidget(m_rows);

    Panel1 = CreateButtonPanel(this);
    btnOk = CreatePanelButton(Panel1, "btnOk");
    btnOk->setDefault(true);
    btnCancel = CreatePanelButton(Panel1, "btnCancel");
    btnHelp = CreatePanelButton(Panel1, "btnHelp");
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(btnOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnOkClick(btnCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
    resize(kFormWidth, 276);
}

void TfrmParamSet::FormCreate()
{
    FParamList.clear();
}

void TfrmParamSet::Language1Init()
{
    SetCaption(LoadText(32454));
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnCancel, 32231);
    SetCaptionAndHint(btnHelp, 32233);
}

void TfrmParamSet::SetParams(const TParamList* list)
{
    FParamList.clear();
    int y = 4;
    if (list) {
        // A copy of the child list is needed, because each delete removes the child from the list
        // of m_rows itself.
        const QObjectList old = m_rows->children();
        for (auto it = old.crbegin(); it != old.crend(); ++it)
            delete *it;
        // Up to nine rows are numbered 1 to 9. A tenth would need two characters and an
        // accelerator is a single one, so ten rows run from A to J instead.
        char16_t accelerator = list->Count() >= 10 ? u'A' : u'1';
        QLineEdit* first = nullptr;
        for (int i = 0; i < list->Count(); ++i) {
            const TParamEntry& entry = list->at(i);
            FParamList.append(entry);
            auto* label = new QLabel(m_rows);
            label->setObjectName(QStringLiteral("lbParam%1").arg(i + 1));
            auto* edit = new QLineEdit(m_rows);
            edit->setObjectName(QStringLiteral("edParam%1").arg(i + 1));
            // ParamOf reads this index back to find the entry of the edit.
            edit->setProperty("Tag", i);
            label->setBuddy(edit);
            // Plain text keeps markup characters in a parameter's text from being taken for rich
            // text.
            label->setTextFormat(Qt::PlainText);
            label->setText(QStringLiteral("&") + QChar(accelerator) + u' ' + entry.Text);
            label->setToolTip(entry.Text);
            ++accelerator;
            label->setGeometry(4, y + 4, kEditLeft - 8, 16);
            edit->setGeometry(kEditLeft, y, kEditWidth, kRowPitch);
            edit->setText(entry.Param ? ParamDisplayText(*entry.Param) : QString());
            edit->installEventFilter(this);
            // Children added to a parent that is already visible stay hidden until shown
            // explicitly.
            label->show();
            edit->show();
            if (!first)
                first = edit;
            y += kRowPitch;
        }
        if (first)
            first->setFocus();
    }
    m_rows->resize(kEditLeft + kEditWidth + 4, y);
    // Three rows end at y = 4 + 3 * 20 = 64 and give a height of 129. Nineteen end at 384 and give
    // 449; twenty end at 404, pass the limit and get the fixed 465.
    const int height = y > 400 ? 465 : y + 65;
    // The rows keep their full width beside a scroll bar.
    const bool scrolls = y > height - ButtonPanelHeight;
    const int scrollBar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    resize(kFormWidth + scrollBar, height);
}

QList<QLineEdit*> TfrmParamSet::Edits() const
{
    // Children are found in the order they were created, which is the list order, so the position
    // in the result equals the Tag.
    return m_rows->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<QLabel*> TfrmParamSet::Labels() const
{
    return m_rows->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

TParam* TfrmParamSet::ParamOf(const QLineEdit* edit) const
{
    // A null edit becomes index -1 and so gives no parameter; an entry may also hold a null one,
    // so the result has to be tested.
    const int index = edit ? edit->property("Tag").toInt() : -1;
    if (index < 0 || index >= FParamList.size())
        return nullptr;
    return FParamList.at(index).Param;
}

void TfrmParamSet::EditEnter(QLineEdit* edit)
{
    TParam* param = ParamOf(edit);
    if (!param)
        return;
    if (param->IsNull()) {
        edit->clear();
        return;
    }
    // Depends on the order of the field type values: the reload covers the types from ftString to
    // ftDateTime. setText also resets the modified flag, so just visiting an edit stores nothing.
    if (param->DataType() >= ftString && param->DataType() <= ftDateTime)
        edit->setText(ParamDisplayText(*param));
}

bool TfrmParamSet::EditExit(QLineEdit* edit)
{
    // Only what the user typed is stored; an edit passed through keeps its parameter as it is.
    if (!edit->isModified())
        return true;
    // SetParamFromText itself beeps and takes the focus back on a refusal. It accepts a null
    // parameter, so an edit without one never blocks OK.
    if (!SetParamFromText(edit, ParamOf(edit)))
        return false;
    edit->setModified(false);
    return true;
}

void TfrmParamSet::btnOkClick(QPushButton* button)
{
    if (button == btnOk) {
        // The edit in use is stored before the dialog closes; a text that is refused keeps the
        // dialog open with the focus in that edit, so a print never runs on a value the user
        // did not see taken.
        for (QLineEdit* edit : Edits())
            if (!EditExit(edit))
                return;
        // Reached once no edit refused its text. After a refusal the edits before it are already
        // stored, and a later Cancel still undoes them through ExecuteParamPrompt.
        SetModalResult(mrOk);
        return;
    }
    SetModalResult(mrCancel);
}

void TfrmParamSet::btnHelpClick()
{
    if (Application)
        Application->HelpContext(HelpContext());
}

bool TfrmParamSet::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit->parent() == m_rows) {
        if (event->type() == QEvent::FocusIn) {
            EditEnter(edit);
        } else if (event->type() == QEvent::FocusOut) {
            // OK stores the edit itself; Cancel gives everything back; another window taking
            // the focus leaves the edit in use.
            const QWidget* next = QApplication::focusWidget();
            // The application's focus widget is already the new one when FocusOut arrives. Storing
            // on the way to Cancel could refuse the text and pull the focus back into the edit.
            const bool toButton = next == btnOk || next == btnCancel;
            if (!toButton && !IsWindowSwitch(event))
                EditExit(edit);
        }
    }
    return TForm::eventFilter(watched, event);
}

void TfrmParamSet::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    sbInput->setGeometry(0, 0, width(), PlaceButtonPanel(this, Panel1));
}

bool ExecuteParamPrompt(const TParamList& list)
{
    // Cancel gives back what the edits stored meanwhile.
    std::vector<std::pair<QPointer<TParam>, std::unique_ptr<TParam>>> saved;
    for (const TParamEntry& entry : list.Items()) {
        if (!entry.Param)
            continue;
        // The copy is a separate object, as the edits write into the original while the form runs.
        // A parameter listed twice is saved twice with the same value, so restoring it twice does
        // no harm.
        auto copy = std::make_unique<TParam>();
        copy->Assign(*entry.Param);
        saved.emplace_back(entry.Param, std::move(copy));
    }
    TfrmParamSet form(ApplicationOwner());
    form.SetParams(&list);
    const bool accepted = form.ShowModal() == mrOk;
    // Closing the window without a button counts as Cancel too. The QPointer skips a parameter
    // destroyed while the form was open.
    if (!accepted)
        for (const auto& [param, copy] : saved)
            if (param)
                param->Assign(*copy);
    return accepted;
}

void InitParamPrompt()
{
    ParamPrompt = ExecuteParamPrompt;
}

void TfrmParamSet::keyPressEvent(QKeyEvent* event)
{
    if (!HandleDialogKey(event, btnOk, btnCancel))
        TForm::keyPressEvent(event);
}
