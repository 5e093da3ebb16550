#pragma once

#include "displaylist.h"
#include "qrunits.h"

#include <QPaintDevice>
#include <memory>
#include <optional>

// One device pixel of the recorder is a tenth of a millimetre.
constexpr double QRRecordDpi = QRUnits::TenthMMPerInch;

class TQRRecordingEngine;

// A paint device that turns whatever is painted on it into display items of one page: the
// printables paint on it exactly as they paint on the design surface, and the page keeps
// the result. Text stays text (a run per line), so the PDF has it and tests can read it.
class TQRPageRecorder : public QPaintDevice
{
public:
    // Adds a page of `size` (tenths of a millimetre) to `pages` and records into it.
    TQRPageRecorder(TQRPageList& pages, QSizeF size);
    // Records more items onto page `pageIndex` of `pages`, after those it has.
    TQRPageRecorder(TQRPageList& pages, int pageIndex);
    ~TQRPageRecorder() override;
    TQRPageRecorder(const TQRPageRecorder&) = delete;
    TQRPageRecorder& operator=(const TQRPageRecorder&) = delete;

    QPaintEngine* paintEngine() const override;
    int PageIndex() const { return m_pageIndex; }

    // Records `text` as the rectangle drawText of `painter` (painting on this recorder) would
    // draw it in `font` in `box` from the top, aligned by `alignment` and wrapped when `wrap`,
    // with the painter's pen, for a text
    // that stays one plain line; each distinct text is shaped once for the run. False, with
    // nothing drawn, when the text needs the text layout: line breaks or tabs, several fonts
    // or directions, a decorated font, too wide for the box when it wraps, or an aligned text
    // with outer spaces.
    bool DrawTextLine(QPainter& painter, const QFont& font, const QRectF& box,
                      Qt::Alignment alignment, bool wrap, const QString& text);
    // The advance of one line of `text` in `font` (pixels) as the run shapes it for this
    // recorder, the same as its font metrics give; none when the text is not one plain run.
    std::optional<double> TextAdvance(const QFont& font, const QString& text);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    TQRPageList& m_pages;
    QSizeF m_size;
    int m_pageIndex;
    std::unique_ptr<TQRRecordingEngine> m_engine;
};
