#include "design/windowcontracts.h"

#include "design/classregistry.h"
#include "design/designer.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/kelpanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>

QPointer<TCustomKelForm> MainForm;

// The development environment whose report forms the program edits: here the Qt the report
// components are built on.
const QString CaptionPrefix = QStringLiteral("Qt " QT_VERSION_STR " ");

bool SameFileName(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    auto canonical = [](const QString& name) {
        const QFileInfo info(name);
        const QString path = info.canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist, so such a name is compared by
        // its absolute path instead.
        return path.isEmpty() ? QFileInfo(info.absoluteFilePath()).absoluteFilePath() : path;
    };
    return canonical(a) == canonical(b);
}

// --- TCustomKelForm ---

TCustomKelForm::TCustomKelForm(TComponent* owner) : TForm(owner)
{
    MainForm = this;
    DesignerHook = std::make_unique<TKelDesigner>();
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("ClipboardMemo"));
    memo->hide();
    ClipboardMemo = memo;
}

TCustomKelForm::~TCustomKelForm()
{
    // Does nothing when the derived destructor has already called it. Otherwise SaveSettings
    // resolves to the empty version of this class.
    BeforeDestruction();
    // Nothing may reach this window through MainForm once its derived parts are gone.
    if (MainForm == this)
        MainForm = nullptr;
    DesignForms.clear();
}

void TCustomKelForm::AfterConstruction()
{
    LoadSettings();
    BuildPalette();
    // With both names empty nothing is removed or added; a loaded list of eight reports is just
    // cut to its first five.
    UpdateRecentFiles(rkReport, QString(), QString());
}

void TCustomKelForm::BeforeDestruction()
{
    if (m_settingsSaved)
        return;
    // Set before saving, so that a SaveSettings that throws is not run a second time by the base
    // destructor.
    m_settingsSaved = true;
    SaveSettings();
}

void TCustomKelForm::ActiveFormModified()
{
    if (ActiveDesignForm)
        ActiveDesignForm->SetModified();
}

void TCustomKelForm::UpdateCaption()
{
    QString caption = AppTitle;
    if (TCustomKelDesignForm* form = ActiveDesignForm) {
        const QString title = form->ReportTitle();
        caption += QStringLiteral(" [") + (title.isEmpty() ? form->windowTitle() : title) +
                   QStringLiteral("]");
    }
    setWindowTitle(CaptionPrefix + caption);
}

TForm* TCustomKelForm::FindOpenWindow(const QString& fileName)
{
    for (TComponent* component : ApplicationComponents()) {
        if (auto* design = dynamic_cast<TCustomKelDesignForm*>(component)) {
            // The first match decides. If it is closing the answer is null, which lets
            // UpdateRecentFiles list the file of a window that is going away.
            if (SameFileName(design->FileName, fileName))
                return design->Closing ? nullptr : design;
        } else if (auto* data = dynamic_cast<TCustomKelDBForm*>(component)) {
            if (SameFileName(data->GetFileName(), fileName))
                return data->Closing ? nullptr : data;
        }
    }
    return nullptr;
}

void TCustomKelForm::AddDesignForm(TCustomKelDesignForm* form)
{
    if (!form)
        return;
    // A form that is added again keeps its place in the list and only becomes active.
    if (!DesignForms.contains(form))
        DesignForms.append(form);
    SetActiveDesignForm(form);
    UpdateEditCommands();
}

void TCustomKelForm::RemoveDesignForm(TCustomKelDesignForm* form)
{
    if (DesignForms.removeAll(form) > 0) {
        ClearEditor();
        if (ActiveDesignForm == form) {
            ActiveDesignForm = nullptr;
            // The File commands must not act on a window that is going away.
            if (CurrentForm == form)
                CurrentForm = nullptr;
            if (!DesignForms.isEmpty()) {
                TCustomKelDesignForm* last = DesignForms.last();
                // A window that is active already (the one going was never shown, as after a
                // failed open) gets no new activation from the system: it is activated once
                // the one going is gone, so the commands and the caption follow it again.
                if (last->isActiveWindow())
                    QCoreApplication::postEvent(last, new QEvent(QEvent::WindowActivate));
                last->show();
                last->raise();
                last->activateWindow();
            }
        }
        // The caption must not go on naming a window that is gone.
        UpdateCaption();
    }
    UpdateEditCommands();
}

void TCustomKelForm::SetActiveDesignForm(TCustomKelDesignForm* form)
{
    ActiveDesignForm = form;
    CurrentForm = form;
    UpdateCaption();
}

void TCustomKelForm::SetCurrentForm(TForm* form)
{
    // Null hands the File commands back to the active design window, or to no window when there is
    // none.
    CurrentForm = form ? form : static_cast<TForm*>(ActiveDesignForm.data());
    UpdateEditCommands();
}

