/*
 * Runs one dialog in two roles: it edits the page setup of a single report or, when the instance
 * is the global frmReportSetUp, the defaults for new reports. SetReport fills the controls from
 * the report, Execute shows them modally, and OK either stores the defaults or writes the controls
 * back through ApplyToReport, while Cancel restores the controls. Before OK is accepted, the same
 * ApplyToReport runs on a scratch report to see whether the page has room to print. Lengths keep
 * an exact value in tenths of a millimetre beside their text, so switching the unit there and back
 * adds no rounding.
 */
#include "data/reportsetup.h"

#include "data/dialogkeys.h"
#include "data/lengthedit.h"
#include "design/colorswatch.h"
#include "design/designform.h"
#include "design/formbase.h"
#include "design/kelbasic.h"
#include "design/language.h"
#include "platform/db/numberformat.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/engine.h"
#include "platform/report/qrframe.h"
#include "platform/report/qrunits.h"
#include "platform/report/quickrep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

// IsDefaults compares against this pointer, so the dialog stored here is the one that edits the
// defaults. As a QPointer it turns null by itself when that dialog is deleted.
QPointer<TfrmReportSetUp> frmReportSetUp;

namespace {

// Text id of the first paper name; the others follow one by one, so index 3 is read from 36099.
constexpr int kPaperNameId = 36096;

QStringList sortedWithoutCase(QStringList items)
{
    // Names that differ in case alone compare as equal, and the stable sort leaves them in the
    // order they came in.
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return items;
}

// What the dialog compares to see whether OK changed the report.
struct TReportSettings
{
    TQRUnit units;
    TQRPaperSize paperSize;
    TPrinterOrientation orientation;
    // The exact stored values of the page, not the rounded texts of the edits, so a length the
    // user did not touch compares as equal.
    std::array<long double, TQRPage::ValueCount> values;
    int columns;
    QString fontName;
    int fontSize;
    TFontCharset charset;
    bool frameTop, frameBottom, frameLeft, frameRight;
    TColor frameColor;
    int frameWidth;
    TQuickRepOptions options;
    qint32 tag;

    explicit TReportSettings(const TQuickRep* report)
    {
        const TQRPage* page = report->Page();
        units = report->Units();
        paperSize = page->PaperSize();
        orientation = page->Orientation();
        for (int i = 0; i < TQRPage::ValueCount; ++i)
            values[size_t(i)] = page->Value(TQRPage::ValueIndex(i));
        columns = page->Columns();
        fontName = report->Font()->Name();
        fontSize = report->Font()->Size();
        charset = report->Font()->Charset();
        const TQRFrame* frame = report->Frame();
        frameTop = frame->DrawTop();
        frameBottom = frame->DrawBottom();
        frameLeft = frame->DrawLeft();
        frameRight = frame->DrawRight();
        frameColor = frame->Color();
        frameWidth = frame->Width();
        options = report->Options();
        tag = report->Tag();
    }
    // Compares member by member. A setting that ApplyToReport starts to write must also become a
    // member here, or a change to it alone would not mark the report as modified.
    bool operator==(const TReportSettings&) const = default;
};

// The page inside the frame check boxes, drawn with the sides, colour and width chosen.
class TFramePicture : public QFrame
{
public:
    // The picture reads the dialog's controls at paint time and keeps no copy. BuildControls
    // creates it before FColor and fWidth exist, which works because painting waits for the event
    // loop.
    TFramePicture(QWidget* parent, const TfrmReportSetUp& setup) : QFrame(parent), m_setup(setup) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // In the fixed 44 by 30 picture the page runs from (2, 2) to (40, 26), which leaves room
        // outside its edges for half of a 4 pixel pen.
        const QRect page = rect().adjusted(2, 2, -3, -3);
        painter.fillRect(page, Qt::white);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
        painter.drawRect(page);
        // The limits apply to the picture alone: a width of 0 is drawn as 1 and 100 as 4, while
        // the report gets the number in fWidth.
        QPen pen(m_setup.FColor->Color().ToQColor(), std::clamp(m_setup.fWidth->value(), 1, 4));
        // Square caps run half the pen width past the ends of a line, so two adjoining sides fill
        // their common corner.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        if (m_setup.fTop->isChecked())
            painter.drawLine(page.topLeft(), page.topRight());
        if (m_setup.fBottom->isChecked())
            painter.drawLine(page.bottomLeft(), page.bottomRight());
        if (m_setup.fLeft->isChecked())
            painter.drawLine(page.topLeft(), page.bottomLeft());
        if (m_setup.fRight->isChecked())
            painter.drawLine(page.topRight(), page.bottomRight());
    }

private:
    const TfrmReportSetUp& m_setup;
};

} // namespace

