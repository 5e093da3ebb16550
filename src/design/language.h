#pragma once

#include "platform/components/component.h"
#include "platform/resources/stringtable.h"

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The language component of a form with texts of its own: when the form has been built its
// Loaded() calls OnInit, whose handler (the form's Language1Init) gives the form's caption and
// its controls' captions, hints and menu texts their texts from the string table. A form built
// in code calls Loaded() once its widgets exist; a form read from a stream gets it from the
// reader.
class TLanguage : public TObjectComponent
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TComponent* sender)>;

    explicit TLanguage(TComponent* owner = nullptr) : TObjectComponent(owner) {}

    // Runs OnInit with this component as sender, unless designing.
    void Loaded() override;

    TNotifyEvent OnInit;
};

// The text routines. Each takes the text of an id from the string table; an id without a text
// gives "". "Caption" is a widget's text: a button's or label's text, an edit box's text, a
// group box's title, a window's title; "hint" is its tool tip. A menu item (QAction) shows
// its hint as tool tip and status tip. A label keeps its accelerator mark only when it has a
// buddy, so set buddies before the texts.

// Caption := text of `id`, hint := text of `id` + 1.
void SetCaptionAndHint(QWidget* control, int id);
void SetCaptionAndHint(QAction* action, int id);
void SetCaptionText(QWidget* control, int id);
void SetCaptionText(QAction* action, int id);
void SetHintText(QWidget* control, int id);
void SetHintText(QAction* action, int id);
// Caption := text of `id`, hint := text of `id` + 1.
void SetMenuText(QAction* item, int id);
void SetMenuText(QMenu* menu, int id);

// The same on plain texts, for widgets of our own that take their texts in other ways.
void SetWidgetCaption(QWidget* control, const QString& text);
void SetWidgetHint(QWidget* control, const QString& text);
