#pragma once

// The field definitions of a table or query: its columns become persistent field objects owned
// by the data set's owner (stored with the report or data module), and the display format of
// number fields and the precision of float fields are edited at once, without a cancel.

#include "platform/components/form.h"

#include <QList>
#include <QPointer>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TDataSet;
class TField;
class TFieldDef;
class TLanguage;

// `text` with every blank replaced by "_".
QString SpacesToUnderscores(const QString& text);

class TfrmFieldDef : public TForm
{
    Q_OBJECT

public:
    explicit TfrmFieldDef(TComponent* owner);
    ~TfrmFieldDef() override;

    TDataSet* DataSet() const;
    // The data set whose fields are defined; its field objects are made, kept or freed at once
    // (FormShow), so the dialog shows them whether or not it is ever shown.
    void SetDataSet(TDataSet* dataSet);

    // The field objects listed, in list order.
    QList<TField*> ListedFields() const;
    TField* SelectedField() const;

    void FormShow();
    void FormDestroy();
    void FieldsClick();
    void edDisplayChange();
    void edPrecisionChange();
    void btnHelpClick();
    void Language1Init();

    QListWidget* Fields = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* lbDisplay = nullptr;
    QLineEdit* edDisplay = nullptr;
    QLabel* lbPrecision = nullptr;
    QSpinBox* edPrecision = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Names a field just made for `def`: data set, "_", the definition's name (blanks and other
    // characters no name may hold as "_"), and the first number that makes it unique in the
    // owner when that name is taken.
    void NameField(TField* field, const TFieldDef& def) const;
    void AddEntry(TField* field);

    QPointer<TDataSet> FDataSet;
    QPointer<TField> FField;
    QList<QPointer<TField>> m_fields; // the field of each list entry
};
