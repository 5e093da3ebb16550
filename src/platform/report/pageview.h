#pragma once

#include <QWidget>

class TQRPageList;

// Shows one prepared page at a zoom (percent of its real size on this screen), replaying its
// display list: a white sheet with a thin edge and a shadow on the window's background.
class TQRPageView : public QWidget
{
    Q_OBJECT

public:
    explicit TQRPageView(QWidget* parent = nullptr);

    void SetPages(const TQRPageList* pages);
    void SetPageIndex(int index);
    int PageIndex() const { return m_pageIndex; }
    void SetZoom(double percent);
    double Zoom() const { return m_zoom; }

    // The zoom at which the page's width, or the whole page, fits into `area` pixels.
    double ZoomForWidth(int areaWidth) const;
    double ZoomToFit(QSize area) const;
    QSize SizeAt(double percent) const; // of the view, margins included

    QSize sizeHint() const override;

    static constexpr double MinZoom = 10;
    static constexpr double MaxZoom = 400;
    static constexpr int Margin = 12; // around the sheet

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF PageSize() const; // tenths of a millimetre
    double PixelsPerUnit() const;

    const TQRPageList* m_pages = nullptr;
    int m_pageIndex = 0;
    double m_zoom = 100;
};
