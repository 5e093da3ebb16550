#pragma once

// What the band and graphic panel tests share: a design window with the main window and the
// editor container of a fresh start, selecting controls as the user's clicks do, the panel's
// controls by name, and a picture of the docked panel over its report.

#include "../shell/shellfixture.h"

#include "design/selection.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanel.h"

#include <QPainter>

struct TPanelTestFixture : TShellFixture
{
    TfrmKelDesign* form = nullptr;

    TPanelTestFixture()
    {
        form = NewDesignWindow();
        form->Modified = false;
    }

    // Selects the controls in this order and docks the panel of the first.
    void Select(const QList<TControl*>& controls)
    {
        form->Selection->Clear();
        for (TControl* control : controls)
            form->Selection->Append(control);
        form->RefreshHandles();
        main->UpdateEditor();
    }

    static TKelEditorPanel* Panel(const char* name)
    {
        TKelEditorPanel* panel = frmKelEditors->Panel(QLatin1String(name));
        if (!panel)
            qFatal("no panel %s", name);
        return panel;
    }
    template <class T> static T* Control(const char* panel, const char* name)
    {
        T* control = Panel(panel)->findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("no control %s on %s", name, panel);
        return control;
    }

    template <class T> T* Add(TControl* parent, const QString& name, QRect bounds = {})
    {
        auto* control = new T(form);
        control->SetName(name);
        control->SetParentComponent(parent);
        if (!bounds.isNull())
            control->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        SetDesignMode(control);
        return control;
    }
    TQRBand* AddBand(const QString& name, TQRBandType type)
    {
        auto* band = Add<TQRBand>(form->Report, name);
        band->SetBandType(type);
        return band;
    }

    // The main window with the docked panel above the design window, under `file`.
    bool SaveScreenshot(const QString& file)
    {
        form->resize(900, 300);
        QApplication::processEvents();
        const QPixmap top = main->grab();
        const QPixmap bottom = form->grab();
        QPixmap picture(std::max(top.width(), bottom.width()), top.height() + bottom.height() + 6);
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, top);
        painter.drawPixmap(0, top.height() + 6, bottom);
        painter.end();
        return picture.save(ShellScreenshotPath(file));
    }
};
