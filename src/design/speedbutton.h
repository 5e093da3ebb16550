#pragma once

#include "platform/components/component.h"

#include <QIcon>
#include <QToolButton>

// A tool button with the class library's speed-button rules: buttons of one parent that share a
// non-zero GroupIndex form a group of which at most one is Down; AllowAllUp lets the down button
// of a group come up again on a second click (a group of one is then a toggle); GroupIndex 0 is
// a plain button that never stays down. Clicks are Qt's `clicked`.
class TSpeedButton : public QToolButton, public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(qint32 Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    explicit TSpeedButton(TComponent* owner, QWidget* parent = nullptr);
    ~TSpeedButton() override;

    bool AllowAllUp() const { return m_allowAllUp; }
    // Applies to the whole group, as the group shares one rule.
    void SetAllowAllUp(bool value);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return isChecked(); }
    // Down := True releases the other buttons of the group; Down := False is refused for the
    // down button of a group that does not allow all up.
    void SetDown(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool value) { setAutoRaise(value); }

    QIcon Glyph() const { return icon(); }
    void SetGlyph(const QIcon& glyph) { setIcon(glyph); }

    void SetBounds(int left, int top, int width, int height);

protected:
    void nextCheckState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<TSpeedButton*> GroupMembers() const;
    void ReleaseOthers();
    void FitGlyph(const QSize& buttonSize);

    int m_groupIndex = 0;
    bool m_allowAllUp = false;
};
