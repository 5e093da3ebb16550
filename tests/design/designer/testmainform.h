/*
 * Stands in for the main window that the design form talks to: commands and notifications end up
 * in counters and in one command set, which tests read directly. A test arms Pending, clicks in
 * the designer, and InsertComponent then builds the component and clears Pending unless StickyPick
 * is set.
 */
#pragma once

// A main window for the design-surface tests: the contract's abstract operations recorded, and
// insertion of one pending class made through a factory, as the component bar would.

#include "design/designer.h"
#include "design/windowcontracts.h"

#include <QApplication>
#include <QMenu>
#include <functional>

class TTestMainForm : public TCustomKelForm
{
public:
    explicit TTestMainForm(TComponent* owner = nullptr) : TCustomKelForm(owner)
    {
        setObjectName(QStringLiteral("frmKelmar"));
        resize(800, 154);
        AfterConstruction();
    }
    // Called here, while the members of this class still exist.
    ~TTestMainForm() override { BeforeDestruction(); }

    void MoveSpeedButton(const QString&, int, int) override {}
    void HideSpeedButton(const QString&) override {}
    void SaveSettings() override { ++SettingsSaved; }
    void LoadSettings() override { ++SettingsLoaded; }
    void DisableAllCommands() override { Enabled.clear(); }
    void DisableCommands(const TKelCommandSet& commands) override { Enabled -= commands; }
    void EnableReportCommands() override { Enabled |= ReportCommands; }
    void EnableCommands(const TKelCommandSet& commands) override { Enabled |= commands; }
    void UpdateEditCommands() override { ++EditCommandUpdates; }
    void UpdateEditor() override
    {
        // The base class still does its work; the counter only notes that it was asked.
        TCustomKelForm::UpdateEditor();
        ++EditorUpdates;
    }
    QMenu* GetDesignPopupMenu() override { return &Popup; }

    bool IsInsertPending() override { return bool(Pending); }
    TComponent* InsertComponent(TComponent* owner, TControl* parent, int x, int y) override
    {
        if (!Pending)
            return nullptr;
        TComponent* created = Pending(owner);
        if (!StickyPick)
            Pending = nullptr;
        // A component that is no control, such as a table, is returned without bounds, parent or
        // design mode. A control keeps the size its constructor gave it and takes only the
        // position.
        if (auto* control = dynamic_cast<TControl*>(created)) {
            control->SetBounds(x, y, control->Width(), control->Height());
            control->SetParent(parent);
            SetDesignMode(control);
        }
        return created;
    }

    std::function<TComponent*(TComponent* owner)> Pending;
    bool StickyPick = false;
    TKelCommandSet Enabled;
    QMenu Popup;
    int SettingsSaved = 0;
    int SettingsLoaded = 0;
    int EditCommandUpdates = 0;
    int EditorUpdates = 0;
};
