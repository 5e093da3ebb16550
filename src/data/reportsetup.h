#pragma once

// The page setup of a report, and the one application-wide instance that holds the defaults
// every new report receives.
//
// A report's own setup: create it owned by the application, SetReport, Execute; on OK the
// settings are written to the report (RunReportSetup does all of it and marks the report's
// window modified). The defaults: frmReportSetUp, created at start-up; ApplyToReport gives a
// new report the stored defaults (File New, the wizard), Execute shows them for editing. They
// are read from the settings section "DefReport" when first needed and written back each time
// the defaults dialog is confirmed. The wizard reads the defaults from the edits MTop, MBottom,
// MLeft, MRight and CSpace (in the unit PUnits shows) after FormInit when NeedInit is set.

#include "platform/components/form.h"
#include "platform/components/graphics.h"
#include "platform/report/qrtypes.h"

#include <QHash>
#include <QPointer>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TColorSwatch;
class TLanguage;
class TLengthEditFilter;
class TQuickRep;

class TfrmReportSetUp : public TForm
{
    Q_OBJECT

public:
    explicit TfrmReportSetUp(TComponent* owner);
    ~TfrmReportSetUp() override;

    // A report's own setup: the dialog shows `report`'s settings.
    void SetReport(TQuickRep* report);
    TQuickRep* Report() const;
    void LoadFromReport();
    // Writes the settings to `report` (nothing for null): the units first, so that the lengths
    // are taken in the unit chosen. For frmReportSetUp it loads the defaults first when they
    // have not been loaded yet, and gives the report the default character set.
    void ApplyToReport(TQuickRep* report);
    // Shows the dialog modally. On OK a report's own setup is applied to its report, and the
    // defaults dialog makes its settings the defaults and stores them; Cancel puts every
    // control back as it was. True when confirmed.
    bool Execute();
    // After a confirmed Execute: whether the report's settings changed.
    bool ReportChanged() const { return m_reportChanged; }

    // Turns the form into the defaults dialog and loads the stored defaults.
    void FormInit();
    void LoadDefaults();
    void SaveDefaults();
    // Clears the combo, adds the five unit names in order and selects `unit`.
    void FillUnitsCombo(TQRUnit unit, QComboBox* combo);
    bool IsDefaults() const;

    void FormShow();
    // OK: refused with a message while the page would leave no room to print.
    void btnOkClick();
    void PUnitsChange();
    void btnColorClick();
    void Language1Init();

    // Paper size group.
    QGroupBox* gbPaperSize = nullptr;
    QComboBox* pPaperSize = nullptr;
    QComboBox* pOrientation = nullptr;
    QLabel* lbPWidth = nullptr;
    QLineEdit* pWidth = nullptr;
    QLabel* lbPLength = nullptr;
    QLineEdit* pLength = nullptr;
    QLabel* lbPUnits = nullptr;
    QComboBox* PUnits = nullptr;
    // Margins.
    QGroupBox* gbMargins = nullptr;
    QLabel* lbMTop = nullptr;
    QLineEdit* MTop = nullptr;
    QLabel* lbMBottom = nullptr;
    QLineEdit* MBottom = nullptr;
    QLabel* lbMLeft = nullptr;
    QLineEdit* MLeft = nullptr;
    QLabel* lbMRight = nullptr;
    QLineEdit* MRight = nullptr;
    // Columns.
    QGroupBox* gbColumns = nullptr;
    QLabel* lbCColumns = nullptr;
    QSpinBox* CColumns = nullptr;
    QLabel* lbCSpace = nullptr;
    QLineEdit* CSpace = nullptr;
    // Font and character set.
    QGroupBox* gbFont = nullptr;
    QComboBox* FontName = nullptr;
    QLabel* lbFontSize = nullptr;
    QComboBox* FontSize = nullptr;
    QGroupBox* gbCharSet = nullptr;
    QComboBox* cbCharSet = nullptr;
    // Page frame.
    QGroupBox* gbPageFrame = nullptr;
    QCheckBox* fTop = nullptr;
    QCheckBox* fRight = nullptr;
    QCheckBox* fBottom = nullptr;
    QCheckBox* fLeft = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* lbFColor = nullptr;
    TColorSwatch* FColor = nullptr;
    QPushButton* btnColor = nullptr;
    QLabel* lbFWidth = nullptr;
    QSpinBox* fWidth = nullptr;
    // Other.
    QGroupBox* gbOther = nullptr;
    QCheckBox* FirstHeader = nullptr;
    QCheckBox* LastFooter = nullptr;
    QCheckBox* StartingEtiket = nullptr;
    // Buttons.
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

    // Set at creation, cleared by the first Execute or showing: until then nothing has been
    // shown and nothing is stored.
    bool NeedInit = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Everything the controls hold, to put them back on Cancel.
    struct TControlValues;
    TControlValues ReadControls() const;
    void WriteControls(const TControlValues& values);
    QList<QLineEdit*> LengthEdits() const;
    // Lengths down the page (length, top and bottom margins) as against across it.
    bool IsVertical(const QLineEdit* edit) const;
    // The length an edit holds, in tenths of a millimetre, when its text is in `units`.
    long double LengthOf(const QLineEdit* edit, TQRUnit units) const;
    // The unit the lengths are shown in: the last complete unit name of PUnits.
    std::optional<TQRUnit> ShownUnits() const;
    void ShowLength(QLineEdit* edit, long double tenthMM, TQRUnit units, const QString& text);
    // Whether the settings, applied, leave room on the page to print.
    bool PageHasRoom();
    void SelectCharSet(const QString& ident);
    void BuildControls();

    QPointer<TQuickRep> FReport;
    QString FOldUnits;
    QString FNewUnits;
    TLengthEditFilter* m_lengths = nullptr;
    // The exact length behind a length edit's rounded text: while the edit shows `text` in
    // `units`, it holds `tenthMM`. Set by LoadFromReport and by every unit change, so that
    // neither an untouched OK nor a change of unit rounds a length.
    struct TShownLength
    {
        long double tenthMM = 0;
        QString text;
        TQRUnit units = QRTypes::MM;
    };
    QHash<const QLineEdit*, TShownLength> m_shownLengths;
    // What LoadFromReport showed: the character set is written only when another was chosen.
    QString m_shownCharSet;
    bool m_reportChanged = false;
};

// The defaults for new reports, created at start-up and living until exit.
extern QPointer<TfrmReportSetUp> frmReportSetUp;

// A report's own setup, as the Report options command and the report panel run it: the dialog
// on `report`, and on OK the report's design window marked modified when something changed.
// True when the user confirmed.
bool RunReportSetup(TQuickRep* report);
