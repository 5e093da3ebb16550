#pragma once

#include "platform/components/graphics.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class TEscapeWatcher;
class TFloatPanel;
class TMPanel;

// The action kinds a panel manager reports before and after each change of a panel.
enum pnlAction {
    pnlBeforeShow,
    pnlHidden,
    pnlBeforeHide,
    pnlShown,
    pnlBeforeFloat,
    pnlFloated,
    pnlDocked,
};

// The bevel of a panel's edge: none, sunk or raised.
enum TPanelBevel { bvNone, bvLowered, bvRaised };

// One record per child panel, in stacking order.
struct TPanelTab
{
    int PanelTop = 0;  // the panel's top when the records were built: the sort key
    int SpanStart = 0; // the tab's extent: vertical on the left strip, horizontal at the bottom
    int SpanEnd = 0;
    int ChildIndex = 0; // the panel's index among the manager's child widgets
    bool Collapsed = false;
};

// A container that stacks its tool panels from top to bottom. A shown panel has a tall tab on a
// strip along the left edge, a collapsed (hidden) one a slanted tab on a strip along the bottom.
// A click on a tab collapses or expands its panel; dragging a tab onto another moves the panel
// above that one; releasing a dragged tab outside the manager floats a TMPanel in a tool window.
// The manager sets its own height to fit the shown panels. Every child QFrame counts as a panel.
class TPanelManager : public QFrame
{
    Q_OBJECT

public:
    using TPanelActionEvent = std::function<void(QWidget* panel, pnlAction action, bool& canDo)>;
    using TPanelChangeEvent = std::function<void(QWidget* panel)>;

    explicit TPanelManager(QWidget* parent = nullptr);
    ~TPanelManager() override;

    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int value);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int value);
    // Setting the colour also derives the hot colour: each of red, green and blue raised by 192,
    // capped at 255.
    TColor TabColor() const { return m_tabColor; }
    void SetTabColor(TColor value);
    TColor TabHighColor() const { return m_tabHighColor; }
    void SetTabHighColor(TColor value);
    bool TabHighLight() const { return m_tabHighLight; }
    void SetTabHighLight(bool value);
    // The panel's own border and bevels, which the stacking keeps free.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int value);
    TPanelBevel BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TPanelBevel value);

    TPanelChangeEvent OnPanelChange;
    TPanelActionEvent OnPanelAction;

    // Ask before an action (true when no handler is set) and report after one.
    bool QueryShow(QWidget* panel) { return query(panel, pnlBeforeShow); }
    bool QueryHide(QWidget* panel) { return query(panel, pnlBeforeHide); }
    bool QueryFloat(QWidget* panel) { return query(panel, pnlBeforeFloat); }
    void PanelFloated(QWidget* panel) { fire(panel, pnlFloated); }
    void PanelDocked(QWidget* panel) { fire(panel, pnlDocked); }
    // pnlShown or pnlHidden by the panel's state, then OnPanelChange.
    void PanelVisibleChanged(QWidget* panel);

    int HotTab() const { return m_hotTab; }
    void SetHotTab(int index);

    // Rebuilds the tab records, stacks the shown panels in the order of their tops and sets the
    // manager's height to what they need.
    void ArrangePanels();
    bool HasVisiblePanel() const;
    bool HasHiddenPanel() const;
    // The child index of the panel whose tab is at (x, y), -1 for none; with `toggle` it also
    // collapses or expands that panel (when the owner allows it).
    int HitTest(int x, int y, bool toggle);

    // The child widget at a child index (the index HitTest and the records use); null for none.
    QWidget* ChildAt(int index) const;
    // The panel at a child index; null when that child is no panel.
    QFrame* PanelAt(int index) const;
    // The docked panels in stacking order, shown and collapsed.
    QList<QFrame*> StackedPanels() const;
    const QList<TPanelTab>& Tabs() const { return m_tabs; }
    int LeftStripRight() const { return m_leftStripRight; }
    int BottomStripTop() const { return m_bottomStripTop; }
    // The float windows of panels floated from this manager that are still open.
    QList<TFloatPanel*> FloatWindows() const;
    bool MouseIsDown() const { return m_mouseIsDown; }
    // Ends a press-move-release cycle without any action (Escape, a lost grab).
    void CancelDrag();

    // A release at (x, y) counts as a click when it is at most this far from the press in
    // both directions.
    static constexpr int ClickSlack = 4;
    static bool IsClick(QPoint down, QPoint up);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Paints one tab: tall on the left strip, slanted on the bottom strip.
    void DrawTab(QPainter& painter, TColor color, TColor highColor, bool first, bool bottom,
                 bool hot, const QRect& r, int textWidth);

