// Built into every test: a modal window that nobody answers fails the running test within
// seconds, naming the window, and is closed, instead of holding the test until ctest's
// timeout. (Windows awaited by a TModalDriver are the driver's to answer.)

#include "modaldriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class TModalGuard : public QObject
{
public:
    explicit TModalGuard(QObject* parent) : QObject(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(100);
    }

private:
    static constexpr int kPatience = 5000; // ms a modal window may wait without a driver

    void Tick()
    {
        QWidget* modal = TModalDriver::AnyAlive() ? nullptr : TModalDriver::VisibleModal();
        if (modal != m_seen) {
            m_seen = modal;
            m_deadline.setRemainingTime(kPatience);
            return;
        }
        if (!modal || !m_deadline.hasExpired())
            return;
        const QString why =
            QStringLiteral("%1 was open for %2 s with nothing to answer it (a real dialog where "
                           "the test scripts none?); closed it")
                .arg(TModalDriver::Describe(modal))
                .arg(kPatience / 1000);
        m_seen = nullptr;
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        TModalDriver::Close(modal);
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QDeadlineTimer m_deadline;
};

void StartModalGuard()
{
    // Started from the first event loop, when the application object is complete.
    QTimer::singleShot(0, [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            new TModalGuard(QCoreApplication::instance());
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartModalGuard)
