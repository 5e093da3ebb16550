#pragma once

// What the shell tests share: the palette of a fresh start and the program's long-lived forms.

#include "design/classregistry.h"
#include "design/designer.h"
#include "design/designform.h"
#include "design/formbase.h"
#include "design/kelbasic.h"
#include "platform/components/application.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrimage.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrshape.h"
#include "platform/report/quickrep.h"
#include "platform/settings/reginifile.h"
#include "shell/helpwindow.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>

// The registry as the program fills it at start: three pages, the report hidden.
inline void RegisterShellTestPalette()
{
    ClearClassRegistry();
    RegisterKelClasses<TQRSubDetail, TQRBand, TQRChildBand, TQRGroup>(PaletteCategoryNames[0]);
    RegisterKelClasses<TQRLabel, TQRDBText, TQRExpr, TQRSysData>(PaletteCategoryNames[1]);
    RegisterKelClasses<TQRShape, TQRImage>(PaletteCategoryNames[1]);
    RegisterKelClasses<TQuickRep>(QString());
    SetClassHint(QStringLiteral("TQRLabel"), 32369);
    SetClassHint(QStringLiteral("TQRBand"), 32366);
}

// The application object with the forms start-up creates, the main window shown.
struct TShellFixture
{
    TScriptedDialogHandler dialogs;
    std::unique_ptr<TApplication> application = std::make_unique<TApplication>();
    TfrmKelmar* main = nullptr;

    // A first start of the main window unless told to keep the settings the last run wrote at
    // exit; other sections (aliases, report defaults) stay as the test wrote them.
    explicit TShellFixture(bool firstStart = true)
    {
        if (firstStart) {
            TRegIniFile ini;
            ini.EraseSection(QStringLiteral("Config"));
            ini.UpdateFile();
        }
        CreateLongLivedForms(*application);
        main = frmKelmar;
        main->show();
    }
    ~TShellFixture() { application.reset(); }

    // A new design window as File New makes it, shown and activated.
    TfrmKelDesign* NewDesignWindow()
    {
        main->KelNewClick();
        auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
        if (form)
            Activate(form);
        return form;
    }

    static void Activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
    }

    // A band of class Band on the window's report, in design mode.
    template <class Band> static Band* AddBandOf(TCustomKelDesignForm* form, const QString& name)
    {
        auto* band = new Band(form);
        band->SetName(name);
        band->SetParentComponent(form->Report);
        SetDesignMode(band);
        return band;
    }

    // A detail band on the window's report.
    static TQRBand* AddBand(TCustomKelDesignForm* form)
    {
        auto* band = AddBandOf<TQRBand>(form, QStringLiteral("DetailBand1"));
        band->SetBandType(rbDetail);
        return band;
    }
};

// The program's help window, once a help command has made it; null before.
inline THelpWindow* HelpWindowShown()
{
    THelpWindow* help = nullptr;
    for (TComponent* component : ApplicationComponents())
        if (auto* window = dynamic_cast<THelpWindow*>(component))
            help = window;
    return help;
}

// Where the tests write their pictures.
inline QString ShellScreenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}
