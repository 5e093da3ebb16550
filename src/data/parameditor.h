#pragma once

// The parameter editor of a query: data type, value source and value of its parameters. Every
// change is written into the query's parameters at once and acts on all selected parameters,
// so one change can set several at once.

#include "platform/components/form.h"
#include "platform/db/fieldtype.h"

#include <QList>
#include <QPointer>
#include <functional>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TLanguage;
class TParam;
class TQuery;

class TfrmSQLParams : public TForm
{
    Q_OBJECT

public:
    explicit TfrmSQLParams(TComponent* owner);

    // The data types of cbDataType, entry by entry.
    static TFieldType DataTypeOfEntry(int index);
    // The entry of `type`; -1 for a type the list does not offer.
    static int EntryOfDataType(TFieldType type);

    // Lists the query's parameters (none for null) and shows the first.
    void SetQuery(TQuery* query);
    TQuery* Query() const;

    void FormCreate();
    void ClearValue();
    void ParamEnter();
    void cbDataTypeChange();
    void rgValueClick(int choice);
    // Stores a typed value into every selected parameter; false (with a beep, the focus kept in
    // the edit) when a parameter refused it.
    bool edValueExit();
    void btnHelpClick();
    void Language1Init();

    // Called after each change written into the parameters (the caller marks its data
    // modified).
    std::function<void()> OnChange;

    QListWidget* Param = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* lbDataType = nullptr;
    QComboBox* cbDataType = nullptr;
    QGroupBox* rgValue = nullptr;
    QRadioButton* rbRuntime = nullptr;
    QRadioButton* rbMaster = nullptr;
    QLabel* lbValue = nullptr;
    QLineEdit* edValue = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TParam* CurrentParam() const;
    // The parameters of the selected entries, in list order.
    QList<TParam*> SelectedParams() const;
    void ChooseValue(int choice);
    void Changed();

    QPointer<TQuery> FQuery;
    QList<QPointer<TParam>> m_params; // the parameter of each list entry
    QButtonGroup* m_valueGroup = nullptr;
};
