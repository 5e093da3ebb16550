#pragma once

// The report wizard: a new report from a few choices, one page at a time (the kind of report,
// its table or query, the fields in print order, the fonts, a title and a frame, the page
// layout). Create on the last page builds the report in a new design window.
//
// The wizard browses with a table and a query of its own (TblM, SqlM); the report receives
// copies of their settings, never the objects. Steps: 0 is the first page; a simple report on
// a table runs 100-105, on a query 110-115, mailing labels 300-305 and 310-315; the offset
// from the first step names the page (source, fields, fonts, title and frame, page layout,
// final). Any other number is no step and leads back to step 0.

#include "design/designform.h"
#include "platform/components/form.h"

#include <QGroupBox>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TCustomKelDesignForm;
class TDBDataSet;
class TDataSet;
class TDropDown;
class TFont;
class TKelButton;
class TLanguage;
class TLengthEditFilter;
class TQRBand;
class TQRLabel;
class TQuery;
class TTable;

// A group box of exclusive choices with an item index, as the wizard's pages use them.
class TWizardRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    TWizardRadioGroup(const char* name, int itemCount, QWidget* parent);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QList<QAbstractButton*> Items() const;

    std::function<void()> OnClick;

private:
    QButtonGroup* m_group = nullptr;
};

class TfrmReportWizard : public TForm
{
    Q_OBJECT

public:
    // Pages by index.
    enum TWizardPage {
        pgFirst = 0,
        pgTable = 1,
        pgQuery = 2,
        pgFields = 3,
        pgFonts = 4,
        pgLabels = 5,
        pgMasterDetail = 6,
        pgReportSettings = 7,
        pgDummy = 8,
        pgFinal = 9,
    };

    explicit TfrmReportWizard(TComponent* owner);
    ~TfrmReportWizard() override;

    void SetStepRange(int first, int last, int& step);
    int GetStep() const { return FStep; }
    void SetStep(int step);
    int FirstStep() const { return FFirstStep; }
    int LastStep() const { return FLastStep; }
    int PageIndex() const;

    // Builds the report in a new design window and shows it; null (after the error was shown)
    // when the build failed, leaving nothing half-made behind.
    TCustomKelDesignForm* CreateReport();

    void FormCreate();
    void btnPrevClick();
    void btnNextClick();
    void btnCancelClick();
    void PagesPageChanged();
    void ReportOptionsExit();
    void tblDataBaseChange();
    void TblNameChange();
    void TblNameEnter();
    void TblIndexEnter();
    void SqlDataBaseChange();
    void SQLMemoEnter();
    void SQLMemoExit();
    void ParamsClick();
    void btnAddOneClick();
    void btnAddAllClick();
    void btnDeleteOneClick();
    void BtnDeleteAllClick();
    void MoveUpClick();
    void MoveDownClick();
    void FNameM1Change(TDropDown* sender);
    void FSizeD1Change(TDropDown* sender);
    void SpeedButton1Click(TKelButton* sender);
    void Language1Init();

    // What the builder reads.
    TDBDataSet* DataSet() const { return FDataSet; }
    const QStringList& LayoutFields() const { return *FLayoutFields; }
    int Arrange() const { return FArrange; }
    // The fonts of the samples by their drop-downs' Tag: 1 caption, 2 fields (3, 4 unused).
    TFont* SampleFont(int tag) const;
    // The report the last Create built, null when none was built.
    TCustomKelDesignForm* BuiltReport() const { return m_built; }

