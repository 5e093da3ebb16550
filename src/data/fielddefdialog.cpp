/*
 * Lists the fields of one data set and edits the display format of numeric fields and the
 * precision of float fields. SetDataSet starts the work: FormShow reads the definitions, creates
 * missing field objects and fills the list. Fields and m_fields are filled together, so a row
 * number is also the index of its field. Choosing a row sets FField and loads the edits, whose
 * change handlers write straight into that field; there is no step that takes changes back.
 */
#include "data/fielddefdialog.h"

#include "data/buttonpanel.h"
#include "data/dialogkeys.h"
#include "design/language.h"
#include "platform/components/application.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/fielddefs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Fits the edits in Panel2: 8 to the left, 190 wide and 8 to the right make 206.
constexpr int kSideWidth = 206;

// A name part made of what component names may hold: letters, digits and "_".
QString NamePart(const QString& text)
{
    QString result = SpacesToUnderscores(text);
    for (QChar& c : result) {
        // The ranges are plain ASCII, so accented letters are replaced too: "Net Price (EUR)"
        // becomes "Net_Price__EUR_".
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'_';
        if (!allowed)
            c = u'_';
    }
    return result;
}

} // namespace

QString SpacesToUnderscores(const QString& text)
{
    QString result = text;
    result.replace(u' ', u'_');
    return result;
}

