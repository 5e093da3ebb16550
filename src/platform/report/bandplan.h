#pragma once

#include "evaluator.h"
#include "qrtypes.h"

#include <QFontMetricsF>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TDataSet;
class TField;
class TQRBasePanel;
class TQRCustomBand;
class TQRNameResolver;
class TQRPageRecorder;
class TQRPrintable;
class TQuickRep;

// A cheap upper bound of a one-line text's advance: the sum of cached single-character
// advances plus a margin for kerning, so that most texts that surely fit are not shaped.
class TQRTextWidthBound
{
public:
    // `font` is a printed font (QRPrintFont): advances are in the pixels text prints in.
    explicit TQRTextWidthBound(const QFont& font);
    const QFont& Font() const { return m_font; }
    const QFontMetricsF& Metrics() const { return m_metrics; }
    // No value when the text has characters the cache does not cover (controls, beyond
    // Latin-1): then only shaping tells.
    std::optional<double> Bound(const QString& text) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    double m_margin; // per character
    mutable std::array<double, 256> m_advances;
};

// The fonts of a run: one set of metrics and advances per distinct font, shared by every
// printable that prints in it.
class TQRRunFonts
{
public:
    const TQRTextWidthBound& Widths(const QFont& font);

private:
    QList<QFont> m_fonts;
    std::vector<std::unique_ptr<TQRTextWidthBound>> m_widths;
};

// One printable of a band, readied once per run: where its value comes from (a fixed text, a
// field, a compiled expression, a run value) and where it stands on the band.
class TQRPrintItem
{
public:
    enum class TSource { Fixed, Field, Expression, SysData, RichField, ImageField, None };

    // `fonts`, when given, is the run's and outlives the item.
    TQRPrintItem(TQRPrintable* printable, const QList<TDataSet*>& dataSets,
                 const QList<const TQRNameResolver*>& resolvers, const TQRRunInfo& info,
                 TQRRunFonts* fonts = nullptr);

    TQRPrintable* Printable() const { return m_printable; }
    TSource Source() const { return m_source; }
    // Tenths of a millimetre, relative to the band's top left corner.
    const QRectF& Rect() const { return m_rect; }
    bool Stretches() const { return m_stretch; }

    // The text to print for the current record, after the printable's OnPrint hook.
    QString Text(const TQRRunInfo& info);
    // Tenths of a millimetre the item needs down from the band's top for `text`.
    double NeededBottom(const QString& text) const;
    // Where the item prints `text` on a band whose top left corner is `bandOrigin`: its own
    // box, widened or narrowed to the text when the printable sizes itself, and deepened
    // down to what the text needs when it stretches. `recorder`, the page it will print on,
    // measures a line with the run's shaping.
    QRectF PrintRect(const QString& text, QPointF bandOrigin,
                     TQRPageRecorder* recorder = nullptr) const;
    // Paints the item with `text` into `rect` (page coordinates).
    // `background` false leaves out a plain white background (see WhiteBackground).
    void Paint(QPainter& painter, const QRectF& rect, const QString& text, bool background = true);
    // The item starts with an opaque plain white fill of its rectangle.
    bool WhiteBackground() const;

    // Expressions only.
    TQREvaluator* Evaluator() const { return m_evaluator.get(); }
    // The report or sub-detail whose records the aggregates take in (null: the report).
    TQRBasePanel* Master() const { return m_master; }
    bool ResetAfterPrint() const { return m_resetAfterPrint; }
    bool UsesPageCount() const { return m_evaluator && m_evaluator->UsesPageCount(); }

private:
    QString FieldText(const QLocale& locale);
    TField* Field();

    TQRPrintable* m_printable;
    TSource m_source = TSource::None;
    QString m_fixed;
    QPointer<TDataSet> m_dataSet;
    QString m_fieldName;
    QPointer<TField> m_field;
    QString m_mask;
    std::unique_ptr<TQREvaluator> m_evaluator;
    TQRBasePanel* m_master = nullptr;
    bool m_resetAfterPrint = false;
    TQRSysDataType m_sysData = QRTypes::qrsTime;
    QRectF m_rect;
    bool m_stretch = false;
    bool m_autoSize = false;
    TQRRunFonts* m_fonts;
    mutable std::optional<TQRTextWidthBound> m_ownWidths; // without run fonts
    mutable const TQRTextWidthBound* m_widths = nullptr;
};

// A band readied for a run: its printables in paint order and its design height.
struct TQRBandPlan
{
    TQRCustomBand* Band = nullptr;
    std::vector<std::unique_ptr<TQRPrintItem>> Items;
    double Height = 0; // tenths of a millimetre
};

// The printed form of an expression result: the mask applies to numbers and dates.
QString QRFormatValue(const TQREvResult& value, const QString& mask, const QLocale& locale);

// Tenths of a millimetre per design pixel (96 per inch).
constexpr double QRTenthMMPerPixel = 254.0 / 96.0;
