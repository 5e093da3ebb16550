#pragma once

// The expression builder: a modal dialog in which the user puts together the text of a report
// expression from operators, constants, data fields, functions of the report function library
// and bracketed sub-expressions, with an undo of the last insertions. It builds text only: the
// result is neither parsed nor checked.

#include "design/fieldlist.h"
#include "platform/components/form.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The data sets the builder offers for `root` (the design window it builds for); `all` adds
// those of the loaded data modules. Start-up installs the design surface's GetDataSetList.
using TDataSetListProc = std::function<TDataSetList(TComponent* root, bool all)>;
extern TDataSetListProc DataSetListProc;
// The builder's own lister: root's data sets and its data modules' (named Module.DataSet), and
// with `all` those of every loaded data module.
TDataSetList DefaultDataSetList(TComponent* root, bool all);

// Runs the builder on `expr` with `caption` above it, offering root's data sets; true after OK.
// `expr` holds the builder's text afterwards in either case.
bool EditExpression(const QString& caption, QString& expr, TComponent* root);

// The category of a function library entry: the digit its data string begins with; an entry
// whose data begins otherwise counts as Other (7).
int FunctionCategoryOf(const QString& data);

class TKelExprBuilder : public TForm
{
    Q_OBJECT

public:
    // The function categories, index = category number.
    static constexpr int OtherCategory = 7;

    explicit TKelExprBuilder(TComponent* owner);

    void FormCreate();
    // Offers root's data sets afresh, the first one chosen.
    void FormActivate();
    void AddNumericClick();
    void DataSetChange();
    void AddDatafieldClick();
    void FunctionTypeClick();
    void AvailableFuncClick();
    void AddFunctionClick();
    void AddParenteseClick();
    void ClearClick();
    void UndoClick();

    // Appends `piece`, keeping the text before it for Undo.
    void AddToExpression(const QString& piece);
    // Lists the library's functions of `category` (0: all), sorted by name.
    void FillFunctions(int category);
    // Shows the heading and text of the listed function at `index`; empty beyond the list.
    void ShowFunction(int index);
    // Asks for each argument in a nested builder, then appends Name(arguments); a cancelled
    // argument appends nothing.
    void InsertFunction(const QString& name, const QString& data);

    QString Text() const;
    void SetText(const QString& text);
    int UndoCount() const { return int(FUndoList.size()); }

    QLabel* CurrentExpr = nullptr;
    QLabel* Element = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Undo = nullptr;
    QPushButton* Clear = nullptr;
    QGroupBox* ConstantGB = nullptr;
    QLineEdit* aConstant = nullptr;
    QComboBox* ConstantType = nullptr;
    QPushButton* AddNumeric = nullptr;
    QGroupBox* DataFieldGB = nullptr;
    QComboBox* DataSet = nullptr;
    QListWidget* DataField = nullptr;
    QPushButton* AddDatafield = nullptr;
    QGroupBox* FunctionGB = nullptr;
    QComboBox* FunctionType = nullptr;
    QListWidget* AvailableFunc = nullptr;
    QLabel* FunctionName = nullptr;
    QLabel* FunctionDescript = nullptr;
    QPushButton* AddFunction = nullptr;
    QGroupBox* OperatorsGB = nullptr;

    // The root whose data sets are offered (not owned).
    QPointer<QObject> FRoot;

protected:
    void Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QGroupBox* CreateOperators();
    TComponent* Root() const;

    // Earlier texts of the expression, the most recent first.
    QStringList FUndoList;
    // The data sets DataSet lists, in its order.
    TDataSetList m_dataSets;
};
