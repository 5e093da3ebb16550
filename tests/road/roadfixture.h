#pragma once

// What the road tests share: the program started as a user starts it (its units, its palette,
// its long-lived forms), restarted on the same settings, and the few gestures a report author
// makes everywhere: a class picked on the component bar and dropped with a click, a value
// chosen in a docked panel, a picture of the screen after each step.

#include "../shell/shellfixture.h"

#include "design/dropdown.h"
#include "design/kelbutton.h"
#include "design/selection.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanel.h"
#include "platform/report/displaylist.h"
#include "platform/report/preview.h"
#include "shell/vclbar.h"

#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

// The program as a user runs it: the next start keeps what the last one stored.
struct TRoadProgram
{
    std::unique_ptr<TShellFixture> shell;

    void Start(bool firstStart)
    {
        // The last run ends first: its dialog handler must not outlive the new one's start.
        shell.reset();
        InitializeUnits();
        shell = std::make_unique<TShellFixture>(firstStart);
    }
    // The main window closes (writing its settings) and everything the application owned goes.
    void Stop() { shell.reset(); }

    TfrmKelmar* Main() const { return shell->main; }
    TScriptedDialogHandler& Dialogs() const { return shell->dialogs; }
    QString Problems() const { return shell->dialogs.Problems().join(QLatin1Char('\n')); }

    TfrmKelDesign* ActiveDesign() const
    {
        return dynamic_cast<TfrmKelDesign*>(Main()->ActiveDesignForm.data());
    }
};

// The component-bar button of a class, its page made current as a click on its tab would.
inline TKelButton* PaletteButton(TfrmKelmar* main, const QString& className)
{
    QTabWidget* pages = main->VCLPages;
    for (int i = 0; i < pages->count(); ++i)
        if (auto* button =
                pages->widget(i)->findChild<TKelButton*>(QStringLiteral("VCL_") + className)) {
            pages->setCurrentIndex(i);
            return button;
        }
    return nullptr;
}

// Picks `className` on the component bar and clicks at `at` on `target` (the report or a band)
// of the active design window; the control the click made, which the window selects.
inline TControl* Drop(TfrmKelmar* main, const QString& className, QWidget* target, QPoint at)
{
    TKelButton* button = PaletteButton(main, className);
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    TCustomKelDesignForm* form = main->ActiveDesignForm;
    if (!form || form->Selection->Count() != 1)
        return nullptr;
    TControl* made = form->Selection->ControlAt(0);
    return made && made->metaObject()->className() == className ? made : nullptr;
}

// A click on a control of the design window, as the user selects it.
inline void ClickOn(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

inline TKelEditorPanel* EditorPanel(const QString& name)
{
    TKelEditorPanel* panel = frmKelEditors->Panel(name);
    if (!panel)
        qFatal("no panel %s", qPrintable(name));
    return panel;
}

// A control of a docked panel by its full name ("QrLabelCaption").
template <class T> T* PanelControl(const QString& panel, const QString& name)
{
    T* control = EditorPanel(panel)->findChild<T*>(name);
    if (!control)
        qFatal("no control %s on %s", qPrintable(name), qPrintable(panel));
    return control;
}

// Types into a panel's edit as the user does: what was there is selected and typed over.
inline void TypeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// The runs of one page of a preview, by their text.
inline QList<TQRTextRun> RunsOf(const TQRPageList& pages, int page)
{
    return page < pages.PageCount() ? pages.TextRuns(page) : QList<TQRTextRun>();
}

inline QStringList TextsOf(const QList<TQRTextRun>& runs)
{
    QStringList texts;
    for (const TQRTextRun& run : runs)
        texts.append(run.text);
    return texts;
}

// The first run whose text is `text`; an empty run when there is none.
inline TQRTextRun RunWithText(const QList<TQRTextRun>& runs, const QString& text)
{
    for (const TQRTextRun& run : runs)
        if (run.text == text)
            return run;
    return {};
}

// A page of the display list drawn at 96 dots an inch on white paper.
inline QImage PageImage(const TQRPageList& pages, int page)
{
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (page >= pages.PageCount())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = 794.0 / std::max(1.0, pages.Page(page).size.width());
    painter.scale(scale, scale);
    pages.Replay(page, painter, image.logicalDpiY());
    return image;
}

// The screenshot story: numbered pictures in the order of the road.
class TRoadStory
{
public:
    // The main window strip above `window` (a design window, a dialog, a page), or the window
    // alone when `withMain` is false.
    bool Shot(const QString& name, QWidget* window, TfrmKelmar* main, bool withMain = true)
    {
        QApplication::processEvents();
        const QPixmap top = withMain && main ? main->grab() : QPixmap();
        const QPixmap bottom = window ? window->grab() : QPixmap();
        return Save(name, top, bottom);
    }
    bool ShotImage(const QString& name, const QImage& image, TfrmKelmar* main)
    {
        return Save(name, main ? main->grab() : QPixmap(), QPixmap::fromImage(image));
    }

private:
    bool Save(const QString& name, const QPixmap& top, const QPixmap& bottom)
    {
        const int gap = top.isNull() || bottom.isNull() ? 0 : 6;
        QPixmap picture(std::max({top.width(), bottom.width(), 1}),
                        std::max(1, top.height() + gap + bottom.height()));
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        if (!top.isNull())
            painter.drawPixmap(0, 0, top);
        if (!bottom.isNull())
            painter.drawPixmap(0, top.height() + gap, bottom);
        painter.end();
        ++m_number;
        return picture.save(ShellScreenshotPath(
            QStringLiteral("road-%1-%2.png").arg(m_number, 2, 10, QLatin1Char('0')).arg(name)));
    }

    int m_number = 0;
};
