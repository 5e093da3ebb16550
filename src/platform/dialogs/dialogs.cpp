/*
 * Passes each dialog call to the handler that DialogHandler() returns at that moment, so a newly
 * installed one takes effect with the next call. The message calls differ only in how they fill
 * the request: the caption comes from the type or from the caller. g_handler is the one piece of
 * shared state; null there means the Qt handler.
 */
#include "dialogs.h"

#include "qtdialoghandler.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// Not owned: whoever installs a handler keeps it alive until it is replaced.
TDialogHandler* g_handler = nullptr;

QString TypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    return QCoreApplication::applicationName();
}

} // namespace

TModalResult ButtonResult(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        break;
    }
    return mrNone;
}

bool ButtonsOffer(TMsgDlgButtons buttons, TModalResult result)
{
    if (result == mrCancel)
        return true;
    // Walks the bits 0x001 to 0x400. mbHelp maps to mrNone, so the mrNone test keeps Help from
    // counting as an ending. With Yes and No, mrNo matches at bit 1 and mrOk at none.
    for (int bit = 0; bit < 11; ++bit) {
        const auto button = TMsgDlgBtn(1 << bit);
        if (buttons.testFlag(button) && result != mrNone && ButtonResult(button) == result)
            return true;
    }
    return false;
}

TDialogHandler& DialogHandler()
{
    if (g_handler)
        return *g_handler;
    // Made on the first call that finds no handler installed, then reused.
    static TQtDialogHandler defaultHandler;
    return defaultHandler;
}

// Handing back the old pointer lets TDialogHandlerScope objects nest: each restores what it found,
// so they must end in reverse order.
TDialogHandler* SetDialogHandler(TDialogHandler* handler)
{
    TDialogHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext)
{
    return DialogHandler().Message({TypeCaption(type), text, type, buttons, helpContext});
}

void ShowMessage(const QString& text)
{
    DialogHandler().Message({TypeCaption(mtCustom), text, mtCustom, mbOK, 0});
}

TModalResult MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons,
                        TMsgDlgType type)
{
    return DialogHandler().Message({caption, text, type, buttons, 0});
}

TFileAnswer FileDialog(const TFileRequest& request)
{
    return DialogHandler().File(request);
}

std::optional<QColor> ColorDialog(const QColor& initial)
{
    return DialogHandler().Color(initial);
}

std::optional<QFont> FontDialog(const QFont& initial)
{
    return DialogHandler().Font(initial);
}

bool PrinterDialog(QPrinter& printer, TPrinterDialogKind kind)
{
    return DialogHandler().Printer(printer, kind);
}

TModalResult ShowModalForm(QWidget* form)
{
    // Without a form no handler is asked.
    return form ? DialogHandler().ShowModal(form) : mrCancel;
}

void TDialogHandler::Beep()
{
    QApplication::beep();
}

void MessageBeep()
{
    DialogHandler().Beep();
}
