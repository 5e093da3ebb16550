/*
 * Puts string-table texts onto widgets, actions and menus. The routines that take an id look the
 * text up with LoadText; for widgets they all end in SetWidgetCaption and SetWidgetHint, which try
 * a property of the widget's own class before the matching Qt setter. TLanguage::Loaded gives a
 * form's handler the moment to call them. A null target is ignored throughout.
 */
#include "language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Writes a string property the widget declares itself (our own controls' "Caption", "Hint").
bool WriteOwnProperty(QWidget* control, const char* name, const QString& text)
{
    const QMetaObject* meta = control->metaObject();
    const int index = meta->indexOfProperty(name);
    // Qt numbers inherited properties first, so an index below QWidget's count belongs to QWidget
    // or QObject. A missing name gives -1 and is turned away by the same test.
    if (index < QWidget::staticMetaObject.propertyCount())
        return false;
    const QMetaProperty property = meta->property(index);
    // A failed write also returns false, so the caller falls back to the Qt setter.
    return property.isWritable() && property.write(control, text);
}

void SetActionHint(QAction* action, const QString& hint)
{
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

} // namespace

void TLanguage::Loaded()
{
    TObjectComponent::Loaded();
    if (!Designing() && OnInit)
        OnInit(this);
}

void SetWidgetCaption(QWidget* control, const QString& text)
{
    if (!control)
        return;
    // Tried first, since a control with a Caption of its own may also be a button or a label, and
    // the chain below would then set the other text.
    if (WriteOwnProperty(control, "Caption", text))
        return;
    // The first matching class wins. A combo box that is not editable fails its test and ends at
    // the window title.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label shows its accelerator only for the control it labels; without one the
        // mark would show as a plain "&".
        label->setTextFormat(Qt::PlainText);
        label->setText(label->buddy() ? text : WithoutAccelerators(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else
        control->setWindowTitle(text);
}

void SetWidgetHint(QWidget* control, const QString& text)
{
    if (!control)
        return;
    if (!WriteOwnProperty(control, "Hint", text))
        control->setToolTip(text);
}

void SetCaptionAndHint(QWidget* control, int id)
{
    SetWidgetCaption(control, LoadText(id));
    // Texts come in pairs: id 100 takes its caption from 100 and its hint from 101.
    SetWidgetHint(control, LoadText(id + 1));
}

void SetCaptionAndHint(QAction* action, int id)
{
    SetMenuText(action, id);
}

void SetCaptionText(QWidget* control, int id)
{
    SetWidgetCaption(control, LoadText(id));
}

void SetCaptionText(QAction* action, int id)
{
    if (action)
        action->setText(LoadText(id));
}

void SetHintText(QWidget* control, int id)
{
    SetWidgetHint(control, LoadText(id));
}

void SetHintText(QAction* action, int id)
{
    if (action)
        SetActionHint(action, LoadText(id));
}

void SetMenuText(QAction* item, int id)
{
    if (!item)
        return;
    item->setText(LoadText(id));
    SetActionHint(item, LoadText(id + 1));
}

void SetMenuText(QMenu* menu, int id)
{
    if (!menu)
        return;
    menu->setTitle(LoadText(id));
    // A menu's hint goes on its menuAction, the entry that stands for the menu in a menu bar or
    // parent menu.
    SetActionHint(menu->menuAction(), LoadText(id + 1));
}
