#pragma once

#include "dialogs.h"
#include "platform/components/form.h"

#include <QList>
#include <functional>

// A dialog handler for tests: answers each dialog with the next scripted answer, in order,
// without showing anything. It installs itself while it lives. Whatever does not fit the
// script (a dialog nobody expected, a dialog of another kind than the next answer, a result the
// message box does not offer, a text that does not match) is noted in Problems() and answered
// as cancelled. TForm::ShowModal is answered from the script as well.
class TScriptedDialogHandler : public TDialogHandler
{
public:
    enum class TKind { Message, File, Color, Font, Printer, Modal };

    // What the program asked, in order.
    struct TRequest
    {
        TKind kind = TKind::Message;
        TMessageRequest message;
        TFileRequest file;
        QColor color;
        QFont font;
        TPrinterDialogKind printer = TPrinterDialogKind::Print;
        QString formName;  // objectName of a modal form
        QString formClass; // its class name
    };

    TScriptedDialogHandler();
    ~TScriptedDialogHandler() override;

    // A message box is answered with `result`; when `textContains` is given, the box's text
    // must contain it.
    TScriptedDialogHandler& AnswerMessage(TModalResult result, const QString& textContains = {});
    TScriptedDialogHandler& AnswerFile(const QStringList& files, int filterIndex = 1);
    TScriptedDialogHandler& AnswerFile(const QString& file, int filterIndex = 1)
    {
        return AnswerFile(QStringList{file}, filterIndex);
    }
    // `file`, opened with the dialog's read-only box ticked; a dialog without the box is a
    // problem.
    TScriptedDialogHandler& AnswerFileReadOnly(const QString& file);
    TScriptedDialogHandler& CancelFile();
    TScriptedDialogHandler& AnswerColor(const QColor& color);
    TScriptedDialogHandler& CancelColor();
    TScriptedDialogHandler& AnswerFont(const QFont& font);
    TScriptedDialogHandler& CancelFont();
    TScriptedDialogHandler& AnswerPrinter(bool confirmed);
    // A modal form is not shown: `fill` (when given) runs on it as the user would act, then the
    // form "closes" with `result`. When `formName` is given, the form's objectName or class
    // name must equal it.
    TScriptedDialogHandler& AnswerModal(TModalResult result,
                                        std::function<void(QWidget*)> fill = {},
                                        const QString& formName = {});

    const QList<TRequest>& Requests() const { return m_requests; }
    // The texts of the message boxes shown so far.
    QStringList MessageTexts() const;
    int PendingAnswers() const { return int(m_answers.size()); }
    QStringList Problems() const { return m_problems; }
    // The warning sounds given so far.
    int Beeps() const { return m_beeps; }

    TModalResult Message(const TMessageRequest& request) override;
    TFileAnswer File(const TFileRequest& request) override;
    std::optional<QColor> Color(const QColor& initial) override;
    std::optional<QFont> Font(const QFont& initial) override;
    bool Printer(QPrinter& printer, TPrinterDialogKind kind) override;
    TModalResult ShowModal(QWidget* form) override;
    void Beep() override { ++m_beeps; }

private:
    struct TAnswer
    {
        TKind kind = TKind::Message;
        bool accepted = true;
        TModalResult result = mrNone;
        QString expected; // message text part or form name
        QStringList files;
        int filterIndex = 1;
        bool readOnly = false;
        QColor color;
        QFont font;
        std::function<void(QWidget*)> fill;
    };

    TScriptedDialogHandler& Add(TAnswer answer);
    // The next answer when it is of `kind`; notes a problem and gives nothing otherwise.
    std::optional<TAnswer> Take(TKind kind, const QString& what);

    QList<TAnswer> m_answers;
    QList<TRequest> m_requests;
    QStringList m_problems;
    int m_beeps = 0;
    TDialogHandler* m_previous = nullptr;
    TShowModalHook m_previousFormHook;
};
