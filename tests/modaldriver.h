#pragma once

// Answers a modal window while the code under test blocks in it, as the user would.
//
// Whatever happens, the window does not stay open and the test does not hang:
// - a modal window of another kind than awaited is closed and fails the test, naming both;
// - a check that fails while answering, or an answer that leaves the window open, closes it and
//   fails the test;
// - when no such window comes while the event loop runs for some seconds, the test fails naming
//   what it waited for, and windows shown since are closed;
// - a driver that goes out of scope without having seen its window fails the test as well.
// Drivers made one after another answer their windows in that order.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <source_location>

class TModalDriver : public QObject
{
public:
    using TMatch = std::function<bool(QWidget*)>;
    using TAct = std::function<void(QWidget*)>;
    using TReport = std::function<void(const QString&)>;

    TModalDriver(QString awaited, TMatch match, TAct act,
                 std::source_location where = std::source_location::current())
        : m_awaited(std::move(awaited)), m_match(std::move(match)), m_act(std::move(act)),
          m_where(where)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                m_shownBefore.append(window);
        Drivers().append(this);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        // A timer does not fire again while its own slot runs: this one watches during the answer.
        connect(&m_whileActing, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(10);
    }
    TModalDriver(const TModalDriver&) = delete;
    TModalDriver& operator=(const TModalDriver&) = delete;

    ~TModalDriver() override
    {
        m_timer.stop();
        m_whileActing.stop();
        if (m_state == TState::Waiting)
            Fail(QStringLiteral("%1 never came up").arg(m_awaited));
        else if ((m_state == TState::Acting || m_state == TState::Closing) && IsOpen()) {
            Fail(QStringLiteral("%1 was still open at the end; closed it").arg(m_awaited));
            Close(m_window);
        }
        Drivers().removeOne(this);
    }

    // Failures go to `report` instead of failing the running test: for testing drivers.
    void ReportTo(TReport report) { m_report = std::move(report); }
    void SetPatience(int ms) { m_patience = ms; }
    // The window came, was answered and closed.
    bool Answered() const { return m_state == TState::Done; }
    // Some driver lives: modal windows are its to answer or close.
    static bool AnyAlive() { return !Drivers().isEmpty(); }

    static QWidget* VisibleModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() ? modal : nullptr;
    }

    static QString Describe(const QWidget* window)
    {
        QString text = QString::fromLatin1(window->metaObject()->className());
        if (!window->objectName().isEmpty())
            text += u' ' + window->objectName();
        if (!window->windowTitle().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(window->windowTitle());
        return text;
    }

    // Ends the window's modal loop whatever kind of window it is.
    static void Close(QWidget* window)
    {
        if (!window)
            return;
        window->close(); // as its close button would: a message box gives its escape answer
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
        if (window->isVisible())
            window->hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide)
            m_hidden = true;
        return false;
    }

private:
    enum class TState { Waiting, Acting, Closing, Done, Guarding };

    static QList<TModalDriver*>& Drivers()
    {
        static QList<TModalDriver*> drivers;
        return drivers;
    }

    static TModalDriver* FirstWaiting()
    {
        for (TModalDriver* driver : Drivers())
            if (driver->m_state == TState::Waiting)
                return driver;
        return nullptr;
    }

    bool IsOpen() const { return m_window && m_window->isVisible() && !m_hidden; }

    void Fail(const QString& why)
    {
        const QString text =
            why + QStringLiteral(" (modal driver made at line %1)").arg(m_where.line());
        if (m_report)
            m_report(text);
        else
            QTest::qFail(qPrintable(text), m_where.file_name(), int(m_where.line()));
    }

    void Finish()
    {
        m_state = TState::Done;
        m_timer.stop();
        if (m_window)
            m_window->removeEventFilter(this);
    }

    // The windows shown since the driver was made: what a modal loop that is not a modal window
    // may be waiting on.
    void CloseShownSince()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !m_shownBefore.contains(window)) {
                Fail(QStringLiteral("closed %1, shown meanwhile").arg(Describe(window)));
                Close(window);
            }
    }

    void Tick()
    {
        QWidget* modal = VisibleModal();
        switch (m_state) {
        case TState::Waiting:
            if (FirstWaiting() == this)
                TickWaiting(modal);
            break;
        case TState::Acting:
            // The answer runs an event loop of its own: a window it opens is someone else's to
            // answer, or nobody's.
            if (modal && modal != m_window && !FirstWaiting()) {
                Fail(QStringLiteral("while answering %1, %2 came up; closed it")
                         .arg(m_awaited, Describe(modal)));
                Close(modal);
            }
            break;
        case TState::Closing:
            if (IsOpen()) {
                Fail(QStringLiteral("the answer left %1 open; closed it").arg(m_awaited));
                Close(m_window);
                m_state = TState::Guarding;
            } else
                Finish();
            break;
        case TState::Guarding:
            if (modal && !FirstWaiting()) {
                Fail(QStringLiteral("closed %1 after the failure").arg(Describe(modal)));
                Close(modal);
            }
            break;
        case TState::Done:
            break;
        }
    }

    void TickWaiting(QWidget* modal)
    {
        if (!modal) {
            if (m_deadline.isForever())
                m_deadline.setRemainingTime(m_patience);
            else if (m_deadline.hasExpired()) {
                Fail(QStringLiteral("%1 did not come up within %2 s")
                         .arg(m_awaited)
                         .arg(m_patience / 1000.0));
                m_state = TState::Guarding;
                CloseShownSince();
            }
            return;
        }
        if (!m_match(modal)) {
            Fail(QStringLiteral("waited for %1, found %2; closed it")
                     .arg(m_awaited, Describe(modal)));
            m_state = TState::Guarding;
            Close(modal);
            return;
        }
        m_window = modal;
        m_hidden = false;
        modal->installEventFilter(this);
        m_state = TState::Acting;
        const bool failedBefore = QTest::currentTestFailed();
        m_whileActing.start(10);
        m_act(modal);
        m_whileActing.stop();
        if (!failedBefore && QTest::currentTestFailed()) {
            // The failed check has said why; the window goes.
            m_state = TState::Guarding;
            Close(m_window);
        } else if (IsOpen())
            m_state = TState::Closing; // a window deleted later goes before the next tick
        else
            Finish();
    }

    QString m_awaited;
    TMatch m_match;
    TAct m_act;
    std::source_location m_where;
    TReport m_report;
    int m_patience = 10000; // ms of a running event loop without the window
    QTimer m_timer;
    QTimer m_whileActing;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    TState m_state = TState::Waiting;
    QPointer<QWidget> m_window;
    bool m_hidden = false;
    QList<QPointer<QWidget>> m_shownBefore;
};

// A driver for the next modal window of class TWindow; `act` answers it.
template <class TWindow>
[[nodiscard]] inline TModalDriver
WhenModal(QString awaited, std::function<void(TWindow*)> act,
          std::source_location where = std::source_location::current())
{
    return TModalDriver(
        std::move(awaited), [](QWidget* window) { return dynamic_cast<TWindow*>(window); },
        [act = std::move(act)](QWidget* window) { act(dynamic_cast<TWindow*>(window)); }, where);
}

// A driver for `window` itself when it runs modal.
[[nodiscard]] inline TModalDriver
WhenModal(QString awaited, QWidget* window, std::function<void(QWidget*)> act,
          std::source_location where = std::source_location::current())
{
    return TModalDriver(
        std::move(awaited), [window](QWidget* modal) { return modal == window; }, std::move(act),
        where);
}