    // The buttons and pages.
    QLabel* pnlImages = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;
    // Page 0.
    QLabel* ROCaption = nullptr;
    TWizardRadioGroup* ReportOptions = nullptr;
    TWizardRadioGroup* MainDataSet = nullptr;
    TWizardRadioGroup* DetaildataSet = nullptr;
    // Page 1.
    QLabel* TblCaption = nullptr;
    QLabel* lbDatabase = nullptr;
    QLabel* lbTableName = nullptr;
    QLabel* lbIndex = nullptr;
    TDropDown* tblDataBase = nullptr;
    TDropDown* TblName = nullptr;
    TDropDown* TblIndex = nullptr;
    // Page 2.
    QLabel* SQLCaption = nullptr;
    QLabel* lbSqlDataBase = nullptr;
    QLabel* SQLStatements = nullptr;
    TDropDown* SqlDataBase = nullptr;
    QPlainTextEdit* SQLMemo = nullptr;
    QPushButton* Params = nullptr;
    // Page 3.
    QLabel* FieldsCaption = nullptr;
    TWizardRadioGroup* PrintArrange = nullptr;
    QGroupBox* ExtraBands = nullptr;
    QCheckBox* Summary = nullptr;
    QCheckBox* Pagefooter = nullptr;
    QLabel* lbAvailibleFields = nullptr;
    QLabel* lbFieldsToPrint = nullptr;
    QListWidget* AvailibleFields = nullptr;
    QListWidget* PrintFields = nullptr;
    QPushButton* btnAddOne = nullptr;
    QPushButton* btnAddAll = nullptr;
    QPushButton* btnDeleteOne = nullptr;
    QPushButton* BtnDeleteAll = nullptr;
    TKelButton* MoveUp = nullptr;
    TKelButton* MoveDown = nullptr;
    // Page 4.
    QLabel* FontsCaption = nullptr;
    QGroupBox* MasterSettings = nullptr;
    QGroupBox* DetailSettings = nullptr;
    TDropDown* FNameM1 = nullptr;
    TDropDown* FSizeM1 = nullptr;
    TDropDown* FNameM2 = nullptr;
    TDropDown* FSizeM2 = nullptr;
    TDropDown* FNameD1 = nullptr;
    TDropDown* FSizeD1 = nullptr;
    TDropDown* FNameD2 = nullptr;
    TDropDown* FSizeD2 = nullptr;
    QLabel* MFontCaption = nullptr;
    QLabel* MFontFields = nullptr;
    QLabel* DFontCaption = nullptr;
    QLabel* DFontFields = nullptr;
    QList<TKelButton*> StyleButtons; // SpeedButton1..3, 5..7, 9..11, 13..15 by Tag
    QList<TKelButton*> TransparentButtons; // MTransparent1..4, one per row, without effect
    // Page 5.
    QLabel* lbLabels = nullptr;
    QGroupBox* gbMargins = nullptr;
    QLineEdit* MTop = nullptr;
    QLineEdit* MBottom = nullptr;
    QLineEdit* MLeft = nullptr;
    QLineEdit* MRight = nullptr;
    QList<QLabel*> UnitLabels; // Label1..Label5
    QGroupBox* gbColumns = nullptr;
    QSpinBox* CColumns = nullptr;
    QLineEdit* CSpace = nullptr;
    TKelButton* Portrait = nullptr;
    TKelButton* LandScape = nullptr;
    QLabel* Orientation = nullptr;
    // Page 7.
    QLabel* lbReportSettings = nullptr;
    QLabel* lbReportTitle = nullptr;
    QLineEdit* ReportTitle = nullptr;
    QGroupBox* Frame = nullptr;
    TKelButton* Framed = nullptr;
    TKelButton* SpeedButton8 = nullptr;
    QLabel* lbReportFrame = nullptr;
    // Page 8: the measuring labels of the builder.
    TQRLabel* WidthLabel = nullptr;
    TQRLabel* CWidthLabel = nullptr;
    TQRLabel* HeightLabel = nullptr;
    TQRLabel* CHeightLabel = nullptr;
    // Page 9.
    QLabel* lbFinal = nullptr;

    TLanguage* Language1 = nullptr;
    TTable* TblM = nullptr;
    TQuery* SqlM = nullptr;
    // The detail table and query of a master-detail report the wizard does not make.
    TTable* TblD = nullptr;
    TQuery* SqlD = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void ShowSample(int tag);
    QWidget* AddPage(const char* name);
    void LeaveStep(int newStep, bool& stay);
    void EnterStep();
    bool OpenSource(TDBDataSet* dataSet);
    bool IsTableStep(int step) const;
    bool IsQueryStep(int step) const;
    bool IsFieldsStep(int step) const;
    QLabel* SampleOfTag(int tag) const;
    void UpdateParamsButton();
    static QStringList ListItems(const QListWidget* list);

    // The builder (reportwizardbuilder.cpp).
    void BuildReport(TCustomKelDesignForm* form);
    int FieldWidth(const QString& fieldName) const;
    // Places one printable per layout field side by side from (2, 2), starting a new row at the
    // band's right edge; the band grows by each row. The Build functions grow the band from the
    // height it has: BuildReport starts each at 0.
    void PlaceInRows(TQRBand* band, int lineHeight,
                     const std::function<void(const QString&, int, int)>& place);
    void BuildHorizontalFields(TQRBand* band, TDataSet* dataSet);
    void BuildVerticalFields(TQRBand* band, TDataSet* dataSet, bool withCaptions);
    void BuildColumnHeader(TQRBand* band);

    TDBDataSet* FDataSet = nullptr;
    int FStep = 0;
    int FFirstStep = 100;
    int FLastStep = 105;
    bool FTablesLoaded = false;
    bool FIndexesLoaded = false;
    int FArrange = 0;
    QStringList FFieldList;
    QStringList* FLayoutFields = &FFieldList;
    TLengthEditFilter* m_lengthFilter = nullptr;
    std::array<std::unique_ptr<TFont>, 4> m_sampleFonts;
    QPointer<TCustomKelDesignForm> m_built;
};

// The Wizard command: runs the wizard modally; the report it builds, or null.
TCustomKelDesignForm* RunReportWizard(TComponent* owner);
