/*
 * Plays back a queue of prepared answers in place of real dialogs. The Answer and Cancel methods
 * append to the queue and return the handler, so a script can be chained; each dialog call logs
 * what was asked, then draws the front answer through Take. A mismatch does not stop the run: it
 * is added to the problem list, which the test has to inspect itself. Construction installs the
 * object for dialogs and modal forms alike, and destruction restores what was there before, so
 * nested handlers must go in reverse order.
 */
#include "scripteddialoghandler.h"

#include <QWidget>

namespace {

// The names are put into the middle of problem sentences, hence no capital and no article.
QString KindName(TScriptedDialogHandler::TKind kind)
{
    switch (kind) {
    case TScriptedDialogHandler::TKind::Message:
        return QStringLiteral("message box");
    case TScriptedDialogHandler::TKind::File:
        return QStringLiteral("file dialog");
    case TScriptedDialogHandler::TKind::Color:
        return QStringLiteral("colour dialog");
    case TScriptedDialogHandler::TKind::Font:
        return QStringLiteral("font dialog");
    case TScriptedDialogHandler::TKind::Printer:
        return QStringLiteral("printer dialog");
    case TScriptedDialogHandler::TKind::Modal:
        return QStringLiteral("modal form");
    }
    return {};
}

} // namespace

// Both setters hand back what they replace, for the destructor to restore. These two members are
// declared last, so the queue and the lists already exist when the handler becomes reachable. The
// hook captures this, so the object must stay at its address while installed.
TScriptedDialogHandler::TScriptedDialogHandler()
    : m_previous(SetDialogHandler(this)),
      m_previousFormHook(SetShowModalHook([this](TForm& form) { return ShowModal(&form); }))
{
}

TScriptedDialogHandler::~TScriptedDialogHandler()
{
    // Handlers nest. One that went before a newer one would uninstall the newer one (whose
    // dialogs would then really open and wait for a user), then be put back, dangling, when
    // the newer one goes.
    if (&DialogHandler() != this)
        qFatal("A scripted dialog handler is destroyed while a newer one is installed");
    // The installed hook points at this object, so it has to be replaced before the object is
    // gone.
    SetShowModalHook(std::move(m_previousFormHook));
    SetDialogHandler(m_previous);
}

// New answers go to the back and Take removes from the front, so the script plays first in, first
// out.
TScriptedDialogHandler& TScriptedDialogHandler::Add(TAnswer answer)
{
    m_answers.append(std::move(answer));
    return *this;
}

// An empty textContains turns the text check off. The accepted flag is not read for message boxes;
// a cancelled box is scripted with mrCancel as the result.
TScriptedDialogHandler& TScriptedDialogHandler::AnswerMessage(TModalResult result,
                                                              const QString& textContains)
{
    TAnswer answer;
    answer.kind = TKind::Message;
    answer.result = result;
    answer.expected = textContains;
    return Add(std::move(answer));
}

// The names reach the program as given here; neither the disk nor the request's filter is
// consulted.
TScriptedDialogHandler& TScriptedDialogHandler::AnswerFile(const QStringList& files,
                                                           int filterIndex)
{
    TAnswer answer;
    answer.kind = TKind::File;
    answer.files = files;
    answer.filterIndex = filterIndex;
    return Add(std::move(answer));
}

TScriptedDialogHandler& TScriptedDialogHandler::AnswerFileReadOnly(const QString& file)
{
    TAnswer answer;
    answer.kind = TKind::File;
    answer.files = QStringList{file};
    answer.readOnly = true;
    return Add(std::move(answer));
}

TScriptedDialogHandler& TScriptedDialogHandler::CancelFile()
{
    TAnswer answer;
    answer.kind = TKind::File;
    answer.accepted = false;
    return Add(std::move(answer));
}

TScriptedDialogHandler& TScriptedDialogHandler::AnswerColor(const QColor& color)
{
    TAnswer answer;
    answer.kind = TKind::Color;
    answer.color = color;
    return Add(std::move(answer));
}

// Color then returns no value. That differs from answering with an invalid QColor, which would
// come back as a chosen colour.
TScriptedDialogHandler& TScriptedDialogHandler::CancelColor()
{
    TAnswer answer;
    answer.kind = TKind::Color;
    answer.accepted = false;
    return Add(std::move(answer));
}

TScriptedDialogHandler& TScriptedDialogHandler::AnswerFont(const QFont& font)
{
    TAnswer answer;
    answer.kind = TKind::Font;
    answer.font = font;
    return Add(std::move(answer));
}

TScriptedDialogHandler& TScriptedDialogHandler::CancelFont()
{
    TAnswer answer;
    answer.kind = TKind::Font;
    answer.accepted = false;
    return Add(std::move(answer));
}

TScriptedDialogHandler& TScriptedDialogHandler::AnswerPrinter(bool confirmed)
{
    TAnswer answer;
    answer.kind = TKind::Printer;
    answer.accepted = confirmed;
    return Add(std::move(answer));
}

// The function is kept until the form is shown, so whatever it captures by reference must still be
// alive then.
TScriptedDialogHandler& TScriptedDialogHandler::AnswerModal(TModalResult result,
                                                            std::function<void(QWidget*)> fill,
                                                            const QString& formName)
{
    TAnswer answer;
    answer.kind = TKind::Modal;
    answer.result = result;
    answer.fill = std::move(fill);
    answer.expected = formName;
    return Add(std::move(answer));
}

