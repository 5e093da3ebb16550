#pragma once

// Move and resize feedback: a transparent widget laid over the report that paints each
// feedback rectangle as two nested dotted rectangles, the second 1 pixel inside the first.
// It stands in for drawing focus rectangles in exclusive-or mode; erasing is dropping the
// rectangles, so nothing is left behind whatever happened between drawing and erasing. It
// paints over a picture of the host taken when it appeared, so that the controls and grab
// handles below are not repainted at every move. The picture is copied from what the window
// already shows where it can be, so that taking it repaints nothing either.

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QWidget>

class TFeedbackOverlay : public QWidget
{
    Q_OBJECT

public:
    // Covers `host` entirely and stays above its children while it lives.
    explicit TFeedbackOverlay(QWidget* host);

    // Rectangles in global (screen) coordinates.
    void SetScreenRects(const QList<QRect>& rects);
    // Rectangles in the coordinates of `widget`.
    void SetRects(QWidget* widget, const QList<QRect>& rects);
    void Clear();
    // The rectangles shown, in the host's coordinates.
    QList<QRect> Rects() const { return m_rects; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Show(const QList<QRect>& rects);
    void TakeSnapshot();
    void DropSnapshot();

    QList<QRect> m_rects;
    QRect m_bounds;         // of m_rects
    QImage m_snapshot;      // the host as it was when the feedback began
    QRect m_covered;        // the part of the host m_snapshot holds, in the host's coordinates
    QSet<quint64> m_shared; // sizes of more than one of m_rects
    QHash<quint64, QImage> m_stamps; // the outline of each shared size, made when first painted
    qreal m_stampRatio = 0;          // the device pixel ratio m_stamps were made for
};
