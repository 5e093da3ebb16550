#pragma once

#include <QFrame>
#include <QString>
#include <functional>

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

// A container that stacks its tool panels from top to bottom, draws a tab for each on a strip
// along its left edge and sets its own height to fit the panels that are shown. A click on a tab
// collapses or expands its panel; the owner may refuse each change through OnPanelAction.
class TPanelManager : public QFrame
{
    Q_OBJECT

public:
    using TPanelActionEvent = std::function<void(QWidget* panel, pnlAction action, bool& canDo)>;

    explicit TPanelManager(QWidget* parent = nullptr);

    int TabWidth() const { return m_tabWidth; }
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int value);
    bool TabHighLight() const { return m_tabHighLight; }
    void SetTabHighLight(bool value) { m_tabHighLight = value; }
    TPanelActionEvent OnPanelAction;

    bool QueryShow(QWidget* panel) { return query(panel, pnlBeforeShow); }
    bool QueryHide(QWidget* panel) { return query(panel, pnlBeforeHide); }
    void PanelVisibleChanged(QWidget* panel);

    // Stacks the panels and sets the manager's height to what they need.
    void ArrangePanels();
    // The child index of the panel whose tab is at (x, y), -1 for none; with `toggle` it also
    // collapses or expands that panel.
    int HitTest(int x, int y, bool toggle);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QWidget*> panels() const;
    bool query(QWidget* panel, pnlAction action);
    void fire(QWidget* panel, pnlAction action);

    int m_tabWidth = 10;
    int m_tabHeight = 10;
    bool m_tabHighLight = false;
    bool m_arranging = false;
};

// A tool panel of a panel manager: a caption for its tab and the size it needs.
class TMPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TMPanel(QWidget* parent = nullptr);

    QString TabCaption() const { return m_tabCaption; }
    void SetTabCaption(const QString& value);
    bool Floating() const { return m_floating; }
    void SetFloating(bool value) { m_floating = value; }
    int FloatX() const { return m_floatX; }
    int FloatY() const { return m_floatY; }

    // The size the panel needs: the extent of its children (at least 10 by 10) plus FloatX/Y.
    void GetPanelSize(int& width, int& height) const;

private:
    QString m_tabCaption;
    bool m_floating = false;
    int m_floatX = 0;
    int m_floatY = 0;
};
