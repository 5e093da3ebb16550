/*
 * Runs a top-level window through showing, activation, closing and modal execution. Every close
 * attempt that reaches Close() asks CloseQuery first and then lets DoClose pick the action; hiding
 * the form is what ends a modal loop, through hideEvent. m_modal, m_closing and m_modalResult tie
 * these steps together, and handlers may delete the form, so the code checks a QPointer to it
 * after calling them.
 */
#include "form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>

namespace {
// A function-local static is built on first use, so a hook can be installed even during static
// initialisation.
TShowModalHook& showModalHook()
{
    static TShowModalHook hook;
    return hook;
}

constexpr int modalCancel = 2; // mrCancel
} // namespace

TShowModalHook SetShowModalHook(TShowModalHook hook)
{
    TShowModalHook previous = std::move(showModalHook());
    showModalHook() = std::move(hook);
    return previous;
}

TForm::TForm(TComponent* owner) : TControl(owner), m_font(new TFont(this))
{
    setWindowFlag(Qt::Window);
    // The form's font is kept for the file only: without a name of its own, any font block read
    // (even the class library's default one) marks it to be written back.
    m_font->SetName(QString());
    // Connected after SetName, so clearing the name above does not itself mark the font as stored.
    connect(m_font, &TPersistent::Changed, this, [this] { m_fontStored = true; });
}

bool TForm::IsPropertyStored(const QString& name) const
{
    if (name == QLatin1String("Font"))
        return m_fontStored;
    if (name == QLatin1String("Color"))
        return m_color.has_value();
    if (name == QLatin1String("OldCreateOrder"))
        return m_oldCreateOrder.has_value();
    if (name == QLatin1String("Scaled"))
        return m_scaled.has_value();
    if (name == QLatin1String("PixelsPerInch"))
        return m_pixelsPerInch.has_value();
    if (name == QLatin1String("TextHeight"))
        return m_textHeight.has_value();
    return TControl::IsPropertyStored(name);
}

TForm::~TForm()
{
    // Lets RunModalLoop return when the form is deleted under it; its QPointer is null by then.
    if (m_modalLoop)
        m_modalLoop->exit(0);
    DestroyComponents();
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    // While m_closing is set, Close() is already running and picks up the new result itself, so a
    // handler may set one.
    if (result != 0 && m_modal && !m_closing)
        Close();
}

int TForm::ShowModal()
{
    if (m_modal)
        return m_modalResult;
    if (const TShowModalHook& hook = showModalHook())
        return hook(*this);
    return RunModalLoop();
}

int TForm::RunModalLoop()
{
    if (m_modal)
        return m_modalResult;
    QPointer<TForm> self(this);
    QEventLoop loop;
    m_modalLoop = &loop;
    m_modal = true;
    m_modalResult = 0;
    const Qt::WindowModality previous = windowModality();
    // Qt applies a modality change when a window is next shown, so a visible form is left as it
    // is.
    if (!isVisible())
        setWindowModality(Qt::ApplicationModal);
    Show();
    // OnShow may already have hidden the form; the hide that ends the loop would then be past and
    // exec would wait on.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The form was deleted during the loop, so no member may be touched from here on.
    if (!self)
        return modalCancel;
    m_modal = false;
    m_modalLoop = nullptr;
    if (isVisible())
        hide();
    setWindowModality(previous);
    if (m_modalResult == 0)
        m_modalResult = modalCancel;
    return m_modalResult;
}

void TForm::Show()
{
    show();
    raise();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(*this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(*this, action);
}

bool TForm::Close()
{
    if (m_closing)
        return false;
    m_closing = true;
    QPointer<TForm> self(this);
    bool closed = false;
    if (CloseQuery() && self) {
        // A modal form always hides: its loop must end whatever OnClose chooses but caNone.
        TCloseAction action = caHide;
        DoClose(action);
        if (!self)
            return true;
        if (action == caNone) {
            // Zero again, so the refused result does not linger and a later plain close still
            // yields modalCancel.
            if (m_modal)
                m_modalResult = 0;
        } else {
            closed = true;
            if (m_modal && m_modalResult == 0)
                m_modalResult = modalCancel;
            if (action == caMinimize && !m_modal)
                showMinimized();
            else
                hide();
            if (action == caFree)
                Release();
        }
    } else if (self && m_modal) {
        // The query refused: the loop goes on and the result that triggered the attempt is
        // dropped.
        m_modalResult = 0;
    }
    if (self)
        m_closing = false;
    return closed;
}

void TForm::Release()
{
    deleteLater();
}

void TForm::Activate()
{
    if (OnActivate)
        OnActivate(*this);
}

void TForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(*this);
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        Activate();
        break;
    case QEvent::WindowDeactivate:
        Deactivate();
        break;
    default:
        break;
    }
    return TControl::event(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window system's close button goes through the same query and action; Close() hides
    // or frees the form itself, so the event is always consumed here.
    event->ignore();
    if (!m_closing)
        Close();
}

void TForm::showEvent(QShowEvent* event)
{
    TControl::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, keep the place the user gave it.
    if (m_position == poScreenCenter && !event->spontaneous())
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    if (OnShow)
        OnShow(*this);
}

void TForm::hideEvent(QHideEvent* event)
{
    TControl::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimising, and must not
    // end the modal loop.
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->exit(0);
    if (OnHide)
        OnHide(*this);
}