// Reads the log of requests, so boxes the script had no answer for are listed too.
QStringList TScriptedDialogHandler::MessageTexts() const
{
    QStringList texts;
    for (const TRequest& request : m_requests)
        if (request.kind == TKind::Message)
            texts.append(request.message.text);
    return texts;
}

// Only a matching answer leaves the queue. With a font answer in front, a colour dialog notes a
// problem and the font answer stays for the next call. One unexpected dialog therefore does not
// shift the script, but an expected dialog that does not come holds up the answers behind it.
std::optional<TScriptedDialogHandler::TAnswer> TScriptedDialogHandler::Take(TKind kind,
                                                                            const QString& what)
{
    if (m_answers.isEmpty()) {
        m_problems.append(QStringLiteral("unexpected %1: %2").arg(KindName(kind), what));
        return std::nullopt;
    }
    if (m_answers.first().kind != kind) {
        m_problems.append(QStringLiteral("%1 (%2) came where the script expected a %3")
                              .arg(KindName(kind), what, KindName(m_answers.first().kind)));
        return std::nullopt;
    }
    return m_answers.takeFirst();
}

TModalResult TScriptedDialogHandler::Message(const TMessageRequest& request)
{
    TRequest asked;
    asked.kind = TKind::Message;
    asked.message = request;
    // Logged before Take, so Requests() also shows dialogs the script did not foresee.
    m_requests.append(asked);
    const std::optional<TAnswer> answer = Take(TKind::Message, request.text);
    if (!answer)
        return mrCancel;
    // The comparison is case-sensitive. A mismatch is noted, yet the scripted result is still
    // returned and the program carries on along the scripted path.
    if (!answer->expected.isEmpty() && !request.text.contains(answer->expected))
        m_problems.append(QStringLiteral("message box \"%1\" does not contain \"%2\"")
                              .arg(request.text, answer->expected));
    // Catches a result the user could not have chosen, such as yes on a box with only an OK
    // button.
    if (!ButtonsOffer(request.buttons, answer->result))
        m_problems.append(QStringLiteral("message box \"%1\" offers no button for result %2")
                              .arg(request.text)
                              .arg(answer->result));
    return answer->result;
}

TFileAnswer TScriptedDialogHandler::File(const TFileRequest& request)
{
    TRequest asked;
    asked.kind = TKind::File;
    asked.file = request;
    m_requests.append(asked);
    // Goes back untouched when the answer is missing or cancelled; it is marked accepted only
    // below that check.
    TFileAnswer result;
    const std::optional<TAnswer> answer = Take(TKind::File, request.caption);
    if (!answer || !answer->accepted)
        return result;
    result.accepted = true;
    result.files = answer->files;
    result.filterIndex = answer->filterIndex;
    if (answer->readOnly && !request.offerReadOnly)
        m_problems.append(QStringLiteral("file dialog (%1) offers no read-only box to tick")
                              .arg(request.caption));
    // Without the box the tick is dropped, but the files are still accepted.
    result.readOnly = answer->readOnly && request.offerReadOnly;
    return result;
}

std::optional<QColor> TScriptedDialogHandler::Color(const QColor& initial)
{
    TRequest asked;
    asked.kind = TKind::Color;
    asked.color = initial;
    m_requests.append(asked);
    // The request carries no caption, so the starting colour, written as #rrggbb, identifies the
    // dialog in a problem message.
    const std::optional<TAnswer> answer = Take(TKind::Color, initial.name());
    if (!answer || !answer->accepted)
        return std::nullopt;
    return answer->color;
}

std::optional<QFont> TScriptedDialogHandler::Font(const QFont& initial)
{
    TRequest asked;
    asked.kind = TKind::Font;
    asked.font = initial;
    m_requests.append(asked);
    const std::optional<TAnswer> answer = Take(TKind::Font, initial.family());
    if (!answer || !answer->accepted)
        return std::nullopt;
    return answer->font;
}

// A confirmed answer changes no setting of the printer; the caller goes on with those it had.
bool TScriptedDialogHandler::Printer(QPrinter& /*printer*/, TPrinterDialogKind kind)
{
    TRequest asked;
    asked.kind = TKind::Printer;
    asked.printer = kind;
    m_requests.append(asked);
    const std::optional<TAnswer> answer =
        Take(TKind::Printer,
             kind == TPrinterDialogKind::Setup ? QStringLiteral("setup") : QStringLiteral("print"));
    return answer && answer->accepted;
}

// Reached directly or through the hook set in the constructor. The form must not be null, as its
// name is read at once.
TModalResult TScriptedDialogHandler::ShowModal(QWidget* form)
{
    TRequest asked;
    asked.kind = TKind::Modal;
    asked.formName = form->objectName();
    asked.formClass = QString::fromLatin1(form->metaObject()->className());
    m_requests.append(asked);
    const std::optional<TAnswer> answer =
        Take(TKind::Modal, QStringLiteral("%1: %2").arg(asked.formName, asked.formClass));
    if (!answer)
        return mrCancel;
    // Either name will do: the objectName picks out one form, the class name accepts each form of
    // that class.
    if (!answer->expected.isEmpty() && answer->expected != asked.formName &&
        answer->expected != asked.formClass)
        m_problems.append(QStringLiteral("modal form %1: %2 shown where the script expected %3")
                              .arg(asked.formName, asked.formClass, answer->expected));
    // The answer has already left the queue, so a dialog opened from within fill gets the next one
    // in the script.
    if (answer->fill)
        answer->fill(form);
    // The scripted result counts, whatever fill may have set on the form.
    return answer->result;
}
