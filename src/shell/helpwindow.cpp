/*
 * Turns a help context number into a compiled-in page and shows it in one reused window.
 * ShowHelpContext makes the window when there is none and brings it forward; ShowContext picks the
 * page and falls back to the contents.
 */
#include "shell/helpwindow.h"

#include "design/formbase.h"
#include "design/kelbasic.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int ContentsContext = 10;

} // namespace

QString HelpPagePath(int context)
{
    const QString path = QStringLiteral(":/help/%1.html").arg(context);
    return QFile::exists(path) ? path : QString();
}

THelpWindow::THelpWindow(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenLinks(true);
    // Pages link only to each other; nothing opens outside the window.
    Browser->setOpenExternalLinks(false);
    Browser->setSearchPaths({QStringLiteral(":/help")});
    layout->addWidget(Browser);
}

void THelpWindow::ShowContext(int context)
{
    QString path = HelpPagePath(context);
    if (path.isEmpty())
        path = HelpPagePath(ContentsContext);
    // QFile takes ":/help/10.html", but a URL needs the scheme: "qrc:/help/10.html".
    Browser->setSource(QUrl(QStringLiteral("qrc") + path));
    // Read after setSource, because the title comes from the page just loaded.
    SetCaption(AppTitle.isEmpty() ? Browser->documentTitle()
                                  : AppTitle + QStringLiteral(" - ") + Browser->documentTitle());
}

THelpWindow* ShowHelpContext(int context)
{
    // One help window for the program, owned by the application.
    static QPointer<THelpWindow> window;
    // The guarded pointer turns null when the window is deleted, so the next call makes a new one.
    if (!window)
        window = new THelpWindow(ApplicationOwner());
    window->ShowContext(context);
    window->Show();
    window->raise();
    window->activateWindow();
    return window;
}
