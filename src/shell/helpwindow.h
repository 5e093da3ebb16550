#pragma once

// The program's help: HTML pages compiled in under :/help, one per help context
// (":/help/10.html" is the contents), shown in one help window.

#include "platform/components/form.h"

class QTextBrowser;

class THelpWindow : public TForm
{
    Q_OBJECT

public:
    explicit THelpWindow(TComponent* owner);

    // Shows the page of `context`; the contents when there is no page for it.
    void ShowContext(int context);

    QTextBrowser* Browser = nullptr;
};

// The resource of a help context's page, or "" when there is none.
QString HelpPagePath(int context);
// Shows the help window at `context`, making it on first use; it lives until the program ends.
THelpWindow* ShowHelpContext(int context);