private:
    bool query(QWidget* panel, pnlAction action);
    void fire(QWidget* panel, pnlAction action);
    int bevelSpace() const;
    int captionWidth(const QWidget* panel) const;
    void colorsOf(const QWidget* panel, TColor& color, TColor& highColor) const;
    void updateStrips();
    void floatPanel(TMPanel* panel, QPoint releasePoint);

    int m_tabWidth = 10;
    int m_tabHeight = 10;
    TColor m_tabColor = 0xFF0000;
    TColor m_tabHighColor = 0xFFC0C0;
    bool m_tabHighLight = false;
    int m_borderWidth = 0;
    int m_bevelWidth = 1;
    TPanelBevel m_bevelInner = bvNone;
    TPanelBevel m_bevelOuter = bvNone;

    bool m_arranging = false;
    bool m_aligned = false;
    bool m_mouseIsDown = false;
    int m_dragIndex = -1;
    int m_hotTab = -1;
    QList<TPanelTab> m_tabs;
    int m_leftStripRight = 0;
    int m_bottomStripTop = 0;
    QPoint m_down;
    QList<QPointer<TFloatPanel>> m_floatWindows;
    std::unique_ptr<TEscapeWatcher> m_escape;
};

// A tool panel of a panel manager: a caption for its collapsed tab and its float window, its own
// tab colours, and the size it needs when floating.
class TMPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TMPanel(QWidget* parent = nullptr);

    TColor TabColor() const { return m_tabColor; }
    void SetTabColor(TColor value);
    TColor TabHighColor() const { return m_tabHighColor; }
    void SetTabHighColor(TColor value);
    QString TabCaption() const { return m_tabCaption; }
    void SetTabCaption(const QString& value);
    // Use the manager's colours instead of the panel's own.
    bool ParentTabColor() const { return m_parentTabColor; }
    void SetParentTabColor(bool value);
    // Setting it (to any value) lays the speed buttons out in a row.
    bool ArangeButtons() const { return m_arangeButtons; }
    void SetArangeButtons(bool value);
    int FloatX() const { return m_floatX; }
    void SetFloatX(int value) { m_floatX = value; }
    int FloatY() const { return m_floatY; }
    void SetFloatY(int value) { m_floatY = value; }
    bool Floatable() const { return m_floatable; }
    void SetFloatable(bool value) { m_floatable = value; }
    // True while the panel sits in a float window.
    bool Floating() const { return m_floating; }
    void SetFloating(bool value) { m_floating = value; }

    // The size the panel needs: the extent of its children, shown or not (at least 10 by 10),
    // plus FloatX / FloatY.
    void GetPanelSize(int& width, int& height) const;
    // Places the shown buttons in a row from x 20 at top 2.
    void LayoutButtons();

private:
    void invalidateParent();

    TColor m_tabColor = 0xFF0000;
    TColor m_tabHighColor = 0xFFC0C0;
    QString m_tabCaption;
    bool m_parentTabColor = true;
    bool m_arangeButtons = false;
    int m_floatX = 0;
    int m_floatY = 0;
    bool m_floatable = true;
    bool m_floating = false;
};
