#pragma once

// A design window: one report laid out at design time, with its selection, file name,
// modified mark, data module and its own data window.

#include "design/paramlist.h"
#include "design/windowcontracts.h"

#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QStatusBar;
class TFeedbackOverlay;
class TKelDataModule;
class TKelSelList;
class TQuickRep;
class TReader;
class TWriter;

// Edit-command flags of GetEditFlags.
enum TKelEditFlag : int {
    efCopy = 1,
    efPaste = 2,
    efDelete = 4,
    efCut = 8,
    efSendToBack = 16,
    efBringToFront = 32,
};

// Lock bits of a control's Tag.
constexpr qint32 TagNoDelete = 1;
constexpr qint32 TagNoEdit = 2;
constexpr qint32 TagNoMove = 4;

// Neither `control` nor a control placed on it (of the same owner) is locked against deletion.
bool CanDeleteControl(const TControl* control);

class TCustomKelDesignForm : public TForm
{
    Q_OBJECT

public:
    explicit TCustomKelDesignForm(TComponent* owner);
    ~TCustomKelDesignForm() override;

    // 1. Places the window below the main window (or at the top with auto-hide).
    virtual void PositionWindow();
    // 2. Marks the report modified and updates the captions.
    virtual void SetModified();
    // 3-6. Around reading and writing the report file.
    virtual void BeforeLoad() {}
    virtual void AfterLoad();
    virtual void BeforeSave();
    virtual void AfterSave() {}
    // 7. Window caption (title, file name or "Untitled", then the modified mark).
    virtual void UpdateCaption();
    // 8-10.
    virtual void CreateDataForm();
    virtual void ShowDataForm();
    virtual void CloseWindow();
    // 11-16. Report files. Save and SaveAs tell whether the report was written.
    virtual bool Save();
    virtual bool SaveAs();
    virtual bool SaveToFile(const QString& fileName);
    virtual bool LoadFromFile(const QString& fileName);
    virtual bool Open();
    virtual void FreeComponents();
    // 17. Re-finds the report and applies the band-name setting.
    virtual void FixupReport();
    // 18. Click selection, with Shift and Ctrl read from the keyboard.
    virtual void SelectComponent(TControl* control);
    // 19, 20. Field names DataSet.Field and DataModule.DataSet.Field.
    virtual void RebuildFieldList();
    virtual void GetFieldList(QStringList& items);
    // 21, 22. The selection walk.
    virtual void SelectionReset();
    virtual TControl* SelectionNext();
    // Drops the entries of destroyed controls; a walk under way goes on with the next control.
    void PurgeSelection();
    // 23, 24. Clipboard.
    virtual void CopySelection();
    virtual void PasteComponents();
    // 25.
    virtual void UpdateEditCommands();
    // 26, 27. Data sets of the data module and the window.
    virtual void OpenData();
    virtual void CloseData();
    // 28. The status line for the control under the mouse.
    virtual void ShowStatus(TControl* /*control*/) {}

    // Nesting bracket around changes; the outermost pair repaints the window when it closes.
    void BeginUpdate();
    void EndUpdate();
    // Marks every owned component except grab handles (and the scroll area) as designing and
    // installs the designer on them.
    void MarkDesigning();
    void InvalidateFieldList();
    void SetDataForm(TCustomKelDBForm* form);
    void SetDataModule(TComponent* module);

    // Editing.
    void DeleteSelection();
    // Modes 0-11: align edges, centres, centre in band, equal spacing, z-order.
    void AlignSelection(int mode);
    void SendSelectionToBack();
    void BringSelectionToFront();
    // Lowers or raises every selected control; marks the report modified when the order changed.
    void RestackSelection(void (QWidget::*restack)());
    int GetEditFlags();
    void RefreshHandles();
    // Move feedback and drop, in screen deltas from the press.
    void StartDrag(int dx, int dy);
    void DragMove(int dx, int dy);
    // Moves the selection; true when a control's position changed.
    bool MoveSelection(int dx, int dy);

    // The designer hook of this window (the main window's DesignerHook); filters the
    // designing widgets' input.
    TKelDesigner* Designer() const;
    void SetDesigner(TKelDesigner* designer);
    // The widget whose children are the report (the scroll area's content in TfrmKelDesign).
    virtual QWidget* ReportParentWidget() { return this; }
    // The report's ReportTitle; empty without a report.
    QString ReportTitle() const;

