#pragma once

#include "platform/components/control.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QFrame;
class QLineEdit;
class QListWidget;

// A flat combo box: an inner edit, a drop button painted by the control itself, and a popup list
// opened on demand. It looks flat until the mouse is over its margins or button or its edit has
// the focus.
//
// Text and ItemIndex follow each other: a text equal to an item (without regard to case) makes
// that item current, any other text leaves no item current and stays as it is. OnChange is raised
// once for every change of the text, whether the user typed it or code set Text or ItemIndex;
// the handler sees Text and ItemIndex already settled.
class TDropDown : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)

public:
    using TNotifyEvent = std::function<void(TComponent* sender)>;

    explicit TDropDown(TComponent* owner, QWidget* parent = nullptr);
    ~TDropDown() override;

    QString Text() const;
    // Shows `value`; the first item equal to it without regard to case becomes current and is
    // shown in its own spelling, all selected (the current item keeps the value's spelling).
    void SetText(const QString& value);

    int ItemIndex() const { return m_itemIndex; }
    // Nothing for the current index or one not below the item count. Otherwise shows the item,
    // all selected, or an empty edit for a negative index (which is kept as given).
    void SetItemIndex(int value);

    const QStringList& Items() const { return m_items; }
    // Copies the strings; changes neither ItemIndex nor the edit.
    void SetItems(const QStringList& items) { m_items = items; }

    // Margin between the control's edge and the edit and button; values below 2 are ignored.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int value);
    // Lays the edit out at once, shown or not.
    void SetBounds(int left, int top, int width, int height) override;

    // Opens a new popup list under the control (closing one that is open).
    virtual void DropDown();

    QLineEdit* Edit() const { return m_edit; }
    // The open popup list window and its list, or null.
    QFrame* PopupForm() const;
    QListWidget* PopupList() const;
    bool MouseInside() const { return m_mouseInside; }

    QSize sizeHint() const override { return QSize(100, 21); }

    // Events, with the drop-down as sender. OnEnter and OnExit: the focus entering and leaving
    // the inner edit from elsewhere in the window.
    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateLayout();
    void ShowSelection(bool shown);
    bool Hot() const;
    int IndexOfText(const QString& text) const;
    // Puts text into the edit without it counting as typing.
    void SetEditText(const QString& text);
    void EditTextEdited(const QString& text);
    void EditKeyPressed(QKeyEvent* event, bool& consumed);
    void StepItem(int delta);
    void Raise(const TNotifyEvent& event);
    void ChangeIfTextChanged(const QString& before);

    bool ListEvent(QEvent* event);
    bool PopupPressOutside(QMouseEvent* event);
    void TakeListIndex();
    void ClosePopup();

    QLineEdit* m_edit = nullptr;
    QStringList m_items;
    int m_itemIndex = -1;
    int m_borderWidth = 2;
    int m_buttonWidth = 9;
    bool m_mouseInside = false;
    // Kept as plain objects: events reach the filter while they are being destroyed, when they
    // are no longer of their own class.
    QPointer<QObject> m_popup;
    QPointer<QObject> m_list;
    QPointer<QObject> m_listViewport;
};
