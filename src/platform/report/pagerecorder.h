#pragma once

#include "displaylist.h"

#include <QPaintDevice>
#include <memory>

// One device pixel of the recorder is a tenth of a millimetre.
constexpr double QRRecordDpi = 254.0;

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

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_size;
    int m_pageIndex;
    std::unique_ptr<TQRRecordingEngine> m_engine;
};