    // The query parameters asked for before a print or preview, and dropping them again.
    bool EditParams();
    void ClearParams();
    // The DataModule pseudo-property: the data module's Name, written when there is one.
    void DefineProperties(TFiler& filer) override;
    void ReadDataModule(TReader& reader);
    void WriteDataModule(TWriter& writer);
    // A form of another program read as the file's root keeps its class (Kept().ClassName) and
    // the place and size it was read with: this window's own place on the screen is not the
    // form's. This program's windows write where they are.
    int StreamedBound(TBound bound) const override;
    void SetStreamedBound(TBound bound, int value) override;
    bool IsPropertyStored(const QString& name) const override;

    bool Closing = false;
    int UpdateCount = 0;
    QPointer<TQuickRep> Report;
    bool Modified = false;
    QPointer<TCustomKelDBForm> DataForm;
    std::unique_ptr<TKelSelList> Selection;
    int SelectionIndex = -1;
    bool FieldListValid = false;
    QString FileName;
    // The file's root was the report itself, as in reports made elsewhere: it is written so
    // again, under the class name it had.
    bool ReportRoot = false;
    // The window's caption as the file gave it (a form of another program has one), written
    // back as it was; the title bar shows the report's title or file name instead.
    QString FileCaption;
    // The data module whose data sets the report uses (a TKelDataModule).
    TComponentRef<TComponent> DataModule;
    TParamList ParamList;
    QStringList FieldList;

protected:
    // Window activation: fix up the report, enable the report commands, become active.
    void Activate() override;
    // The steps that need the derived window: the main window's list, the data window and
    // the field list. The concrete window calls it last in its constructor.
    void FinishConstruction();
    TFeedbackOverlay* Overlay();
    void ReleaseOverlay();

private:
    // Forgets what the last file read said about its root.
    void ForgetFileRoot();
    bool ForeignRoot() const;
    void DrawMoveFeedback(int dx, int dy);
    void EraseMoveFeedback();

    // Guarded: the hook lives with the main window, which may go first.
    QPointer<TKelDesigner> m_designer;
    QPointer<TFeedbackOverlay> m_overlay;
    std::array<std::optional<int>, 4> m_fileBounds; // by TBound, as the file's root had them
};

// The concrete design window: a status line under a scroll area that holds the report.
// Holds one BeginUpdate / EndUpdate bracket of a design window for its scope.
class TDesignUpdateLock
{
public:
    explicit TDesignUpdateLock(TCustomKelDesignForm* form) : m_form(form) { m_form->BeginUpdate(); }
    ~TDesignUpdateLock() { m_form->EndUpdate(); }
    TDesignUpdateLock(const TDesignUpdateLock&) = delete;
    TDesignUpdateLock& operator=(const TDesignUpdateLock&) = delete;

private:
    TCustomKelDesignForm* m_form;
};

class TfrmKelDesign : public TCustomKelDesignForm
{
    Q_OBJECT

public:
    explicit TfrmKelDesign(TComponent* owner);
    ~TfrmKelDesign() override;

    void AfterLoad() override;
    void BeforeSave() override;
    void AfterSave() override;
    void CreateDataForm() override;
    void FreeComponents() override;
    void ShowStatus(TControl* control) override;
    QWidget* ReportParentWidget() override;

    // The close question; true when the window may close.
    bool FormCloseQuery();
    void FormKeyDown(int key);
    static QString UnitsName(int units);

    bool CloseQuery() override;

    QPointer<QStatusBar> Status;
    QPointer<QScrollArea> ReportOwner;

protected:
    // A closed design window frees itself.
    void DoClose(TCloseAction& action) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab does not walk the report's controls: it beeps.
    bool focusNextPrevChild(bool next) override;

private:
    void CreateStatusAndOwner();
    // Puts the report at the top left of the scroll area's sheet.
    void PlaceReport();
};

// Creates the data window of a report (installed by the data-window unit at start-up).
extern std::function<TCustomKelDBForm*(TCustomKelDesignForm* owner)> CreateReportDataForm;

// Gives a report or band its band-name label (a TQRName owned by and parented to it).
void CreateBandNameLabel(TControl* band);

// Suspend and resume painting of a control's window around a file write.
void LockFormUpdate(QWidget* control);
void UnlockFormUpdate(QWidget* control);
