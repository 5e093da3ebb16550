/*
 * Sets up the application object, reports changes of activation and runs the event loop. The first
 * instance built takes the global Application. The constructor needs an existing QGuiApplication
 * to follow activation, and Run ends through Terminate, directly or when the main form is
 * destroyed.
 */
#include "application.h"

#include <QGuiApplication>

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner) : TObjectComponent(owner)
{
    if (!Application)
        Application = this;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Every window carries its whole caption; the toolkit appends a display name that is
        // not empty to each window title, so it stays empty.
        QGuiApplication::setApplicationDisplayName(QString());
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // Every state but active counts as inactive, so going from inactive to hidden
                    // calls OnDeactivate once, not twice.
                    const bool active = state == Qt::ApplicationActive;
                    if (active == m_active)
                        return;
                    m_active = active;
                    if (active && OnActivate)
                        OnActivate();
                    else if (!active && OnDeactivate)
                        OnDeactivate();
                });
    }
}

TApplication::~TApplication()
{
    SetComponentState(csDestroying, true);
    // Owned components go first, while m_mainForm and the handlers they may still reach exist.
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString& title)
{
    m_title = title;
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

int TApplication::Run()
{
    if (TForm* form = MainForm()) {
        form->Show();
        connect(form, &QObject::destroyed, this, [this] { Terminate(); });
    }
    // exit has no effect before exec starts, so a Terminate called earlier is caught here by its
    // flag.
    if (m_terminated)
        return 0;
    return QCoreApplication::exec();
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::exit(0);
}
