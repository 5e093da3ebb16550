#pragma once

#include <QFrame>
#include <functional>

class QMouseEvent;

// One indent marker of the rich-text editor's ruler: a small triangle that the user drags.
// The editor decides what a drag means; the marker reports its mouse events.
class TRulerMarker : public QWidget
{
    Q_OBJECT

public:
    enum TShape { PointDown, PointUp };

    TRulerMarker(TShape shape, QWidget* parent);

    std::function<void(TRulerMarker& marker, int x)> OnMouseDown;
    std::function<void(TRulerMarker& marker, int x)> OnMouseMove;
    std::function<void(TRulerMarker& marker)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TShape m_shape;
};

// The ruler strip: tick marks every eighth of an inch from the text's left edge, longer ones
// every half inch and the inch numbers, at 96 pixels per inch.
class TRuler : public QFrame
{
    Q_OBJECT

public:
    explicit TRuler(QWidget* parent);

    // Where the text's left edge stands on the ruler, in pixels.
    void SetOrigin(int x);

    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_origin = 6;
};
