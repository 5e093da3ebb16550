/*
 * Assembles expression text in a modal dialog, where a label is both the display and the only
 * store of the text. EditExpression creates a builder, hands it a root and a starting text, loads
 * the data sets and runs it. Operators, constants, fields and functions are appended through
 * AddToExpression, which first saves the old text for Undo. Function arguments and bracketed parts
 * call EditExpression again, so builders nest, each with its own text and undo list. The data set
 * combo and m_dataSets must keep the same order, because the combo's index picks the entry.
 */
#include "expressionbuilder.h"

#include "platform/components/application.h"
#include "platform/components/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/functions.h"
#include "platform/resources/stringtable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Replaceable at run time. FormActivate also accepts an empty function here and then offers no
// data sets.
TDataSetListProc DataSetListProc = DefaultDataSetList;

namespace {

constexpr int SubExpressionTextId = 36198;

// A component is reached as a QObject through object(), so the class test is made on that object.
// Null comes back for a null component as well as for one of another class.
TDataSet* AsDataSet(TComponent* component)
{
    return component ? qobject_cast<TDataSet*>(component->object()) : nullptr;
}

// The data set's owners up to `root` (the nearest first, each with a full stop), then its name.
QString OwnerPath(const TDataSet* dataSet, const TComponent* root)
{
    QString path;
    // The walk stops at the root or at Application, whichever comes first, and neither is named.
    // With a form as root, Orders owned by the form gives "Orders", and Orders in its module DM
    // gives "DM.Orders".
    for (TComponent* owner = dataSet->Owner(); owner && owner != root && owner != Application;
         owner = owner->Owner())
        path += owner->Name() + QLatin1Char('.');
    return path + dataSet->Name();
}

// Looks one level deep: the owner's direct components are tested, not what those own in turn.
// Names are still worked out against `root`, not against `owner`.
void AppendOwnDataSets(TDataSetList& list, TComponent* owner, const TComponent* root)
{
    for (TComponent* component : owner->ComponentList())
        if (TDataSet* dataSet = AsDataSet(component))
            list.append({OwnerPath(dataSet, root), dataSet});
}

// A string constant as the evaluator reads it back: quoted, inner quotes doubled.
QString QuotedString(const QString& text)
{
    // The inner quotes are doubled before the outer ones are added, otherwise the outer pair would
    // be doubled too. O'Neil becomes 'O''Neil', and an empty text becomes two quotes.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// One operator button: its object name, what it shows, and what it appends. The appended text has
// a space on both sides, so that "A" followed by And and "B" reads "A AND B" and not "AANDB".
struct TOperator
{
    const char* name;
    const char* caption;
    const char* text;
};

// In their places on the operators box, three to a row.
constexpr TOperator Operators[] = {
    {"AddPlus", "+", " + "},    {"AddMinus", "-", " - "},   {"AddMul", "*", " * "},
    {"AddDiv", "/", " / "},     {"AddEqual", "=", " = "},   {"AddNotEqual", "<>", " <> "},
    {"AddSmaller", "<", " < "}, {"AddLarger", ">", " > "},  {"Button2", "<=", " <= "},
    {"Button1", ">=", " >= "},  {"AddNot", "Not", " NOT "}, {"AddAnd", "And", " AND "},
    {"AddOr", "Or", " OR "},
};

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // A Qt dialog gives Enter to whichever auto-default button has the focus. Switching that off
    // leaves Enter to OK, which CreateControls makes the default.
    button->setAutoDefault(false);
    return button;
}

QLabel* NewLabel(QWidget* parent, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// "3XY" gives 3, and an empty string or "XY" gives 7. isDigit also accepts the digits of other
// scripts, which all lie above '9', so the second test is what keeps the subtraction within 0 to
// 9.
int FunctionCategoryOf(const QString& data)
{
    if (data.isEmpty() || !data.at(0).isDigit() || data.at(0).unicode() > '9')
        return TKelExprBuilder::OtherCategory;
    return data.at(0).unicode() - '0';
}

// Root's own components come first, then with `all` the modules that Application owns. A null root
// skips the first pass, and without an Application the second is skipped.
TDataSetList DefaultDataSetList(TComponent* root, bool all)
{
    TDataSetList list;
    if (root)
        for (TComponent* component : root->ComponentList()) {
            if (TDataSet* dataSet = AsDataSet(component))
                list.append({OwnerPath(dataSet, root), dataSet});
            else if (qobject_cast<TDataModule*>(component->object()))
                AppendOwnDataSets(list, component, root);
        }
    if (all && Application)
        for (TComponent* component : Application->ComponentList())
            if (qobject_cast<TDataModule*>(component->object()))
                AppendOwnDataSets(list, component, root);
    return list;
}

bool EditExpression(const QString& caption, QString& expr, TComponent* root)
{
    TKelExprBuilder builder(Application);
    // Held as a QObject because a QPointer can only follow one. If root is destroyed meanwhile,
    // the builder reads it as null.
    builder.FRoot = root ? root->object() : nullptr;
    // Goes through SetText and not AddToExpression, so Undo starts disabled. The starting text
    // enters the undo list with the first insertion.
    builder.SetText(expr);
    builder.CurrentExpr->setText(caption);
    // The data sets are there before the window shows, and again whenever it is activated.
    builder.FormActivate();
    const bool confirmed = builder.ShowModal() == mrOk;
    // Copied back without looking at the result, so a caller that must ignore a cancelled text has
    // to test the return value, as InsertFunction and AddParenteseClick do.
    expr = builder.Text();
    return confirmed;
}

TKelExprBuilder::TKelExprBuilder(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("KelExprBuilder"));
    SetCaption(QStringLiteral("Kelmar Expression builder"));
    // The controls must exist before FormCreate, which fills and selects in them through their
    // pointers.
    CreateControls();
    FormCreate();
}

void TKelExprBuilder::CreateControls()
{
    CurrentExpr = new QLabel(QStringLiteral("Expression"), this);
    CurrentExpr->setObjectName(QStringLiteral("CurrentExpr"));
    CurrentExpr->setWordWrap(true);
    Element = new QLabel(this);
    Element->setObjectName(QStringLiteral("Element"));
    Element->setWordWrap(true);
    Element->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Expressions may contain < and >, which a label left to detect the format itself could take
    // for markup. Plain text shows them as typed.
    Element->setTextFormat(Qt::PlainText);
    Element->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Element->setFrameShape(QFrame::StyledPanel);
    Element->setFrameShadow(QFrame::Sunken);
    // The palette's Window colour is painted only when the background is filled automatically.
    // Text and background colours are set together, so the text stays readable under a dark theme.
    Element->setAutoFillBackground(true);
    QPalette white = Element->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Element->setPalette(white);
    Element->setMinimumHeight(64);
    Element->setMargin(4);

    ConstantGB = new QGroupBox(QStringLiteral("Constant"), this);
    ConstantGB->setObjectName(QStringLiteral("ConstantGB"));
    aConstant = new QLineEdit(ConstantGB);
    aConstant->setObjectName(QStringLiteral("aConstant"));
    // Lets eventFilter see Enter in this edit before the dialog does.
    aConstant->installEventFilter(this);
    ConstantType = new QComboBox(ConstantGB);
    ConstantType->setObjectName(QStringLiteral("ConstantType"));
    ConstantType->addItems({QStringLiteral("Numeric"), QStringLiteral("String")});
    AddNumeric = NewButton(ConstantGB, "AddNumeric", QStringLiteral("Add"));
    auto* constantLayout = new QHBoxLayout(ConstantGB);
    constantLayout->addWidget(aConstant, 1);
    constantLayout->addWidget(ConstantType);
    constantLayout->addWidget(AddNumeric);

    DataFieldGB = new QGroupBox(QStringLiteral("Data field"), this);
    DataFieldGB->setObjectName(QStringLiteral("DataFieldGB"));
    DataSet = new QComboBox(DataFieldGB);
    DataSet->setObjectName(QStringLiteral("DataSet"));
    DataField = new QListWidget(DataFieldGB);
    DataField->setObjectName(QStringLiteral("DataField"));
    AddDatafield = NewButton(DataFieldGB, "AddDatafield", QStringLiteral("Add"));
    auto* dataLayout = new QGridLayout(DataFieldGB);
    dataLayout->addWidget(NewLabel(DataFieldGB, QStringLiteral("Dataset"), DataSet), 0, 0);
    dataLayout->addWidget(DataSet, 1, 0);
    dataLayout->addWidget(NewLabel(DataFieldGB, QStringLiteral("Field"), DataField), 2, 0);
    dataLayout->addWidget(DataField, 3, 0);
    dataLayout->addWidget(AddDatafield, 4, 0, Qt::AlignRight);
    dataLayout->setRowStretch(3, 1);

    FunctionGB = new QGroupBox(QStringLiteral("Function"), this);
    FunctionGB->setObjectName(QStringLiteral("FunctionGB"));
    FunctionType = new QComboBox(FunctionGB);
    FunctionType->setObjectName(QStringLiteral("FunctionType"));
    // The position in this list is the category number that FillFunctions compares with, so the
    // order of the strings matters. Position 0 stands for all functions.
    FunctionType->addItems(QRFunctionCategories());
    AvailableFunc = new QListWidget(FunctionGB);
    AvailableFunc->setObjectName(QStringLiteral("AvailableFunc"));
    // Rows move as items are added, so a row number says nothing about the place in the library.
    // Each item therefore carries its library index.
    AvailableFunc->setSortingEnabled(true);
    AvailableFunc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FunctionName = new QLabel(FunctionGB);
    FunctionName->setObjectName(QStringLiteral("FunctionName"));
    FunctionName->setTextFormat(Qt::PlainText);
    QFont bold = FunctionName->font();
    bold.setBold(true);
    FunctionName->setFont(bold);
    FunctionDescript = new QLabel(FunctionGB);
    FunctionDescript->setObjectName(QStringLiteral("FunctionDescript"));
    FunctionDescript->setWordWrap(true);
    FunctionDescript->setTextFormat(Qt::PlainText);
    FunctionDescript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines, the longest description; the function list takes the rest.
    FunctionDescript->setFixedHeight(FunctionDescript->fontMetrics().lineSpacing() * 3 + 4);
    AddFunction = NewButton(FunctionGB, "AddFunction", QStringLiteral("Add"));
    auto* functionLayout = new QGridLayout(FunctionGB);
    functionLayout->addWidget(NewLabel(FunctionGB, QStringLiteral("Category"), FunctionType), 0, 0);
    functionLayout->addWidget(FunctionType, 1, 0);
    functionLayout->addWidget(
        NewLabel(FunctionGB, QStringLiteral("Available functions"), AvailableFunc), 2, 0);
    functionLayout->addWidget(AvailableFunc, 3, 0);
    functionLayout->addWidget(FunctionName, 4, 0);
    functionLayout->addWidget(FunctionDescript, 5, 0);
    functionLayout->addWidget(AddFunction, 6, 0, Qt::AlignRight);
    functionLayout->setRowStretch(3, 1);

    OperatorsGB = CreateOperators();

    OK = NewButton(this, "OK", QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NewButton(this, "Cancel", QStringLiteral("Cancel"));
    Undo = NewButton(this, "Undo", QStringLiteral("Undo"));
    Undo->setEnabled(false);
    Clear = NewButton(this, "Clear", QStringLiteral("Clear"));

    auto* left = new QVBoxLayout;
    left->addWidget(ConstantGB);
    left->addWidget(DataFieldGB, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(OperatorsGB);
    right->addWidget(FunctionGB, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Undo);
    buttons->addWidget(Clear);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CurrentExpr);
    layout->addWidget(Element);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    // The window opens maximized. This is the size it has when restored.
    resize(433, 403);
    setWindowState(Qt::WindowMaximized);

    // Connected after the combos got their fixed items, so filling them above runs no handler on a
    // half-built form.
    connect(OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Undo, &QPushButton::clicked, this, [this] { UndoClick(); });
    connect(Clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(AddNumeric, &QPushButton::clicked, this, [this] { AddNumericClick(); });
    connect(DataSet, &QComboBox::currentIndexChanged, this, [this] { DataSetChange(); });
    connect(AddDatafield, &QPushButton::clicked, this, [this] { AddDatafieldClick(); });
    connect(DataField, &QListWidget::itemDoubleClicked, this, [this] { AddDatafieldClick(); });
    connect(FunctionType, &QComboBox::currentIndexChanged, this, [this] { FunctionTypeClick(); });
    connect(AvailableFunc, &QListWidget::currentRowChanged, this, [this] { AvailableFuncClick(); });
    connect(AddFunction, &QPushButton::clicked, this, [this] { AddFunctionClick(); });
    connect(AvailableFunc, &QListWidget::itemDoubleClicked, this, [this] { AddFunctionClick(); });
}

QGroupBox* TKelExprBuilder::CreateOperators()
{
    auto* box = new QGroupBox(QStringLiteral("Operators"), this);
    box->setObjectName(QStringLiteral("OperatorsGB"));
    auto* layout = new QGridLayout(box);
    int index = 0;
    for (const TOperator& op : Operators) {
        QPushButton* button = NewButton(box, op.name, QString::fromLatin1(op.caption));
        // The lambda keeps its own copy of the text, since the click comes long after this loop
        // has ended.
        const QString text = QString::fromLatin1(op.text);
        connect(button, &QPushButton::clicked, this, [this, text] { AddToExpression(text); });
        layout->addWidget(button, index / 3, index % 3);
        ++index;
    }
    // The 13 operators leave index at 13, which puts the brackets in row 4, column 1, just right
    // of Or. A new operator in the table moves them along by itself.
    QPushButton* brackets = NewButton(box, "AddParentese", QStringLiteral("(  )"));
    connect(brackets, &QPushButton::clicked, this, [this] { AddParenteseClick(); });
    layout->addWidget(brackets, index / 3, index % 3);
    return box;
}

void TKelExprBuilder::FormCreate()
{
    FUndoList.clear();
    // The call is needed although the category is chosen next: the combo already stands at 0 after
    // its items were added, so setting 0 again signals no change and would leave the list empty.
    FillFunctions(0);
    FunctionType->setCurrentIndex(0);
    ConstantType->setCurrentIndex(0);
}

// Turns the tracked object back into a component. Null when no root was given or it has since been
// destroyed. Callers pass the result on to nested builders, which cope with null.
TComponent* TKelExprBuilder::Root() const
{
    return FRoot ? AsComponent(FRoot.data()) : nullptr;
}

void TKelExprBuilder::Activate()
{
    TForm::Activate();
    // Skips the reload when the call comes while another window is the active one.
    if (isActiveWindow())
        FormActivate();
}

void TKelExprBuilder::FormActivate()
{
    TComponent* root = Root();
    // Without a root, the lists stay as they are.
    if (!root)
        return;
    m_dataSets = DataSetListProc ? DataSetListProc(root, true) : TDataSetList();
    // Sorted before the combo is filled, so both have the same order. Names that differ only in
    // case keep the order in which the lister gave them.
    std::stable_sort(m_dataSets.begin(), m_dataSets.end(),
                     [](const TDataSetEntry& a, const TDataSetEntry& b) {
                         return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
                     });
    // Clearing and refilling would otherwise run DataSetChange on the way, with the combo and
    // m_dataSets out of step. It is called once at the end instead, which also empties the field
    // list when there are no data sets.
    const QSignalBlocker blocker(DataSet);
    DataSet->clear();
    for (const TDataSetEntry& entry : m_dataSets)
        DataSet->addItem(entry.Name);
    DataSet->setCurrentIndex(m_dataSets.isEmpty() ? -1 : 0);
    DataSetChange();
}

QString TKelExprBuilder::Text() const
{
    return Element->text();
}

void TKelExprBuilder::SetText(const QString& text)
{
    Element->setText(text);
}

void TKelExprBuilder::AddToExpression(const QString& piece)
{
    // The newest text goes to the front, where UndoClick takes it from. Adding "A" and then " + "
    // to an empty text leaves the list as "A", "", and two undos go back through them in that
    // order.
    FUndoList.prepend(Text());
    SetText(Text() + piece);
    Undo->setEnabled(true);
}

void TKelExprBuilder::AddNumericClick()
{
    const QString text = aConstant->text();
    // Index 0 is Numeric and is appended just as typed, without a check that it is a number. The
    // other choice is quoted.
    AddToExpression(ConstantType->currentIndex() == 0 ? text : QuotedString(text));
    aConstant->clear();
}

bool TKelExprBuilder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == aConstant && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddNumericClick();
            // The key is used up here. Passed on, it would reach the dialog and press the default
            // button OK, closing the builder.
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

void TKelExprBuilder::DataSetChange()
{
    // Cleared before the checks, so that a missing data set leaves an empty list and not the
    // fields of the one before.
    DataField->clear();
    const int index = DataSet->currentIndex();
    if (index < 0 || index >= m_dataSets.size())
        return;
    const TDataSet* dataSet = m_dataSets.at(index).DataSet;
    if (!dataSet)
        return;
    for (const TField* field : dataSet->FieldList())
        DataField->addItem(field->FieldName());
}

void TKelExprBuilder::AddDatafieldClick()
{
    const QListWidgetItem* field = DataField->currentItem();
    // Needs both halves of the name: DM.Orders with the field Amount appends DM.Orders.Amount.
    if (!field || DataSet->currentText().isEmpty())
        return;
    AddToExpression(DataSet->currentText() + QLatin1Char('.') + field->text());
}

void TKelExprBuilder::FillFunctions(int category)
{
    AvailableFunc->clear();
    const QList<TQRFunctionEntry>& library = QRFunctionLibrary();
    for (int i = 0; i < library.size(); ++i) {
        const TQRFunctionEntry& entry = library.at(i);
        // Category 0 lets every entry through; any other number must equal the entry's own
        // category.
        if (category != 0 && FunctionCategoryOf(entry.DataText()) != category)
            continue;
        auto* item = new QListWidgetItem(entry.NameText());
        item->setData(Qt::UserRole, i);
        AvailableFunc->addItem(item);
    }
    // Describes the first row in sorted order without making it current. AddFunctionClick goes by
    // the current item, not by the function described.
    ShowFunction(0);
}

void TKelExprBuilder::FunctionTypeClick()
{
    // A combo with no choice reports -1, which is treated as 0 and lists all functions.
    FillFunctions(std::max(0, FunctionType->currentIndex()));
}

void TKelExprBuilder::ShowFunction(int index)
{
    const QListWidgetItem* item =
        index >= 0 && index < AvailableFunc->count() ? AvailableFunc->item(index) : nullptr;
    // Reached for an empty list, and for row -1, which the list reports when it loses its current
    // item.
    if (!item) {
        FunctionName->clear();
        FunctionDescript->clear();
        return;
    }
    const QString description =
        QRFunctionLibrary().at(item->data(Qt::UserRole).toInt()).DescriptionText();
    // The first bar parts heading from text: "Sum|Adds up" shows "Sum" above "Adds up". Later bars
    // stay in the text, and without a bar the whole description is the heading.
    const qsizetype bar = description.indexOf(QLatin1Char('|'));
    FunctionName->setText(bar < 0 ? description : description.left(bar));
    FunctionDescript->setText(bar < 0 ? QString() : description.mid(bar + 1));
}

void TKelExprBuilder::AvailableFuncClick()
{
    ShowFunction(AvailableFunc->currentRow());
}

void TKelExprBuilder::AddFunctionClick()
{
    const QListWidgetItem* item = AvailableFunc->currentItem();
    if (!item)
        return;
    const TQRFunctionEntry& entry = QRFunctionLibrary().at(item->data(Qt::UserRole).toInt());
    InsertFunction(entry.NameText(), entry.DataText());
}

void TKelExprBuilder::InsertFunction(const QString& name, const QString& data)
{
    // After the category digit, the data string has one character for each argument. A single
    // character or none means no arguments, and the name goes in without brackets.
    if (data.size() <= 1) {
        AddToExpression(name);
        return;
    }
    QString arguments;
    for (qsizetype k = 1; k < data.size(); ++k) {
        QString argument;
        // The caption shows the call as built so far. For F with data "5XX", the first builder is
        // headed "F(<Expr>" and, after the answer A, the second "F(A, <Expr>". Answering B appends
        // F(A, B).
        if (!EditExpression(name + QLatin1Char('(') + arguments + QStringLiteral("<Expr>"),
                            argument, Root()))
            return;
        arguments += argument;
        if (k < data.size() - 1)
            arguments += QStringLiteral(", ");
    }
    // Appended in one piece after the last argument, so one undo removes the whole call.
    AddToExpression(name + QLatin1Char('(') + arguments + QLatin1Char(')'));
}

void TKelExprBuilder::AddParenteseClick()
{
    QString sub;
    const QString caption =
        Text() + QStringLiteral("(<") + LoadText(SubExpressionTextId) + QStringLiteral(">)");
    // With "A * " so far and "B + C" from the nested builder, the text becomes "A * (B + C)".
    // Cancelling leaves it untouched, whatever was built inside.
    if (EditExpression(caption, sub, Root()))
        SetText(Text() + QLatin1Char('(') + sub + QLatin1Char(')'));
}

void TKelExprBuilder::UndoClick()
{
    if (!FUndoList.isEmpty())
        SetText(FUndoList.takeFirst());
    // Disables the button once the oldest saved text has been restored.
    Undo->setEnabled(!FUndoList.isEmpty());
}

void TKelExprBuilder::ClearClick()
{
    SetText(QString());
}
