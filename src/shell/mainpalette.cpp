// The main window's component bar: its pages built from the class registry, the page change,
// its hints, and the insertion of the class pending on the active page.

#include "design/classregistry.h"
#include "design/designer.h"
#include "design/kelbutton.h"
#include "platform/dialogs/dialogs.h"
#include "shell/hintswitch.h"
#include "shell/mainwindow.h"
#include "shell/vclbar.h"

#include <QAction>
#include <QFrame>
#include <QTabWidget>

void TfrmKelmar::BuildPalette()
{
    // Setting the first page while building is no page change.
    const QSignalBlocker blocker(VCLPages);
    while (VCLPages->count() > 0) {
        QWidget* page = VCLPages->widget(0);
        VCLPages->removeTab(0);
        delete page;
    }
    TKelVCLBar* first = nullptr;
    for (int i = 0; i < CategoryCount(); ++i) {
        if (CategoryClassCount(i) <= 0)
            continue;
        auto* page = new TKelVCLBar(this, VCLPages);
        QString category;
        GetCategoryName(i, category);
        VCLPages->addTab(page, category);
        for (int j = 0; j < CategoryClassCount(i); ++j) {
            QString name;
            GetCategoryClassName(i, j, name);
            TKelButton* button = page->AddButton(name);
            bool registered = false;
            QString hint;
            GetClassHint(name, registered, hint);
            button->setToolTip(hint);
        }
        m_hints->Watch(page);
        if (!first)
            first = page;
    }
    if (first)
        VCLPages->setCurrentWidget(first);
    ApplyHeightRule();
}

void TfrmKelmar::VCLPagesChange()
{
    if (TKelVCLBar* page = ActivePalettePage())
        page->SelectArrow();
}

void TfrmKelmar::miVCLHintsClick()
{
    // The item toggles itself; the bar follows it.
    m_hints->SetShowHint(VCLPages, MenuItem(QStringLiteral("miVCLHints"))->isChecked());
}

void TfrmKelmar::miSpdHintsClick()
{
    m_hints->SetShowHint(SpeedBar, MenuItem(QStringLiteral("miSpdHints"))->isChecked());
}

bool TfrmKelmar::IsInsertPending()
{
    TKelVCLBar* page = ActivePalettePage();
    return page && !page->GetSelectedClassName().isEmpty();
}

TComponent* TfrmKelmar::InsertComponent(TComponent* owner, TControl* parent, int x, int y)
{
    TKelVCLBar* page = ActivePalettePage();
    if (!page)
        return nullptr;
    const QString className = page->GetSelectedClassName();
    if (className.isEmpty())
        return nullptr;
    const TComponentClass* componentClass = FindRegisteredClass(className);
    if (!componentClass || !componentClass->create) {
        // The pick stays: the user sees which class could not be placed.
        MessageBeep();
        return nullptr;
    }
    TComponent* result = componentClass->create(owner);
    if (auto* control = dynamic_cast<TControl*>(result)) {
        control->SetBounds(x, y, control->Width(), control->Height());
        control->SetParent(parent);
        SetDesignMode(control);
    }
    page->ResetSelection();
    return result;
}