// The state of the dialog before it opens, taken by ReadControls and put back by WriteControls
// after a cancel.
struct TfrmReportSetUp::TControlValues
{
    // What a value holds depends on its control: a text for edits and editable combos, an index
    // for other combos, a number for spin boxes and a bool for check boxes.
    QHash<const QObject*, QVariant> values;
    TColor color;
    // The unit name and the exact lengths explain the texts in the edits, so they have to be
    // restored together with them.
    QString oldUnits;
    QHash<const QLineEdit*, TShownLength> shownLengths;
};

TfrmReportSetUp::TfrmReportSetUp(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmReportSetUp"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // Must exist before BuildControls, which attaches the length edits to it.
    m_lengths = new TLengthEditFilter(this);
    BuildControls();

    // FormCreate: the lists.
    QStringList papers;
    for (int i = 0; i < PaperSizeCount; ++i)
        papers.append(LoadText(kPaperNameId + i));
    // Sorting breaks the link between list position and paper size number, so LoadFromReport and
    // ApplyToReport find a size by its name.
    pPaperSize->addItems(sortedWithoutCase(papers));
    // LoadFromReport selects by position, 0 for Landscape and 1 for Portrait, and ApplyToReport
    // compares the untranslated text; both depend on this line.
    pOrientation->addItems({QStringLiteral("Landscape"), QStringLiteral("Portrait")});
    FontName->addItems(sortedWithoutCase(QFontDatabase::families()));
    QStringList sizes;
    FillFontSizes(sizes);
    // The sizes are sorted as text, so "10" comes before "8".
    FontSize->addItems(sortedWithoutCase(sizes));
    cbCharSet->addItems(sortedWithoutCase(DesignCharsetIdents()));
    // Needs the list filled just above, since the entry is searched by its text.
    SelectCharSet(DefCharSet);
    FillUnitsCombo(QRTypes::MM, PUnits);

    OnShow = [this](TForm&) { FormShow(); };

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

TfrmReportSetUp::~TfrmReportSetUp() = default;

// Creates the controls as children of the dialog; the layouts then move them into their group
// boxes. ReadControls still finds them there, because findChildren searches through nested
// widgets. Captions and hints are left to Language1Init.
void TfrmReportSetUp::BuildControls()
{
    // Hands the widget back with its own type, so creating, naming and assigning fit in one
    // expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto combo = [&](const char* name, bool editable) {
        auto* box = named(new QComboBox(this), name);
        box->setEditable(editable);
        // Pressing Enter in an editable combo would otherwise add the typed text to its list.
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    auto edit = [&](const char* name) {
        auto* line = named(new QLineEdit(this), name);
        line->setMaximumWidth(90);
        // Edits made by this helper hold lengths and share one filter. They are the same seven
        // that LengthEdits returns, so a new length edit belongs in both places.
        m_lengths->Attach(line);
        return line;
    };
    auto label = [&](const char* name, QWidget* buddy) {
        auto* text = named(new QLabel(this), name);
        text->setBuddy(buddy);
        return text;
    };
    auto check = [&](const char* name) { return named(new QCheckBox(this), name); };

    // Paper.
    gbPaperSize = named(new QGroupBox(this), "gbPaperSize");
    pPaperSize = combo("pPaperSize", true);
    pPaperSize->setMinimumContentsLength(22);
    pOrientation = combo("pOrientation", true);
    pWidth = edit("pWidth");
    pLength = edit("pLength");
    PUnits = combo("PUnits", true);
    // Lets eventFilter see when the box gets the focus.
    PUnits->installEventFilter(this);
    lbPWidth = label("lbPWidth", pWidth);
    lbPLength = label("lbPLength", pLength);
    lbPUnits = label("lbPUnits", PUnits);
    auto* paper = new QGridLayout(gbPaperSize);
    paper->addWidget(pPaperSize, 0, 0, 1, 4);
    paper->addWidget(pOrientation, 1, 0, 1, 4);
    paper->addWidget(lbPWidth, 2, 0);
    paper->addWidget(pWidth, 2, 1);
    paper->addWidget(lbPLength, 2, 2);
    paper->addWidget(pLength, 2, 3);
    paper->addWidget(lbPUnits, 3, 0);
    paper->addWidget(PUnits, 3, 1, 1, 3);

    // Margins.
    gbMargins = named(new QGroupBox(this), "gbMargins");
    MTop = edit("MTop");
    MBottom = edit("MBottom");
    MLeft = edit("MLeft");
    MRight = edit("MRight");
    lbMTop = label("lbMTop", MTop);
    lbMBottom = label("lbMBottom", MBottom);
    lbMLeft = label("lbMLeft", MLeft);
    lbMRight = label("lbMRight", MRight);
    auto* margins = new QGridLayout(gbMargins);
    margins->addWidget(lbMTop, 0, 0);
    margins->addWidget(MTop, 0, 1);
    margins->addWidget(lbMBottom, 0, 2);
    margins->addWidget(MBottom, 0, 3);
    margins->addWidget(lbMLeft, 1, 0);
    margins->addWidget(MLeft, 1, 1);
    margins->addWidget(lbMRight, 1, 2);
    margins->addWidget(MRight, 1, 3);

    // Columns: the page holds 1 to MaxColumns.
    gbColumns = named(new QGroupBox(this), "gbColumns");
    CColumns = named(new QSpinBox(this), "CColumns");
    CColumns->setRange(1, TQRPage::MaxColumns);
    CColumns->setMaximumWidth(90);
    CSpace = edit("CSpace");
    lbCColumns = label("lbCColumns", CColumns);
    lbCSpace = label("lbCSpace", CSpace);
    auto* columns = new QGridLayout(gbColumns);
    columns->addWidget(lbCColumns, 0, 0);
    columns->addWidget(CColumns, 0, 1);
    columns->addWidget(lbCSpace, 0, 2);
    columns->addWidget(CSpace, 0, 3);

    // Font and character set.
    gbFont = named(new QGroupBox(QStringLiteral("Font"), this), "gbFont");
    FontName = combo("FontName", true);
    FontName->setMinimumContentsLength(16);
    FontSize = combo("FontSize", true);
    FontSize->setMaximumWidth(70);
    lbFontSize = label("lbFontSize", FontSize);
    auto* font = new QHBoxLayout(gbFont);
    font->addWidget(FontName, 1);
    font->addWidget(lbFontSize);
    font->addWidget(FontSize);
    gbCharSet = named(new QGroupBox(this), "gbCharSet");
    // The one combo that takes no typed text. Its index can be -1 when nothing is selected, which
    // its readers check for.
    cbCharSet = combo("cbCharSet", false);
    (new QVBoxLayout(gbCharSet))->addWidget(cbCharSet);

    // Page frame: the four sides around a picture of the page.
    gbPageFrame = named(new QGroupBox(this), "gbPageFrame");
    fTop = check("fTop");
    fRight = check("fRight");
    fBottom = check("fBottom");
    fLeft = check("fLeft");
    Shape1 = named(new TFramePicture(this, *this), "Shape1");
    Shape1->setFixedSize(44, 30);
    FColor = named(new TColorSwatch(this), "FColor");
    FColor->setFixedSize(36, 20);
    btnColor = named(new QPushButton(this), "btnColor");
    connect(btnColor, &QPushButton::clicked, this, [this] { btnColorClick(); });
    fWidth = named(new QSpinBox(this), "fWidth");
    fWidth->setRange(0, 100); // what the frame keeps
    for (QCheckBox* side : {fTop, fRight, fBottom, fLeft})
        connect(side, &QCheckBox::toggled, Shape1, qOverload<>(&QWidget::update));
    // The picture has no state of its own, so a change of width or colour, like one of the sides
    // above, just asks it to repaint.
    connect(fWidth, &QSpinBox::valueChanged, Shape1, qOverload<>(&QWidget::update));
    connect(FColor, &TColorSwatch::ColorChanged, Shape1, qOverload<>(&QWidget::update));
    lbFColor = label("lbFColor", btnColor);
    lbFWidth = label("lbFWidth", fWidth);
    auto* sides = new QGridLayout;
    sides->addWidget(fTop, 0, 1, Qt::AlignHCenter);
    sides->addWidget(fLeft, 1, 0, Qt::AlignRight);
    sides->addWidget(Shape1, 1, 1, Qt::AlignCenter);
    sides->addWidget(fRight, 1, 2, Qt::AlignLeft);
    sides->addWidget(fBottom, 2, 1, Qt::AlignHCenter);
    auto* pen = new QGridLayout;
    pen->addWidget(lbFColor, 0, 0);
    pen->addWidget(FColor, 0, 1);
    pen->addWidget(btnColor, 0, 2);
    pen->addWidget(lbFWidth, 1, 0);
    pen->addWidget(fWidth, 1, 1, 1, 2);
    auto* frame = new QHBoxLayout(gbPageFrame);
    frame->addLayout(sides);
    frame->addSpacing(12);
    frame->addLayout(pen);
    frame->addStretch(1);

    // Other.
    gbOther = named(new QGroupBox(this), "gbOther");
    FirstHeader = check("FirstHeader");
    LastFooter = check("LastFooter");
    StartingEtiket = check("StartingEtiket");
    auto* other = new QVBoxLayout(gbOther);
    other->addWidget(FirstHeader);
    other->addWidget(LastFooter);
    other->addWidget(StartingEtiket);

    // Buttons.
    btnOk = named(new QPushButton(this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = named(new QPushButton(this), "btnCancel");
    btnHelp = named(new QPushButton(this), "btnHelp");
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);

    auto* left = new QVBoxLayout;
    left->addWidget(gbPaperSize);
    left->addWidget(gbMargins);
    left->addWidget(gbColumns);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(gbFont);
    right->addWidget(gbCharSet);
    right->addWidget(gbPageFrame);
    right->addWidget(gbOther);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(body);
    main->addLayout(buttons);
    // Ties the dialog to the size its layout asks for: the user cannot resize it, and it grows
    // with the captions that are set later.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // In an editable combo this fires on each keystroke, so PUnitsChange has to cope with
    // half-typed names.
    connect(PUnits, &QComboBox::currentTextChanged, this, [this] { PUnitsChange(); });
}

// The role follows from identity, not from a flag: the local dialog in RunReportSetup is not the
// global one and so edits its report.
bool TfrmReportSetUp::IsDefaults() const
{
    return this == frmReportSetUp.data();
}

QList<QLineEdit*> TfrmReportSetUp::LengthEdits() const
{
    // The order the unit conversion takes them in.
    return {MTop, MLeft, MRight, MBottom, CSpace, pWidth, pLength};
}

// The unit conversions take a direction, and callers pass them the negated answer. Left and right
// margins, column space and page width count as horizontal.
bool TfrmReportSetUp::IsVertical(const QLineEdit* edit) const
{
    return edit == MTop || edit == MBottom || edit == pLength;
}

// Prefers the exact value while the text and the unit are still those ShowLength stored. A margin
// of 125.03 tenths shown as "12.5" in millimetres comes back as 125.03; once the user types 12.6,
// the text is read and gives 126.
long double TfrmReportSetUp::LengthOf(const QLineEdit* edit, TQRUnit units) const
{
    const auto shown = m_shownLengths.constFind(edit);
    if (shown != m_shownLengths.cend() && shown->text == edit->text() && shown->units == units)
        return shown->tenthMM;
    return QRUnits::ToTenthMM(StrToFloatOrZero(edit->text()), units, !IsVertical(edit));
}

void TfrmReportSetUp::ShowLength(QLineEdit* edit, long double tenthMM, TQRUnit units,
                                 const QString& text)
{
    edit->setText(text);
    // The text is stored with the value so that LengthOf can tell by comparison whether the user
    // has edited it since.
    m_shownLengths.insert(edit, {tenthMM, text, units});
}

// Empty when FOldUnits names no unit, which can happen because the stored defaults may hold a free
// text there.
std::optional<TQRUnit> TfrmReportSetUp::ShownUnits() const
{
    return ReportUnitFromName(FOldUnits);
}

void TfrmReportSetUp::SelectCharSet(const QString& ident)
{
    const QSignalBlocker blocker(cbCharSet);
    // The match ignores case. A name that is not in the list gives -1 and leaves the box without a
    // selection.
    cbCharSet->setCurrentIndex(cbCharSet->findText(ident, Qt::MatchFixedString));
}

void TfrmReportSetUp::FillUnitsCombo(TQRUnit unit, QComboBox* combo)
{
    // Clearing and refilling would otherwise run PUnitsChange for passing texts and convert the
    // lengths.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int u = QRTypes::MM; u <= QRTypes::Native; ++u)
        combo->addItem(ReportUnitName(TQRUnit(u)));
    // Uses the unit's number as list position. That relies on the loop above adding the units in
    // enum order without gaps, from MM as number 0.
    combo->setCurrentIndex(int(unit));
    // PUnitsChange was blocked, so the name of the unit now shown is recorded by hand.
    if (combo == PUnits)
        FOldUnits = combo->currentText();
}

void TfrmReportSetUp::SetReport(TQuickRep* report)
{
    FReport = report;
    LoadFromReport();
}

TQuickRep* TfrmReportSetUp::Report() const
{
    return FReport;
}

// Changes the controls alone. Without a report it leaves them as they are.
void TfrmReportSetUp::LoadFromReport()
{
    TQuickRep* report = FReport;
    if (!report)
        return;
    const TQRPage* page = report->Page();
    // A character set without a name leaves the selection made before; m_shownCharSet below keeps
    // that selection from reaching the report.
    if (const std::optional<QString> ident = CharsetToIdent(report->Font()->Charset()))
        SelectCharSet(*ident);
    FillUnitsCombo(report->Units(), PUnits);
    const QString paperName = PaperSizeName(page->PaperSize());
    for (int i = 0; i < pPaperSize->count(); ++i) {
        if (pPaperSize->itemText(i).compare(paperName, Qt::CaseInsensitive) == 0) {
            pPaperSize->setCurrentIndex(i);
            break;
        }
    }
    // Drops the values of an earlier report before the new ones are recorded.
    m_shownLengths.clear();
    // Shows the length in the report's unit with up to 15 digits and records the page's own exact
    // value beside it, so pressing OK without an edit writes back that same value.
    auto showLength = [&](QLineEdit* edit, TQRPage::ValueIndex index, double inUnits) {
        ShowLength(edit, page->Value(index), report->Units(),
                   FloatToStrGeneral(inUnits, 15, QLocale()));
    };
    // For a named paper size, the width and length edits are not filled, and ApplyToReport does
    // not read them either.
    if (page->PaperSize() == QRTypes::Custom) {
        showLength(pWidth, TQRPage::WidthIndex, page->Width());
        showLength(pLength, TQRPage::LengthIndex, page->Length());
    }
    pOrientation->setCurrentIndex(page->Orientation() == poPortrait ? 1 : 0);
    showLength(MTop, TQRPage::TopMarginIndex, page->TopMargin());
    showLength(MBottom, TQRPage::BottomMarginIndex, page->BottomMargin());
    showLength(MLeft, TQRPage::LeftMarginIndex, page->LeftMargin());
    showLength(MRight, TQRPage::RightMarginIndex, page->RightMargin());
    showLength(CSpace, TQRPage::ColumnSpaceIndex, page->ColumnSpace());
    CColumns->setValue(page->Columns());
    // Set as text, so a font that is not installed here still shows its name and survives OK.
    FontName->setEditText(report->Font()->Name());
    FontSize->setEditText(QString::number(report->Font()->Size()));
    const TQRFrame* frame = report->Frame();
    fLeft->setChecked(frame->DrawLeft());
    fRight->setChecked(frame->DrawRight());
    fTop->setChecked(frame->DrawTop());
    fBottom->setChecked(frame->DrawBottom());
    FColor->SetColor(frame->Color());
    fWidth->setValue(frame->Width());
    FirstHeader->setChecked(report->Options().testFlag(QRTypes::FirstPageHeader));
    LastFooter->setChecked(report->Options().testFlag(QRTypes::LastPageFooter));
    // The setting is the bit 8 of the tag, which may carry other bits too: a tag of 13 (8 + 4 + 1)
    // checks the box.
    StartingEtiket->setChecked((report->Tag() & 8) == 8);

    // Remembers what the box shows after loading, so ApplyToReport writes a character set only
    // when the user has picked another one.
    m_shownCharSet = cbCharSet->currentText();
}

// Writes the controls into the given report, which need not be FReport: PageHasRoom passes a
// scratch one. Texts that name no unit or paper size leave that setting of the report alone.
void TfrmReportSetUp::ApplyToReport(TQuickRep* report)
{
    // The defaults dialog may be asked for its values before it was ever shown, so they are loaded
    // here on demand. NeedInit stays set until FormShow clears it.
    if (NeedInit && IsDefaults())
        FormInit();
    if (!report)
        return;
    TQRPage* page = report->Page();

    // For the defaults DefCharSet decides and not the box, whose selection moves there when
    // Execute ends with OK.
    if (IsDefaults())
        report->Font()->SetCharset(CharsetFromIdent(DefCharSet));
    else if (cbCharSet->currentIndex() >= 0 && cbCharSet->currentText() != m_shownCharSet)
        report->Font()->SetCharset(CharsetFromIdent(cbCharSet->currentText()));

    // The lengths are in the unit PUnits names; while its text names none, in the last one it
    // named. Without either, the report keeps its unit.
    std::optional<TQRUnit> units = ReportUnitFromName(PUnits->currentText());
    if (!units)
        units = ShownUnits();
    // Has to come before the lengths: setLength reads the edits in report->Units(), and the exact
    // values are found only under the unit they were shown in.
    if (units)
        report->SetUnits(*units);
    auto setLength = [&](TQRPage::ValueIndex index, const QLineEdit* edit) {
        page->SetValue(index, LengthOf(edit, report->Units()));
    };

    for (int i = 0; i < PaperSizeCount; ++i) {
        if (PaperSizeName(i).compare(pPaperSize->currentText(), Qt::CaseInsensitive) == 0) {
            if (page->PaperSize() != TQRPaperSize(i))
                page->SetPaperSize(TQRPaperSize(i));
            break;
        }
    }
    // Tests the size just set above, so choosing a custom size and typing its measures takes
    // effect in one go.
    if (page->PaperSize() == QRTypes::Custom) {
        // An empty size keeps the page's own: a page of length 0 could not print at all.
        if (!pWidth->text().trimmed().isEmpty())
            setLength(TQRPage::WidthIndex, pWidth);
        if (!pLength->text().trimmed().isEmpty())
            setLength(TQRPage::LengthIndex, pLength);
    }
    // The comparison is exact, so a text other than "Portrait" gives landscape.
    page->SetOrientation(pOrientation->currentText() == QLatin1String("Portrait") ? poPortrait
                                                                                  : poLandscape);
    setLength(TQRPage::TopMarginIndex, MTop);
    setLength(TQRPage::BottomMarginIndex, MBottom);
    setLength(TQRPage::LeftMarginIndex, MLeft);
    setLength(TQRPage::RightMarginIndex, MRight);
    setLength(TQRPage::ColumnSpaceIndex, CSpace);
    page->SetColumns(StrToIntOrZero(CColumns->text()));

    report->Font()->SetName(FontName->currentText());
    // A size below 1 point would make the text vanish: the old size stays.
    const int size = StrToIntOrZero(FontSize->currentText());
    if (size >= 1)
        report->Font()->SetSize(size);

    TQRFrame* frame = report->Frame();
    frame->SetDrawLeft(fLeft->isChecked());
    frame->SetDrawRight(fRight->isChecked());
    frame->SetDrawTop(fTop->isChecked());
    frame->SetDrawBottom(fBottom->isChecked());
    frame->SetColor(FColor->Color());
    frame->SetWidth(std::max(0, StrToIntOrZero(fWidth->text())));

    TQuickRepOptions options = report->Options();
    options.setFlag(QRTypes::FirstPageHeader, FirstHeader->isChecked());
    options.setFlag(QRTypes::LastPageFooter, LastFooter->isChecked());
    report->SetOptions(options);
    // Changes the one bit and keeps the rest: unchecking turns a tag of 13 into 5, checking turns
    // 5 into 13.
    report->SetTag(StartingEtiket->isChecked() ? report->Tag() | 8 : report->Tag() & ~8);
    report->update();
}

// The list is filled first, because FillUnitsCombo selects millimetres and would overwrite the
// unit LoadDefaults reads. The caption replaces the one for a single report that Language1Init
// sets.
void TfrmReportSetUp::FormInit()
{
    FillUnitsCombo(QRTypes::MM, PUnits);
    LoadDefaults();
    SetCaptionText(this, 32317);
}

// Runs twice per opening: Execute calls it while the dialog is still hidden, to load the defaults,
// and OnShow calls it again, when the window can be centred on its screen.
void TfrmReportSetUp::FormShow()
{
    if (NeedInit && IsDefaults())
        FormInit();
    // From here on the controls are kept as they are, so a later opening shows the values of the
    // last one and not a fresh load.
    NeedInit = false;
    if (isVisible())
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
}

// True means OK, even when nothing was changed; ReportChanged tells the two apart.
bool TfrmReportSetUp::Execute()
{
    FormShow();
    if (IsDefaults())
        SelectCharSet(DefCharSet);
    // Taken after FormShow, so a cancel on the first opening goes back to the loaded defaults and
    // not to empty controls.
    const TControlValues before = ReadControls();
    m_reportChanged = false;
    if (ShowModal() != mrOk) {
        // The defaults dialog outlives this call and lends its controls to ApplyToReport, so
        // cancelled input must not stay in them.
        WriteControls(before);
        return false;
    }
    // The edit typed in last counts as left.
    for (QLineEdit* edit : LengthEdits())
        if (edit->hasFocus())
            TLengthEditFilter::EditExit(edit);
    // Nothing is applied to a report in this role; the values are stored for reports made later.
    if (IsDefaults()) {
        if (cbCharSet->currentIndex() >= 0)
            DefCharSet = cbCharSet->currentText();
        SaveDefaults();
    } else if (TQuickRep* report = FReport) {
        // Has to be read before ApplyToReport, as the comparison below is between the report
        // before and after.
        const TReportSettings old(report);
        ApplyToReport(report);
        m_reportChanged = !(TReportSettings(report) == old);
    }
    return true;
}

TfrmReportSetUp::TControlValues TfrmReportSetUp::ReadControls() const
{
    TControlValues values;
    // The edit inside a combo is skipped, because the combo itself is recorded below.
    for (const QLineEdit* edit : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parent()))
            values.values.insert(edit, edit->text());
    for (const QComboBox* combo : findChildren<QComboBox*>())
        values.values.insert(combo, combo->isEditable() ? QVariant(combo->currentText())
                                                        : QVariant(combo->currentIndex()));
    for (const QSpinBox* spin : findChildren<QSpinBox*>())
        values.values.insert(spin, spin->value());
    for (const QCheckBox* box : findChildren<QCheckBox*>())
        values.values.insert(box, box->isChecked());
    values.color = FColor->Color();
    values.oldUnits = FOldUnits;
    values.shownLengths = m_shownLengths;
    return values;
}

// The hash yields the controls in no fixed order. With signals blocked, restoring PUnits cannot
// convert lengths that were restored before it.
void TfrmReportSetUp::WriteControls(const TControlValues& values)
{
    for (auto it = values.values.cbegin(); it != values.values.cend(); ++it) {
        // The keys are const because ReadControls is; they point to the dialog's own controls,
        // which may be changed here.
        auto* widget = const_cast<QObject*>(it.key());
        const QSignalBlocker blocker(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(it.value().toString());
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->isEditable() ? combo->setEditText(it.value().toString())
                                : combo->setCurrentIndex(it.value().toInt());
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            spin->setValue(it.value().toInt());
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            box->setChecked(it.value().toBool());
    }
    FColor->SetColor(values.color);
    FOldUnits = values.oldUnits;
    m_shownLengths = values.shownLengths;
}

// Refusing leaves the dialog open with the input intact. Setting the modal result is what lets
// Execute go on to write the values.
void TfrmReportSetUp::btnOkClick()
{
    // Leaving the edit being typed in formats it first.
    btnOk->setFocus();
    // Such a page prints nothing, and its design window shows no page at all.
    if (!PageHasRoom()) {
        MessageDlg(NoRoomToPrintText(), mtError, mbOK);
        return;
    }
    SetModalResult(mrOk);
}

// Tries the input on a scratch report, so a refused page leaves the real one untouched. In the
// defaults role FormShow has cleared NeedInit by now, so ApplyToReport does not reload stored
// values over the typed ones.
bool TfrmReportSetUp::PageHasRoom()
{
    TQuickRep probe;
    // The probe takes over the report's unit and page, because ApplyToReport keeps what the
    // controls leave open, such as an empty custom width. Without a report the probe stays as a
    // new report begins.
    if (const TQuickRep* report = FReport) {
        probe.SetUnits(report->Units());
        probe.Page()->Assign(report->Page());
    }
    ApplyToReport(&probe);
    return PageHasRoomToPrint(probe.Page());
}

// Only a complete unit name converts, from the last complete one: the texts on the way to a
// name (or an emptied box) name no unit and leave the lengths as they are. Each length goes
// through tenths of a millimetre from its exact value, so no change of unit rounds it.
void TfrmReportSetUp::PUnitsChange()
{
    FNewUnits = PUnits->currentText();
    const std::optional<TQRUnit> to =
        FNewUnits.isEmpty() ? std::nullopt : ReportUnitFromName(FNewUnits);
    // FOldUnits keeps the last complete name while the user types, so the conversion still knows
    // what unit the lengths are in.
    if (!to)
        return;
    // If the former text named no unit there is nothing to convert from: the numbers stay and
    // count in the new unit from now on.
    if (const std::optional<TQRUnit> from = ShownUnits(); from && *from != *to) {
        for (QLineEdit* edit : LengthEdits()) {
            // A margin of 12.7 mm is taken as 127 tenths, and ShowLength stores that 127 beside
            // the new text. Going back to millimetres starts from 127 again and not from the
            // rounded text.
            const long double tenthMM = LengthOf(edit, *from);
            ShowLength(edit, tenthMM, *to,
                       FormatLengthText(QRUnits::FromTenthMM(double(tenthMM), *to,
                                                             !IsVertical(edit))));
        }
    }
    // Follows the loop because ShownUnits reads the former name from here.
    FOldUnits = FNewUnits;
}

void TfrmReportSetUp::btnColorClick()
{
    // Cancelling the colour dialog gives no colour, and the swatch keeps its own.
    if (const std::optional<QColor> color = ColorDialog(FColor->Color().ToQColor()))
        FColor->SetColor(TColor::FromQColor(*color));
}

bool TfrmReportSetUp::eventFilter(QObject* watched, QEvent* event)
{
    // PUnitsEnter: the unit the lengths are in, when the box names one.
    if (watched == PUnits && event->type() == QEvent::FocusIn && !IsWindowSwitch(event) &&
        !PUnits->currentText().isEmpty() && ReportUnitFromName(PUnits->currentText()))
        FOldUnits = PUnits->currentText();
    // The focus event is only observed; it still goes on to the box.
    return TForm::eventFilter(watched, event);
}

void TfrmReportSetUp::Language1Init()
{
    SetCaptionText(this, 32318);
    SetCaptionText(gbPaperSize, 32319);
    SetCaptionText(gbMargins, 32328);
    SetCaptionText(gbColumns, 32337);
    SetCaptionText(gbOther, 32342);
    SetCaptionText(gbPageFrame, 32349);
    SetCaptionText(gbCharSet, 32304);
    // The two arrays run in parallel: entry i of ids belongs to pair i. An entry added to one
    // needs its partner at the same place in the other, since the loop counts the pairs alone.
    const std::pair<QLabel*, QWidget*> pairs[] = {
        {lbPWidth, pWidth},   {lbPLength, pLength}, {lbPUnits, PUnits}, {lbMTop, MTop},
        {lbMBottom, MBottom}, {lbMLeft, MLeft},     {lbMRight, MRight}, {lbCColumns, CColumns},
        {lbCSpace, CSpace},   {lbFColor, btnColor}, {lbFWidth, fWidth}, {lbFontSize, FontSize}};
    const int ids[] = {32322, 32324, 32326, 32329, 32331, 32333,
                       32335, 32338, 32340, 32350, 32352, 32171};
    for (size_t i = 0; i < std::size(pairs); ++i) {
        SetCaptionAndHint(pairs[i].first, ids[i]);
        // The control's hint has the number after its label's: lbPWidth uses 32322 and pWidth
        // 32323.
        SetHintText(pairs[i].second, ids[i] + 1);
    }
    btnColor->setText(QStringLiteral("..."));
    SetHintText(pPaperSize, 32320);
    SetHintText(pOrientation, 32321);
    SetHintText(FontName, 32170);
    SetHintText(fTop, 32308);
    SetHintText(fBottom, 32309);
    SetHintText(fRight, 32310);
    SetHintText(fLeft, 32311);
    SetCaptionAndHint(FirstHeader, 32343);
    SetCaptionAndHint(LastFooter, 32345);
    SetCaptionAndHint(StartingEtiket, 32347);
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnCancel, 32231);
    SetCaptionAndHint(btnHelp, 32233);
}

// Returns false for a null report or a cancel. The dialog lives for this call alone and is not
// frmReportSetUp, so it works on the report and leaves the stored defaults alone.
bool RunReportSetup(TQuickRep* report)
{
    if (!report)
        return false;
    TfrmReportSetUp dialog(ApplicationOwner());
    dialog.SetReport(report);
    if (!dialog.Execute())
        return false;
    // An OK without a change does not mark the design as modified, and neither does a report whose
    // owner is not a design form.
    if (dialog.ReportChanged())
        if (auto* form = dynamic_cast<TCustomKelDesignForm*>(report->Owner()))
            form->SetModified();
    return true;
}

void TfrmReportSetUp::keyPressEvent(QKeyEvent* event)
{
    // Keys the dialog helper does not take go to the base class.
    if (!HandleDialogKey(event, btnOk, btnCancel))
        TForm::keyPressEvent(event);
}
