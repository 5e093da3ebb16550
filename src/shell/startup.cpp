#include "startup.h"

#include "data/datawindow.h"
#include "data/paramprompt.h"
#include "data/reportsetup.h"
#include "design/fieldlist.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "editors/editorcontainer.h"
#include "editors/expressionbuilder.h"
#include "platform/components/application.h"
#include "shell/alignpalette.h"
#include "shell/clipboardform.h"
#include "shell/debugform.h"
#include "shell/helpwindow.h"
#include "shell/mainwindow.h"
#include "shell/speedbareditor.h"
#include "shell/splash.h"
#include "shell/vclconfig.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QPointer<TfrmKelmar> frmKelmar;

void InitializeUnits()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InitKelBasic();
    InitReportFiles();
    DataSetListProc = GetDataSetList;
    RegisterKelStartupClasses();
    InitDataWindows();
    InitParamPrompt();
}

void CreateLongLivedForms(TApplication& application)
{
    frmKelmar = application.CreateForm<TfrmKelmar>();
    frmKelEditors = application.CreateForm<TfrmKelEditors>();
    frmSpeedBarEditor = application.CreateForm<TfrmSpeedBarEditor>();
    FrmAlign = application.CreateForm<TFrmAlign>();
    frmtest = application.CreateForm<Tfrmtest>();
    // The clipboard memo lives on that form, filling it.
    if (QPlainTextEdit* memo = frmKelmar->ClipboardMemo) {
        memo->setParent(frmtest);
        auto* layout = new QVBoxLayout(frmtest);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(memo);
        memo->show();
    }
    frmDebug = application.CreateForm<TfrmDebug>();
    frmVCLConfig = application.CreateForm<TfrmVCLConfig>();
    frmReportSetUp = application.CreateForm<TfrmReportSetUp>();
    // The Help buttons of the windows below the shell reach the help window through this.
    application.OnHelp = [](int context) { return ShowHelpContext(context) != nullptr; };
}

int RunKelmar()
{
    InitializeUnits();
    TApplication application;
    application.SetTitle(QStringLiteral("QReport Kelmar"));
    application.SetHelpFile(QStringLiteral("QRKelmar.hlp"));
    // Closing the main window ends the program, not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);

    {
        // The splash is painted before the long-lived forms are made, and gone once they exist.
        TfrmSplash splash(&application);
        splash.Show();
        splash.repaint();
        QApplication::processEvents();
        CreateLongLivedForms(application);
        splash.hide();
    }
    return application.Run();
}