void TCustomKelForm::UpdateEditor()
{
    EditorPanel.clear();
    if (!ActiveDesignForm)
        return;
    // Restarts the window's one selection walk so that SelectionNext gives the first control; a
    // caller in the middle of its own walk loses its place. With nothing selected the panel stays
    // null.
    ActiveDesignForm->SelectionReset();
    if (TControl* control = ActiveDesignForm->SelectionNext())
        EditorPanel = GetClassEditor(control->ClassName());
}

void TCustomKelForm::ClearEditor()
{
    // Only the pointer is dropped; the panel itself is not deleted here.
    EditorPanel.clear();
}

QStringList* TCustomKelForm::RecentList(int kind)
{
    switch (kind) {
    case rkReport:
        return &ReportFiles;
    case rkDataModule:
        return &DataModuleFiles;
    case rkProject:
        return &ProjectFiles;
    default:
        return nullptr;
    }
}

void TCustomKelForm::UpdateRecentFiles(int kind, const QString& oldName, const QString& newName)
{
    QStringList* list = RecentList(kind);
    if (!list)
        return;
    // Runs backwards so that a removal does not shift entries still to be checked. The old name
    // goes before the new one is added: with B closed, [A, B, C] updated from B to B becomes [B,
    // A, C].
    if (!oldName.isEmpty())
        for (qsizetype i = list->size() - 1; i >= 0; --i)
            if (SameFileName(list->at(i), oldName))
                list->removeAt(i);
    // A file open in a window that is staying open is kept out, so passing its name as both old
    // and new takes it off the list.
    if (!newName.isEmpty() && !FindOpenWindow(newName))
        list->prepend(newName);
    while (list->size() > MaxRecentFiles)
        list->removeLast();
}

void TCustomKelForm::SelectionReset()
{
    if (ActiveDesignForm)
        ActiveDesignForm->SelectionReset();
}

TControl* TCustomKelForm::SelectionNext()
{
    return ActiveDesignForm ? ActiveDesignForm->SelectionNext() : nullptr;
}

void TCustomKelForm::RefreshSelection()
{
    if (ActiveDesignForm)
        ActiveDesignForm->RefreshHandles();
}

// --- TCustomKelDBForm ---

TCustomKelDBForm::TCustomKelDBForm(TComponent* owner) : TForm(ApplicationOwner())
{
    // Any other owner leaves DataOwner null here.
    if (auto* design = dynamic_cast<TCustomKelDesignForm*>(owner))
        DataOwner = design;
}

TCustomKelDBForm::~TCustomKelDBForm()
{
    BeforeDestruction();
}

void TCustomKelDBForm::BeforeDestruction()
{
    // Must precede UpdateRecentFiles below: FindOpenWindow then gives null for this window, so its
    // file can go back on the list.
    Closing = true;
    if (m_destructionStarted)
        return;
    m_destructionStarted = true;
    // A report's data window stops here, since its DataOwner is the design window and must not be
    // deleted. Called from the base destructor, IsDataModule is the version of this class and
    // gives false.
    if (!IsDataModule())
        return;
    const QString fileName = GetFileName();
    if (MainForm) {
        MainForm->UpdateRecentFiles(rkDataModule, fileName, fileName);
        MainForm->DisableAllCommands();
    }
    try {
        delete DataOwner.get();
    } catch (...) {
        // A data module that fails while being freed must not stop the window going.
    }
}

void TCustomKelDBForm::Modified()
{
    if (MainForm)
        MainForm->ActiveFormModified();
}

bool TCustomKelDBForm::CanCloseWindow()
{
    if (!IsDataModule())
        return true;
    // Closing the window would delete the module that a report still uses, so the window is hidden
    // instead. Design windows already closing do not hold it back.
    for (TComponent* component : ApplicationComponents()) {
        auto* design = dynamic_cast<TCustomKelDesignForm*>(component);
        if (design && !design->Closing && design->DataModule &&
            design->DataModule.get() == DataOwner.get()) {
            hide();
            return false;
        }
    }
    return true;
}

void TCustomKelDBForm::Activate()
{
    TForm::Activate();
    // Only on gaining activation: acting on the loss as well would let a late deactivation
    // overwrite the window that has just become current.
    if (IsDataModule() && MainForm) {
        // Everything goes off first, as commands 25 to 29 belong to reports only and would
        // otherwise stay enabled from a design window.
        MainForm->DisableAllCommands();
        MainForm->EnableCommands(DataModuleCommands);
        MainForm->SetCurrentForm(this);
        MainForm->ClearEditor();
    }
}
