#pragma once

#include "modalresult.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// The dialogs seam: every message box, file, colour, font and printer dialog and every modal
// form of the program goes through one replaceable handler, so tests answer them by script
// (TScriptedDialogHandler) instead of blocking. The default handler shows the real Qt dialogs.

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes | mbNo | mbCancel);
constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes | mbNo);
constexpr TMsgDlgButtons mbOKCancel = TMsgDlgButtons(mbOK | mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = TMsgDlgButtons(mbAbort | mbRetry | mbIgnore);

// The result a button gives; mrNone for mbHelp.
TModalResult ButtonResult(TMsgDlgBtn button);
// Whether a box with `buttons` can end with `result` (mrCancel always can: the box is closed).
bool ButtonsOffer(TMsgDlgButtons buttons, TModalResult result);

struct TMessageRequest
{
    QString caption;
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    int helpContext = 0;
};

struct TFileRequest
{
    enum TKind { Open, Save };
    TKind kind = Open;
    QString caption;
    // In the class library's form: "Label|*.KTX;*.KRP|Other label|*.KDM".
    QString filter;
    int filterIndex = 1; // 1-based, as the class library counts
    QString defaultExt;  // without the point, appended to a name that has no extension
    QString initialDir;
    QString fileName;
    bool fileMustExist = false;
    bool overwritePrompt = false;
    bool allowMultiSelect = false;
    // Open only: the dialog offers an "Open as read-only" box, unticked.
    bool offerReadOnly = false;
};

struct TFileAnswer
{
    bool accepted = false;
    QStringList files;
    int filterIndex = 1;
    bool readOnly = false; // the offered read-only box was ticked
    QString fileName() const { return files.value(0); }
};

enum class TPrinterDialogKind { Setup, Print };

class TDialogHandler
{
public:
    virtual ~TDialogHandler() = default;

    virtual TModalResult Message(const TMessageRequest& request) = 0;
    virtual TFileAnswer File(const TFileRequest& request) = 0;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<QColor> Color(const QColor& initial) = 0;
    virtual std::optional<QFont> Font(const QFont& initial) = 0;
    // True when the user confirmed; the printer then holds the choices.
    virtual bool Printer(QPrinter& printer, TPrinterDialogKind kind) = 0;
    // Runs `form` modally and gives its result: a TForm's own modal loop, a QDialog's result, or
    // for another widget its "ModalResult" property once it is hidden (mrCancel for mrNone).
    // TForm::ShowModal comes here too while a scripted handler is installed.
    virtual TModalResult ShowModal(QWidget* form) = 0;
    // The system's warning sound.
    virtual void Beep();
};

// The installed handler, or the default one that shows Qt's dialogs.
TDialogHandler& DialogHandler();
// Installs `handler` (nullptr: the default) and gives back the one it replaces.
TDialogHandler* SetDialogHandler(TDialogHandler* handler);

// Installs a handler for its own lifetime.
class TDialogHandlerScope
{
public:
    explicit TDialogHandlerScope(TDialogHandler& handler) : m_previous(SetDialogHandler(&handler))
    {
    }
    ~TDialogHandlerScope() { SetDialogHandler(m_previous); }
    TDialogHandlerScope(const TDialogHandlerScope&) = delete;
    TDialogHandlerScope& operator=(const TDialogHandlerScope&) = delete;

private:
    TDialogHandler* m_previous;
};

// The calls the program makes. A message box without a caption gets the caption of its type
// ("Warning", "Error", "Information", "Confirm"), a custom one the application's name.
TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);
// A plain box with an OK button.
void ShowMessage(const QString& text);
// A box with its own caption, e.g. the "???" OK/Cancel question of a stream read error.
TModalResult MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons,
                        TMsgDlgType type = mtCustom);
TFileAnswer FileDialog(const TFileRequest& request);
std::optional<QColor> ColorDialog(const QColor& initial);
std::optional<QFont> FontDialog(const QFont& initial);
bool PrinterDialog(QPrinter& printer, TPrinterDialogKind kind);
TModalResult ShowModalForm(QWidget* form);
// MessageBeep: the warning sound, through the handler so that a test hears it.
void MessageBeep();
