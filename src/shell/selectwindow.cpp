/*
 * Shows the open design windows and data-module windows in one list and brings the chosen one to
 * the front. The constructor builds the widgets and has FormCreate fill the list, storing a
 * guarded pointer to the window in each item. OK and a double-click both go through btnOkClick,
 * which gets the window back from WindowAt. A window destroyed while the list is open therefore
 * reads as null and is passed over.
 */
#include "shell/selectwindow.h"

#include "data/datawindow.h"
#include "design/designform.h"
#include "design/language.h"
#include "platform/dialogs/modalresult.h"
#include "platform/resources/glyphs.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(QPointer<QWidget>)

namespace {

constexpr int ItemHeight = 20;

// The part of a stored file name after its last separator (either kind, or a drive colon).
QString FilePart(const QString& name)
{
    // lastIndexOf gives -1 for a separator that is missing, so a bare name has cut = -1 and mid(0)
    // returns it whole. For "C:\data\a.db" the three results are -1, 7 and 1; cut is 7 and the
    // rest from 8 is "a.db".
    const qsizetype cut =
        std::max({name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'), name.lastIndexOf(u':')});
    return name.mid(cut + 1);
}

} // namespace

TfrmSelectWindow::TfrmSelectWindow(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmSelectWindow"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(380, 260);
    auto* layout = new QVBoxLayout(this);
    FormsAndModules = new QListWidget(this);
    FormsAndModules->setObjectName(QStringLiteral("FormsAndModules"));
    FormsAndModules->setIconSize(QSize(16, 16));
    FormsAndModules->setUniformItemSizes(true);
    layout->addWidget(FormsAndModules);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [this, buttons](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    btnOk = button("btnOk");
    btnCancel = button("btnCancel");
    btnHelp = button("btnHelp");
    btnOk->setDefault(true);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        btnOkClick();
        // Set even when btnOkClick found no window to show, so OK closes the list in either case.
        SetModalResult(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(FormsAndModules, &QListWidget::itemDoubleClicked, this,
            [this] { FormsAndModulesDblClick(); });
    // Language1Init writes to the list and the three buttons, so this has to follow their
    // creation.
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

void TfrmSelectWindow::FormCreate()
{
    FormsAndModules->clear();
    // Stays -1 when no design window is the active one, which leaves the list without a current
    // row.
    int selected = -1;
    auto add = [this](const QString& text, const char* icon, QWidget* window) {
        auto* item = new QListWidgetItem(GlyphIcon(QLatin1String(icon)), text, FormsAndModules);
        item->setSizeHint(QSize(item->sizeHint().width(), ItemHeight));
        item->setData(Qt::UserRole, QVariant::fromValue(QPointer<QWidget>(window)));
    };
    if (MainForm) {
        for (TCustomKelDesignForm* form : MainForm->DesignForms) {
            QString text = form->ReportTitle();
            if (text.isEmpty())
                text = form->FileName;
            add(text, "WREPORT", form);
            // The entry was just appended, so its row is count() - 1: the third one added has row
            // 2.
            if (form == MainForm->ActiveDesignForm.data())
                selected = FormsAndModules->count() - 1;
        }
    }
    // The row stays right although more entries follow, because the data modules are appended
    // after the design windows.
    FormsAndModules->setCurrentRow(selected);
    const QList<TComponent*> components = ApplicationComponents();
    // Walked from the end, so data-module windows appear in the reverse of their order among the
    // application's components.
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        auto* window = dynamic_cast<TfrmKelDataBase*>(components.at(i));
        if (!window || !window->IsDataModule())
            continue;
        QString text = FilePart(window->GetFileName());
        if (text.isEmpty())
            text = QStringLiteral("[ ???? ]");
        add(text + QStringLiteral("  :  ") + window->GetDataModuleName(), "WDATAMODULE", window);
    }
}

QWidget* TfrmSelectWindow::WindowAt(int index) const
{
    // item() returns null for a row outside the list, including the -1 that currentRow() gives
    // when nothing is selected.
    const QListWidgetItem* item = FormsAndModules->item(index);
    return item ? item->data(Qt::UserRole).value<QPointer<QWidget>>().data() : nullptr;
}

void TfrmSelectWindow::btnOkClick()
{
    QWidget* window = WindowAt(FormsAndModules->currentRow());
    // A widget embedded in another one is not a top-level window and is left alone.
    if (!window || !window->isWindow())
        return;
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

void TfrmSelectWindow::FormsAndModulesDblClick()
{
    btnOkClick();
    SetModalResult(mrOk);
}

void TfrmSelectWindow::Language1Init()
{
    SetCaptionText(this, 32434);
    SetHintText(FormsAndModules, 32435);
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnCancel, 32231);
    SetCaptionAndHint(btnHelp, 32233);
}
