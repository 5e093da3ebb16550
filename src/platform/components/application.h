#pragma once

#include "component.h"
#include "form.h"

#include <QString>
#include <functional>

// The application object: owner of every window and data module, in creation order (the
// walks over "the application's components" walk its Components). One per program; the
// global Application points at it while it lives.
class TApplication : public TObjectComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE SetHelpFile)

public:
    explicit TApplication(TComponent* owner = nullptr);
    ~TApplication() override;

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& file) { m_helpFile = file; }

    // The first form created by CreateForm, unless set otherwise; null once it is destroyed.
    TForm* MainForm() const { return m_mainForm.get(); }
    void SetMainForm(TForm* form) { m_mainForm = form; }

    // Creates T(this); the first form created so becomes the main form.
    template <class T> T* CreateForm()
    {
        auto* form = new T(this);
        if (!m_mainForm)
            if (auto* asForm = dynamic_cast<TForm*>(static_cast<TComponent*>(form)))
                m_mainForm = asForm;
        return form;
    }

    // Handles the pending events once (HandleMessage) or all of them (ProcessMessages).
    void HandleMessage();
    void ProcessMessages();
    // Shows the main form and runs the event loop until Terminate or the main form closes.
    int Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Shows the help at `context` through OnHelp; false when there is no help to show.
    bool HelpContext(int context) { return OnHelp && OnHelp(context); }
    std::function<bool(int context)> OnHelp;

    // The program became the active application / lost activation.
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;

private:
    QString m_title;
    QString m_helpFile;
    TComponentRef<TForm> m_mainForm;
    bool m_terminated = false;
    bool m_active = false;
};

// The application object while it exists, else null.
extern TApplication* Application;