TfrmFieldDef::TfrmFieldDef(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmFieldDef"));
    SetPosition(poScreenCenter);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Fields = new QListWidget(this);
    Fields->setObjectName(QStringLiteral("Fields"));

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edDisplay = new QLineEdit(Panel2);
    edDisplay->setObjectName(QStringLiteral("edDisplay"));
    edDisplay->setGeometry(8, 26, 190, 22);
    lbDisplay = new QLabel(Panel2);
    lbDisplay->setObjectName(QStringLiteral("lbDisplay"));
    lbDisplay->setGeometry(8, 8, 190, 16);
    lbDisplay->setBuddy(edDisplay);
    edPrecision = new QSpinBox(Panel2);
    edPrecision->setObjectName(QStringLiteral("edPrecision"));
    edPrecision->setRange(0, 50);
    edPrecision->setGeometry(8, 76, 60, 22);
    lbPrecision = new QLabel(Panel2);
    lbPrecision->setObjectName(QStringLiteral("lbPrecision"));
    lbPrecision->setGeometry(8, 58, 190, 16);
    lbPrecision->setBuddy(edPrecision);
    // Nothing to edit until a field is chosen.
    edDisplay->setEnabled(false);
    edPrecision->setEnabled(false);

    Panel1 = CreateButtonPanel(this);
    btnOk = CreatePanelButton(Panel1, "btnOk");
    btnOk->setDefault(true);
    btnHelp = CreatePanelButton(Panel1, "btnHelp");
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    // Programmatic fills run with the signals blocked, so only the user's changes write.
    connect(Fields, &QListWidget::currentRowChanged, this, [this] { FieldsClick(); });
    // FormShow selects row 0 with signals blocked, so a click on that row changes no current row;
    // itemClicked makes it load the field all the same.
    connect(Fields, &QListWidget::itemClicked, this, [this] { FieldsClick(); });
    connect(edDisplay, &QLineEdit::textChanged, this, [this] { edDisplayChange(); });
    connect(edPrecision, &QSpinBox::valueChanged, this, [this] { edPrecisionChange(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    resize(358, 240);
}

TfrmFieldDef::~TfrmFieldDef()
{
    FormDestroy();
}

void TfrmFieldDef::Language1Init()
{
    SetCaption(LoadText(32459));
    SetCaptionAndHint(lbDisplay, 32455);
    SetCaptionAndHint(lbPrecision, 32457);
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnHelp, 32233);
}

TDataSet* TfrmFieldDef::DataSet() const
{
    return FDataSet;
}

void TfrmFieldDef::SetDataSet(TDataSet* dataSet)
{
    FDataSet = dataSet;
    FormShow();
}

QList<TField*> TfrmFieldDef::ListedFields() const
{
    QList<TField*> result;
    // The entries are guarded pointers, so a field freed since the list was filled comes out as
    // null and the positions still match the rows.
    for (const QPointer<TField>& field : m_fields)
        result.append(field.data());
    return result;
}

TField* TfrmFieldDef::SelectedField() const
{
    return FField;
}

void TfrmFieldDef::AddEntry(TField* field)
{
    // The list and m_fields grow in the same step; adding to one alone would shift the rows
    // against the fields.
    const QSignalBlocker blocker(Fields);
    Fields->addItem(field->FieldName());
    m_fields.append(field);
}

void TfrmFieldDef::NameField(TField* field, const TFieldDef& def) const
{
    TComponent* owner = field->Owner();
    const QString base =
        NamePart(FDataSet ? FDataSet->Name() : QString()) + u'_' + NamePart(def.Name());
    QString name = base;
    // The plain name is tried first. Field "Unit Price" of Query1 becomes Query1_Unit_Price, and
    // if that is taken, Query1_Unit_Price1. A field without an owner takes the plain name
    // unsearched.
    for (int number = 1; owner && owner->FindComponent(name); ++number)
        name = base + QString::number(number);
    try {
        field->SetName(name);
    } catch (const std::exception&) {
        // A name that cannot be given leaves the field unnamed; it still works and is stored.
    }
}

void TfrmFieldDef::FormShow()
{
    {
        const QSignalBlocker blocker(Fields);
        Fields->clear();
        m_fields.clear();
    }
    // No field is chosen until the user picks a row, so the edits cannot write into a field of the
    // previous data set.
    FField = nullptr;
    TDataSet* dataSet = FDataSet;
    if (!dataSet)
        return;
    // A data set without an owner owns the new fields itself.
    TComponent* owner = dataSet->Owner() ? dataSet->Owner() : dataSet;
    QString failure;
    bool opened = false;
    // Field objects without a definition are freed only when the definitions were really read
    // now; a failed read keeps the persistent fields and their formats.
    bool definitionsRead = false;
    try {
        dataSet->Open();
        opened = true;
        definitionsRead = true;
    } catch (const std::exception&) {
        // A data set that cannot be opened may still be able to give its definitions, which is
        // enough to create the fields.
        try {
            dataSet->FieldDefs().Update();
            definitionsRead = true;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    try {
        const TFieldDefs& defs = dataSet->FieldDefs();
        // There are no persistent fields in this case, so one is created for each definition,
        // after the data set has been closed.
        if (opened && dataSet->DefaultFields()) {
            dataSet->Close();
            for (const TFieldDef& def : defs.List()) {
                TField* field = def.CreateField(owner, dataSet);
                AddEntry(field);
                NameField(field, def);
            }
        } else if (definitionsRead) {
            for (const TFieldDef& def : defs.List()) {
                // An existing field object is kept with its format and precision; just the missing
                // ones are created. The list follows the order of the definitions.
                TField* field = dataSet->FindField(def.Name());
                if (!field) {
                    field = def.CreateField(owner, dataSet);
                    NameField(field, def);
                }
                AddEntry(field);
            }
            // Works on a list taken beforehand, from the end, so the deletions do not disturb the
            // loop. These fields have no definition and so were not added to the list above.
            const QList<TField*> fields = dataSet->FieldList();
            for (auto it = fields.crbegin(); it != fields.crend(); ++it)
                if (!defs.Find((*it)->FieldName()))
                    delete *it;
        } else {
            // Without definitions the existing field objects are listed as they are; none is
            // created or freed.
            for (TField* field : dataSet->FieldList())
                AddEntry(field);
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    try {
        dataSet->Close();
    } catch (const std::exception& e) {
        // An earlier failure is the more useful one to show, so a failed close is reported only
        // when there was none.
        if (failure.isEmpty())
            failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        MessageDlg(failure, mtError, mbOK);
    if (Fields->count() > 0) {
        const QSignalBlocker blocker(Fields);
        Fields->setCurrentRow(0);
    }
}

void TfrmFieldDef::FieldsClick()
{
    const int row = Fields->currentRow();
    // currentRow() is -1 without a current item, and the guarded entry is null when the field has
    // been freed; both leave FField null.
    FField = row >= 0 && row < m_fields.size() ? m_fields.at(row).data() : nullptr;
    TField* field = FField;
    if (!field)
        return;
    auto* numeric = qobject_cast<TNumericField*>(field);
    auto* floating = qobject_cast<TFloatField*>(field);
    const QSignalBlocker displayBlocker(edDisplay);
    const QSignalBlocker precisionBlocker(edPrecision);
    // The two casts decide separately: a numeric field that is no float field gets the format
    // only, and a text field gets neither.
    edDisplay->setEnabled(numeric != nullptr);
    edDisplay->setText(numeric ? numeric->DisplayFormat() : QString());
    edPrecision->setEnabled(floating != nullptr);
    // The spin box limits the value to 0 to 50. A higher precision shows as 50 but is not written
    // back, because the signals are blocked.
    edPrecision->setValue(floating ? floating->Precision() : 0);
}

void TfrmFieldDef::edDisplayChange()
{
    // qobject_cast of null gives null, so a change without a chosen field does nothing.
    if (auto* numeric = qobject_cast<TNumericField*>(FField.data()))
        numeric->SetDisplayFormat(edDisplay->text());
}

void TfrmFieldDef::edPrecisionChange()
{
    if (auto* floating = qobject_cast<TFloatField*>(FField.data()))
        floating->SetPrecision(edPrecision->value());
}

void TfrmFieldDef::FormDestroy()
{
    TDataSet* dataSet = FDataSet;
    // Runs from the destructor, which must not let an exception out, so a failed close is
    // swallowed.
    if (dataSet && dataSet->Active())
        try {
            dataSet->Close();
        } catch (...) {
        }
}

void TfrmFieldDef::btnHelpClick()
{
    if (Application)
        Application->HelpContext(HelpContext());
}

void TfrmFieldDef::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // The returned height is what the list and the side panel share. At a width of 358 the list
    // gets 358 - 206 = 152, and the max keeps it from going negative in a narrower window.
    const int body = PlaceButtonPanel(this, Panel1);
    Fields->setGeometry(0, 0, std::max(0, width() - kSideWidth), body);
    Panel2->setGeometry(width() - kSideWidth, 0, kSideWidth, body);
}

void TfrmFieldDef::keyPressEvent(QKeyEvent* event)
{
    // No Cancel button is passed, so Escape goes on to TForm.
    if (!HandleDialogKey(event, btnOk, nullptr))
        TForm::keyPressEvent(event);
}
