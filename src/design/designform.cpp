/*
 * Keeps a report design window together: it creates and places the report, marks the components as
 * designing, tracks the selection and the modified state, and takes everything down in order. The
 * base constructor builds the report before any scroll area exists; TfrmKelDesign then adds that
 * area, moves the report onto its sheet and calls FinishConstruction to register the window and
 * create its data form. FixupReport finds the report again among the owned components on each
 * activation. BeginUpdate and EndUpdate share one counter, so brackets can nest and the outermost
 * one repaints. Closing asks about unsaved changes before the window goes.
 */
#include "design/designform.h"

#include "design/classregistry.h"
#include "design/designer.h"
#include "design/feedbackoverlay.h"
#include "design/grabhandles.h"
#include "design/kelbasic.h"
#include "design/qrname.h"
#include "design/selection.h"
#include "design/yncdialog.h"

#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrprintable.h"
#include "platform/report/quickrep.h"
#include "platform/resources/stringtable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

// Supplies the data window for a new design window. While it is empty,
// TfrmKelDesign::CreateDataForm falls back to the base version, which just beeps.
std::function<TCustomKelDBForm*(TCustomKelDesignForm* owner)> CreateReportDataForm;

namespace {

// A new report owned by `owner`, named "QuickRep".
TQuickRep* NewReport(TComponent* owner)
{
    auto* report = new TQuickRep(owner);
    report->SetName(QStringLiteral("QuickRep"));
    return report;
}

// The band-name label among the components a band owns.
TQRName* FindBandNameLabel(const TControl* band)
{
    for (TComponent* c : band->ComponentList())
        if (auto* label = qobject_cast<TQRName*>(c->object()))
            return label;
    return nullptr;
}

QRect ScreenRect(const QWidget* widget)
{
    // Falls back from the widget's own screen to the primary one and then to a fixed size, so
    // callers can compute with the result without a check.
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// The band is both owner and parent of the label: FindBandNameLabel finds it through the
// ownership, and FindOwnerControl leads a click on it back to the band. On a band not yet
// designing, the label is left for a later SetDesignMode on the band.
void CreateBandNameLabel(TControl* band)
{
    if (!band)
        return;
    auto* label = new TQRName(band);
    label->SetParent(band);
    if (band->Designing())
        SetDesignMode(label);
}

// --- construction ---

TCustomKelDesignForm::TCustomKelDesignForm(TComponent* owner) : TForm(owner)
{
    Selection = std::make_unique<TKelSelList>();
    Report = NewReport(this);
    Report->SetBounds(0, 0, Report->Width(), Report->Height());
    const QRect screen = ScreenRect(this);
    // With a report 800 wide, a screen of 1920 gives a window of 800; a screen of 810 is not above
    // 820, so the window takes the full 810.
    if (screen.width() > Report->Width() + 20)
        resize(Report->Width(), height());
    else
        resize(screen.width(), height());
    move(0, 4);
    // A provisional height that stays when there is no main form; otherwise PositionWindow
    // replaces it.
    resize(width(), screen.height());
    PositionWindow();
    if (Report) {
        // During this constructor the call cannot reach TfrmKelDesign's version, whose scroll area
        // does not exist yet. PlaceReport moves the report to the sheet afterwards.
        Report->setParent(ReportParentWidget());
        Report->show();
    }
    // Comes after the report is created, because SetDesigner at once marks and attaches the
    // components that exist. The hook remains the main form's property.
    if (MainForm)
        SetDesigner(MainForm->DesignerHook.get());
}

// Called at the end of the derived constructor, not from the base one, so that CreateDataForm
// reaches the derived override.
void TCustomKelDesignForm::FinishConstruction()
{
    if (MainForm)
        MainForm->AddDesignForm(this);
    CreateDataForm();
    FieldList.clear();
    FieldListValid = false;
}

TCustomKelDesignForm::~TCustomKelDesignForm()
{
    // Set before anything is torn down, so code reached from the steps below can tell that the
    // window is going.
    Closing = true;
    ParamList.clear();
    const QString fileName = FileName;
    FieldList.clear();
    delete DataForm.data();
    if (MainForm) {
        MainForm->RemoveDesignForm(this);
        MainForm->DisableAllCommands();
        MainForm->ClearEditor();
    }
    BeginUpdate();
    Selection->Clear();
    EndUpdate();
    ReleaseOverlay();
    if (MainForm)
        MainForm->UpdateRecentFiles(rkReport, fileName, fileName);
    // Owned components go now, while this is still a design window for their notifications.
    DestroyComponents();
    // Released after the components, since their notifications may still reach this window and its
    // selection.
    Selection.reset();
}

TKelDesigner* TCustomKelDesignForm::Designer() const
{
    return m_designer;
}

void TCustomKelDesignForm::SetDesigner(TKelDesigner* designer)
{
    // Stored before marking, because MarkDesigning attaches nothing while m_designer is null.
    m_designer = designer;
    MarkDesigning();
}

// --- activation, captions, placement ---

void TCustomKelDesignForm::Activate()
{
    TForm::Activate();
    // Runs before MarkDesigning, so a report or band label created here is marked and attached in
    // the same activation.
    FixupReport();
    HideMainForm();
    MarkDesigning();
    if (MainForm) {
        MainForm->EnableReportCommands();
        MainForm->SetActiveDesignForm(this);
        MainForm->UpdateEditor();
    }
}

QString TCustomKelDesignForm::ReportTitle() const
{
    return Report ? Report->ReportTitle() : QString();
}

void TCustomKelDesignForm::SetModified()
{
    Modified = true;
    UpdateCaption();
}

void TCustomKelDesignForm::UpdateCaption()
{
    // The report title wins over the file name, and the file name over the untitled text. The mark
    // after the space is picked by the modified state.
    QString text = ReportTitle();
    if (text.isEmpty())
        text = FileName;
    if (text.isEmpty())
        text = UntitledText;
    setWindowTitle(text + QLatin1Char(' ') + ModifiedMark[Modified ? 1 : 0]);
    if (MainForm)
        MainForm->UpdateCaption();
}

void TCustomKelDesignForm::PositionWindow()
{
    if (!MainForm)
        return;
    const int top = AutoHide ? 4 : MainForm->frameGeometry().height();
    const QRect screen = ScreenRect(this);
    move(x(), top);
    // The height down to the screen's bottom is the outer one, title bar and borders inside it.
    // A window not framed yet gets the frame the main window has.
    int frame = frameGeometry().height() - height();
    if (frame == 0 && !isVisible())
        frame = MainForm->frameGeometry().height() - MainForm->height();
    // With a main window 120 high, a screen of 1080 and a frame of 30, the inner height is 1080 -
    // 120 - 30 = 930; with auto-hide, top is 4 and it is 1046. The lower bound of 1 guards against
    // a negative height on a small screen. A report 700 high then cuts the window to 700.
    resize(width(), std::max(1, screen.height() - top - frame));
    if (Report && height() > Report->Height())
        resize(width(), Report->Height());
}

void TCustomKelDesignForm::AfterLoad()
{
    MarkDesigning();
}

void TCustomKelDesignForm::BeforeSave()
{
    CloseData();
}

void TCustomKelDesignForm::CreateDataForm()
{
    MessageBeep();
}

void TCustomKelDesignForm::ShowDataForm()
{
    if (!DataForm)
        return;
    // Open data sets are closed before the data window is shown, and they are not opened again
    // here.
    CloseData();
    DataForm->Show();
    // Showing the data window changes nothing by itself; its edits mark the report.
    FieldListValid = false;
}

void TCustomKelDesignForm::CloseWindow()
{
    Close();
}

// Rebuilds Report from the owned components, as they may have been replaced since the pointer was
// set. If several reports are listed, the last one is kept.
void TCustomKelDesignForm::FixupReport()
{
    Report.clear();
    const auto components = ComponentList();
    for (TComponent* c : components) {
        auto* control = dynamic_cast<TControl*>(c);
        if (!control)
            continue;
        if (control->inherits("TQRCustomBand")) {
            TQRName* label = FindBandNameLabel(control);
            // Brings each band in line with ShowBandNames: a label too many is deleted, a missing
            // one is created, and a band that already agrees is left alone.
            if (label && !ShowBandNames)
                delete label;
            else if (!label && ShowBandNames)
                CreateBandNameLabel(control);
        } else if (auto* report = qobject_cast<TQuickRep*>(control)) {
            Report = report;
            if (report->Name().isEmpty())
                report->SetName(QStringLiteral("QuickRep"));
        }
    }
    if (!Report) {
        Report = NewReport(this);
        Report->setParent(ReportParentWidget());
        Report->show();
        if (m_designer)
            SetDesignMode(Report);
        // In TfrmKelDesign this also places the new report on the sheet and hooks up its resizing.
        AfterLoad();
    }
    if (Report)
        Report->SetBounds(0, 0, Report->Width(), Report->Height());
}

// --- updates, design state ---

// Qt paints only from the event loop, so whatever changes inside the outermost bracket shows at
// once when it closes. Disabling the report's updates for the bracket would add nothing but a
// cost: enabling them again updates each of its children one by one, thousands of widgets with a
// few hundred controls selected.
void TCustomKelDesignForm::BeginUpdate()
{
    ++UpdateCount;
}

void TCustomKelDesignForm::EndUpdate()
{
    --UpdateCount;
    // With two nested brackets the first call leaves the count at 1 and repaints nothing; the
    // second reaches 0 and schedules the repaint. An unmatched call is reset from -1 to 0, so the
    // next bracket counts correctly.
    if (UpdateCount < 1) {
        UpdateCount = 0;
        update();
    }
}

// Can be repeated at will, since Attach registers a widget once. Directly owned controls are
// marked and attached; controls deeper down are attached if they are already designing.
void TCustomKelDesignForm::MarkDesigning()
{
    for (TComponent* c : ComponentList()) {
        if (auto* control = dynamic_cast<TControl*>(c)) {
            control->SetDesigning(true);
            if (!m_designer)
                continue;
            m_designer->Attach(control);
            // Band-name labels and other controls owned by a control go to the designer too.
            for (TControl* child : control->findChildren<TControl*>())
                if (child->Designing())
                    m_designer->Attach(child);
        } else {
            c->SetDesigning(true);
        }
    }
    // Attaches the sheet, the viewport and the scroll area, stopping below the form. Without this,
    // a press beside the report would not reach EmptyAreaPressed and the selection would stay.
    if (m_designer && ReportParentWidget() != this)
        for (QWidget* w = ReportParentWidget(); w && w != this; w = w->parentWidget())
            m_designer->Attach(w);
}

void TCustomKelDesignForm::InvalidateFieldList()
{
    FieldListValid = false;
    SetModified();
}

// The window owns its data form: the previous one is deleted when another, or null, takes its
// place. Setting the same form again just refreshes its tree.
void TCustomKelDesignForm::SetDataForm(TCustomKelDBForm* form)
{
    if (DataForm && DataForm != form)
        delete DataForm.data();
    DataForm = form;
    if (form)
        form->RefreshTree();
}

void TCustomKelDesignForm::SetDataModule(TComponent* module)
{
    // Setting the module already in use must not mark the report modified.
    if (module == DataModule.get())
        return;
    DataModule = module;
    SetModified();
}

void TCustomKelDesignForm::UpdateEditCommands()
{
    if (MainForm)
        MainForm->UpdateEditCommands();
}

void TCustomKelDesignForm::CloseData()
{
    for (TComponent* c : ComponentList()) {
        auto* dataSet = dynamic_cast<TDataSet*>(c);
        if (!dataSet || !dataSet->Active())
            continue;
        // An exception from one data set is caught inside the loop, so it stops neither the
        // remaining ones nor the save or data window that called this.
        try {
            dataSet->Close();
        } catch (...) {
            MessageBeep(); // the next one is closed all the same
        }
    }
}

// --- selection walk ---

void TCustomKelDesignForm::SelectionReset()
{
    // SelectionNext steps before it reads, so -1 makes the walk begin at entry 0. The window has a
    // single cursor, so one walk must end before another starts.
    SelectionIndex = -1;
}

TControl* TCustomKelDesignForm::SelectionNext()
{
    // With entries A, a gone control and B, successive calls return A, B and then null. Calls
    // after the end keep returning null until SelectionReset.
    ++SelectionIndex;
    while (SelectionIndex < Selection->Count()) {
        if (TControl* control = Selection->ControlAt(SelectionIndex))
            return control;
        ++SelectionIndex; // an entry whose control has gone
    }
    return nullptr;
}

void TCustomKelDesignForm::PurgeSelection()
{
    // Entries that vanish at or before the cursor shift the rest down, so they are counted before
    // the purge. With gone, A, gone, B and the cursor on A at 1, one is counted; A moves to 0, the
    // cursor follows, and the next step gives B.
    int before = 0;
    for (int i = 0; i <= SelectionIndex && i < Selection->Count(); ++i)
        if (!Selection->ControlAt(i))
            ++before;
    Selection->Purge();
    if (SelectionIndex >= 0)
        SelectionIndex -= before;
}

// --- painting suspension around file writes ---

void LockFormUpdate(QWidget* control)
{
    // Stops painting for the whole top-level window, not just the control. Qt keeps a flag here,
    // not a count, so a single UnlockFormUpdate ends any number of locks.
    if (control)
        control->window()->setUpdatesEnabled(false);
}

void UnlockFormUpdate(QWidget* control)
{
    if (!control)
        return;
    control->window()->setUpdatesEnabled(true);
    control->repaint();
    // Lets waiting events such as paints through at once, while clicks and keys stay queued and
    // cannot start an edit in the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- TfrmKelDesign ---

TfrmKelDesign::TfrmKelDesign(TComponent* owner) : TCustomKelDesignForm(owner)
{
    setObjectName(QStringLiteral("frmKelDesign"));
    SetHelpContext(1070);
    CreateStatusAndOwner();
    PlaceReport();
    // Marks again although the base constructor did so: the scroll area exists only now, and its
    // widgets have to be attached as well.
    MarkDesigning();
    FinishConstruction();
    UpdateCaption();
}

TfrmKelDesign::~TfrmKelDesign() = default;

void TfrmKelDesign::CreateStatusAndOwner()
{
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    if (!layout) {
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ReportOwner"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area must not stretch the sheet: PlaceReport and eventFilter set its size, and
    // scroll bars appear when it exceeds the viewport.
    scroll->setWidgetResizable(false);
    // The report sits on a plain sheet; the sheet grows with the report.
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("ReportSheet"));
    scroll->setWidget(sheet);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("Status"));
    status->setSizeGripEnabled(false);
    layout->addWidget(scroll, 1);
    layout->addWidget(status);
    ReportOwner = scroll;
    Status = status;
}

QWidget* TfrmKelDesign::ReportParentWidget()
{
    // Until CreateStatusAndOwner has run there is no scroll area, and the form itself serves as
    // the parent.
    return ReportOwner ? ReportOwner->widget() : static_cast<QWidget*>(this);
}

void TfrmKelDesign::AfterLoad()
{
    TCustomKelDesignForm::AfterLoad();
    PlaceReport();
}

void TfrmKelDesign::PlaceReport()
{
    if (!Report || !ReportOwner)
        return;
    QWidget* sheet = ReportOwner->widget();
    if (Report->parentWidget() != sheet)
        Report->setParent(sheet);
    Report->move(0, 0);
    // Qt hides a widget when its parent changes, so the report has to be shown again after the
    // move to the sheet.
    Report->show();
    sheet->resize(Report->size());
    // The sheet follows the report as bands and zoom change its size.
    Report->removeEventFilter(this);
    Report->installEventFilter(this);
}

bool TfrmKelDesign::focusNextPrevChild(bool)
{
    // Returning true tells Qt that Tab was dealt with, so the focus stays where it is.
    MessageBeep();
    return true;
}

bool TfrmKelDesign::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has already given the report its new size when the resize event is sent, so size() can be
    // copied. The event is passed on, and the report still handles it.
    if (Report && watched == Report.data() && event->type() == QEvent::Resize && ReportOwner)
        ReportOwner->widget()->resize(Report->size());
    return TCustomKelDesignForm::eventFilter(watched, event);
}

void TfrmKelDesign::BeforeSave()
{
    TCustomKelDesignForm::BeforeSave();
    // Status and scroll area are not components, so they never reach the file; the report is
    // left where it is.
}

void TfrmKelDesign::AfterSave() {}

void TfrmKelDesign::CreateDataForm()
{
    if (CreateReportDataForm)
        SetDataForm(CreateReportDataForm(this));
    else
        TCustomKelDesignForm::CreateDataForm();
}

void TfrmKelDesign::FreeComponents()
{
    // Cleared first: a report half destroyed must not be reached through Report.
    Report.clear();
    // Emptied before the deletions, so no entry or handle refers to a control that is going.
    Selection->Clear();
    // A copy, because each deletion changes the window's own list. Qt deletes child widgets with
    // their parent; going from last to first, controls listed after the report are gone before the
    // report they sit on.
    const auto components = ComponentList();
    for (qsizetype i = components.size() - 1; i >= 0; --i)
        delete components.at(i);
}

QString TfrmKelDesign::UnitsName(int units)
{
    switch (units) {
    case 0:
        return QStringLiteral("MM");
    case 1:
        return QStringLiteral("Inch");
    case 2:
        return QStringLiteral("Pixels");
    case 3:
        return QStringLiteral("Char");
    case 4:
        return QStringLiteral("Native");
    default:
        return QStringLiteral("??");
    }
}

// Runs for each mouse event on a designing control. A printable shows its position, a band its
// width and height, and the report just its hint and name; sizes get four decimals, so 12.5 reads
// 12.5000.
void TfrmKelDesign::ShowStatus(TControl* control)
{
    if (!Report || !Status || !control)
        return;
    auto number = [](double v) { return QString::number(v, 'f', 4); };
    const QString unit = UnitsName(int(Report->Units()));
    bool registered = false;
    QString hint;
    GetClassHint(control->ClassName(), registered, hint);
    QString text;
    if (auto* printable = qobject_cast<TQRPrintable*>(control)) {
        const TQRSize* size = printable->Size();
        text = number(size->Left()) + QStringLiteral(" / ") + number(size->Top()) +
               QLatin1Char(' ') + unit + QStringLiteral("  ") + hint + QStringLiteral("   ") +
               control->Name() + QStringLiteral("  ") + printable->Hint() + QStringLiteral("  ");
    } else if (auto* band = qobject_cast<TQRCustomBand*>(control)) {
        const TQRSize* size = band->Size();
        text = hint + QStringLiteral("  ") + number(size->Width()) + QStringLiteral(" / ") +
               number(size->Height()) + QLatin1Char(' ') + unit + QStringLiteral("  ") +
               control->Name() + QStringLiteral("   ");
    } else if (qobject_cast<TQuickRep*>(control)) {
        text = hint + QStringLiteral("  ") + control->Name() + QStringLiteral("   ");
    } else {
        // Other controls leave the previous message standing.
        return;
    }
    Status->showMessage(text);
}

bool TfrmKelDesign::FormCloseQuery()
{
    if (!Modified)
        return true;
    switch (TfrmYNC::AskSaveReport()) {
    case mrCancel:
        return false;
    case mrYes:
        // Only a report that was written may close; a cancelled or failed save keeps it.
        return Save();
    // Any other answer lets the window close and drops the changes.
    default:
        return true;
    }
}

bool TfrmKelDesign::CloseQuery()
{
    // The base class is asked first; if it refuses, the user is not asked about saving.
    return TCustomKelDesignForm::CloseQuery() && FormCloseQuery();
}

void TfrmKelDesign::DoClose(TCloseAction& action)
{
    // Closing is to free the window, not merely hide it; the base gets the action by reference and
    // can still change it.
    action = caFree;
    TCustomKelDesignForm::DoClose(action);
}

// Serves keys that arrive at the window itself and not at a designing control, with the same split
// as in IsDesignMsg: Delete edits, other keys go to the main window.
void TfrmKelDesign::FormKeyDown(int key)
{
    if (key == Qt::Key_Delete) {
        DeleteSelection();
    } else if (MainForm) {
        MainForm->UpdateEditor();
        MainForm->activateWindow();
        MainForm->setFocus();
    }
}

void TfrmKelDesign::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_AltGr) {
        // Modifier keys keep their default handling and do not move the focus, so they can be held
        // for a click.
        TCustomKelDesignForm::keyPressEvent(event);
        return;
    }
    FormKeyDown(key);
}
