#pragma once

// The rich-text editor: a small word processor over QTextEdit with File and Edit menus, a
// formatting strip, a ruler whose three markers set the paragraph's indents, a status bar and
// OK / Cancel. Its texts are fixed English. The caller hands the text in with SetRichText and
// takes it back with RichText after OK; the editor's own file commands work on other files.

#include "platform/components/form.h"

#include <QString>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTextCharFormat;
class QTextEdit;
class TMPanel;
class TPanelManager;
class TRuler;
class TRulerMarker;
class TSpeedButton;

class TfrmRTFEdit : public TForm
{
    Q_OBJECT

public:
    explicit TfrmRTFEdit(TComponent* owner);

    // Shows `source` (RTF or plain lines) with `defaultFont` for text that sets none of its own
    // and clears the modified flag. Gives what was wrong when the text could not be read
    // completely (the editor then shows what could be read), else an empty string.
    QString SetRichText(const QString& source, const QFont& defaultFont);
    // The editor's text as RTF.
    QString RichText() const;
    QString DocName() const { return FDocName; }

    // Handlers, named as the form binds them.
    void FormCreate();
    void FormShow();
    void FormResize();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void SelectFont();
    void FontNameChange(int index);
    void FontSizeChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignButtonClick(TSpeedButton* sender);
    void BulletsButtonClick();
    void SelectionChange();
    void RichEditChange();
    void RulerResize();
    void RulerItemMouseDown(TRulerMarker& marker, int x);
    void RulerItemMouseMove(TRulerMarker& marker, int x);
    void FirstIndMouseUp();
    void LeftIndMouseUp();
    void RightIndMouseUp();

    // The gutter between the editor's edge and its text, on both sides.
    static constexpr int Gutter = 6;
    // The document name until the text is opened from or saved to a file.
    static QString UntitledName() { return QStringLiteral("Untitled"); }

    TPanelManager* PanelManager1 = nullptr;
    TMPanel* MPanel1 = nullptr;
    TMPanel* MPanel2 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* UndoButton = nullptr;
    TSpeedButton* CutButton = nullptr;
    TSpeedButton* CopyButton = nullptr;
    TSpeedButton* PasteButton = nullptr;
    QComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    TSpeedButton* BoldButton = nullptr;
    TSpeedButton* ItalicButton = nullptr;
    TSpeedButton* UnderlineButton = nullptr;
    TSpeedButton* LeftAlign = nullptr;
    TSpeedButton* CenterAlign = nullptr;
    TSpeedButton* RightAlign = nullptr;
    TSpeedButton* BulletsButton = nullptr;
    TRuler* Ruler = nullptr;
    QFrame* RulerLine = nullptr;
    TRulerMarker* FirstInd = nullptr;
    TRulerMarker* LeftInd = nullptr;
    TRulerMarker* RightInd = nullptr;
    QTextEdit* Editor = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPosition = nullptr;
    QLabel* StatusModified = nullptr;
    QLabel* StatusSpare = nullptr;
    QMenuBar* MainMenu = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* EditUndoItem = nullptr;
    QAction* EditCutItem = nullptr;
    QAction* EditCopyItem = nullptr;
    QAction* EditPasteItem = nullptr;
    QAction* miEditFont = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildStrip();
    void BuildRuler();
    TSpeedButton* AddStripButton(const char* name, const QString& glyph, int left,
                                 const QString& hint);
    void FillFontNames();
    void SetDocName(const QString& name);
    // False when the user cancelled or the save failed: the command that asked stops.
    bool AskSaveChanges();
    // False when the file could not be opened: the text stays.
    bool OpenDocument(const QString& fileName);
    bool SaveDocument(const QString& fileName);
    void SetTextMargins();
    void ShowCaretPosition();
    void ShowModifiedState(bool modified);
    // Changes the selection's characters, or with nothing selected the format typed next.
    void ChangeCurrentAttributes(const QTextCharFormat& format);
    QFont CurrentFont() const;
    // The paragraph's indents in whole points, as the ruler shows them.
    void ParagraphIndents(int& first, int& left, int& right) const;
    void SetParagraphIndents(int first, int left, int right);
    void MoveMarker(TRulerMarker& marker, int x);
    int RulerWidth() const;

    QString FDocName;
    bool FSyncing = false;
    int FDragOffset = 0;
    bool FDragActive = false;
    QString FProgramDir;
};
