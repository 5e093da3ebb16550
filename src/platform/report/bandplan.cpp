/*
 * Prepares the printables of a report band so that they can be measured and painted for record
 * after record. The constructor settles each item's value source, box and sizing rules once; for a
 * record, Text then produces the string, NeededBottom and PrintRect measure it, and Paint draws it
 * into the resulting rectangle. Text also runs the print hook, so its result is passed along to
 * the later steps instead of being fetched again. Boxes are in tenths of a millimetre and text
 * widths in print pixels, with PrintRect converting between them. Character widths are cached per
 * font and shared through TQRRunFonts when the caller supplies one.
 */
#include "bandplan.h"

#include "datasetresolver.h"
#include "nameresolver.h"
#include "pagerecorder.h"
#include "qrbands.h"
#include "qrimage.h"
#include "qrlabels.h"
#include "qrrichtext.h"

#include "platform/db/dataset.h"
#include "platform/db/dateformat.h"
#include "platform/db/field.h"
#include "platform/db/numberformat.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

QString sysDataText(TQRSysDataType data, const TQRRunInfo& info)
{
    // A time set in the run info gives the same stamp throughout the run; without one the clock is
    // read at each call.
    const QDateTime now = info.Now.isValid() ? info.Now : QDateTime::currentDateTime();
    switch (data) {
    case QRTypes::qrsTime:
        return info.Locale.toString(now.time(), QLocale::ShortFormat);
    case QRTypes::qrsDate:
        return info.Locale.toString(now.date(), QLocale::ShortFormat);
    case QRTypes::qrsDateTime:
        return info.Locale.toString(now, QLocale::ShortFormat);
    case QRTypes::qrsPageNumber:
        return QString::number(info.PageNumber);
    case QRTypes::qrsReportTitle:
        return info.ReportTitle;
    case QRTypes::qrsDetailCount:
        return QString::number(info.DetailCount);
    case QRTypes::qrsDetailNo:
        return QString::number(info.DetailNumber);
    }
    return QString();
}

} // namespace

// Without a mask, for a null value, or for a kind that is neither number nor date, the value's own
// text is used, so a mask on a string has no effect.
QString QRFormatValue(const TQREvResult& value, const QString& mask, const QLocale& locale)
{
    if (!mask.isEmpty() && !value.IsNull()) {
        if (value.IsNumber())
            return FormatFloat(mask, value.AsDouble(), locale);
        if (value.Kind() == TQREvResultType::resDate)
            return FormatDateTime(mask, DateTimeFromNumber(value.AsDate()), locale);
    }
    return value.AsString(locale);
}

// The margin is an eighth of the font height: at a height of 40 pixels each character counts 5
// more than its advance. It is computed from m_metrics, which must stay declared before it.
TQRTextWidthBound::TQRTextWidthBound(const QFont& font)
    : m_font(font), m_metrics(font), m_margin(m_metrics.height() / 8)
{
    // A negative value marks an advance not measured yet; zero could be a real width.
    m_advances.fill(-1);
}

// One character outside the cache voids the whole bound, since a partial sum would be too small.
// Empty text gives 0.
std::optional<double> TQRTextWidthBound::Bound(const QString& text) const
{
    double sum = 0;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        // Controls (a tab goes to the next stop) and the C1 range are left to shaping.
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code > 0xff)
            return std::nullopt;
        // The test above keeps the code within the 256 slots. The slot is filled on first use even
        // though the method is const, so sharing an object between threads would need a lock.
        double& advance = m_advances[code];
        if (advance < 0)
            advance = m_metrics.horizontalAdvance(ch);
        sum += advance + m_margin;
    }
    return sum;
}

// Both lists run in step: index i in one belongs to index i in the other. Each entry has its own
// heap allocation, so the returned reference, whose address PrintRect keeps, survives growth of
// the vector.
const TQRTextWidthBound& TQRRunFonts::Widths(const QFont& font)
{
    for (qsizetype i = m_fonts.size() - 1; i >= 0; --i)
        if (m_fonts.at(i) == font)
            return *m_widths[size_t(i)];
    m_fonts.append(font);
    m_widths.push_back(std::make_unique<TQRTextWidthBound>(font));
    return *m_widths.back();
}

TQRPrintItem::TQRPrintItem(TQRPrintable* printable, const QList<TDataSet*>& dataSets,
                           const QList<const TQRNameResolver*>& resolvers, const TQRRunInfo& info,
                           TQRRunFonts* fonts)
    : m_printable(printable), m_fonts(fonts)
{
    TQRSize* size = printable->Size();
    // The box is copied here, so later changes to the printable's size do not reach the item.
    m_rect = QRectF(double(size->LeftValue()), double(size->TopValue()), double(size->WidthValue()),
                    double(size->HeightValue()));
    m_stretch = printable->AutoStretch();
    // A stretching label keeps its width and grows down instead.
    m_autoSize = printable->AutoSize() && !m_stretch && qobject_cast<TQRCustomLabel*>(printable);
    // Most derived classes first: the system's own controls derive from these.
    if (auto* expr = qobject_cast<TQRExpr*>(printable)) {
        m_source = TSource::Expression;
        m_mask = expr->Mask();
        m_master = expr->Master();
        m_resetAfterPrint = expr->ResetAfterPrint();
        m_evaluator = std::make_unique<TQREvaluator>();
        m_evaluator->SetDataSets(dataSets);
        for (const TQRNameResolver* resolver : resolvers)
            m_evaluator->AddResolver(resolver);
        m_evaluator->SetRunInfo(&info);
        m_evaluator->Prepare(expr->Expression());
    } else if (auto* dbText = qobject_cast<TQRDBText*>(printable)) {
        m_source = TSource::Field;
        m_dataSet = dbText->DataSet();
        m_fieldName = dbText->DataField();
        m_mask = dbText->Mask();
    } else if (auto* sysData = qobject_cast<TQRSysData*>(printable)) {
        m_source = TSource::SysData;
        m_sysData = sysData->Data();
        // The control's own text becomes a prefix: "Page " on page 3 prints as "Page 3".
        m_fixed = sysData->Text();
    } else if (auto* memo = qobject_cast<TQRMemo*>(printable)) {
        m_source = TSource::Fixed;
        m_fixed = memo->Lines().join(QLatin1Char('\n'));
    } else if (auto* label = qobject_cast<TQRCustomLabel*>(printable)) {
        m_source = TSource::Fixed;
        m_fixed = label->Caption();
    } else if (auto* richField = qobject_cast<TQRDBRichText*>(printable)) {
        m_source = TSource::RichField;
        m_dataSet = richField->DataSet();
        m_fieldName = richField->DataField();
    } else if (auto* image = qobject_cast<TQRDBImage*>(printable)) {
        m_source = TSource::ImageField;
        m_dataSet = image->DataSet();
        m_fieldName = image->DataField();
        // An image has no text to measure, so its box keeps the design height whatever the
        // printable asks for.
        m_stretch = false;
    }
}

// Gives null when the data set is gone or closed or no field name is set. The found field is kept,
// but looked up again once it has been destroyed or belongs to another data set.
TField* TQRPrintItem::Field()
{
    TDataSet* dataSet = m_dataSet.data();
    if (!dataSet || !dataSet->Active() || m_fieldName.isEmpty())
        return nullptr;
    TField* field = m_field.data();
    if (!field || field->DataSet() != dataSet) {
        field = dataSet->FindField(m_fieldName);
        m_field = field;
    }
    return field;
}

QString TQRPrintItem::FieldText(const QLocale& locale)
{
    TField* field = Field();
    if (!field)
        return QString();
    try {
        if (field->IsNull())
            return QString();
        if (!m_mask.isEmpty()) {
            const TQREvResultType kind = QRFieldKind(field->DataType());
            if (kind == TQREvResultType::resInt || kind == TQREvResultType::resDouble)
                return FormatFloat(m_mask, field->AsFloat(), locale);
            if (kind == TQREvResultType::resDate)
                return FormatDateTime(m_mask, field->AsDateTime(), locale);
        }
        return field->DisplayText();
    } catch (const Exception& e) {
        // A failing field prints its error message in place of the value, and the report goes on.
        return e.Message();
    }
}

QString TQRPrintItem::Text(const TQRRunInfo& info)
{
    QString text;
    switch (m_source) {
    case TSource::Fixed:
        text = m_fixed;
        break;
    case TSource::Field:
        text = FieldText(info.Locale);
        break;
    case TSource::Expression:
        text = QRFormatValue(m_evaluator->Value(), m_mask, info.Locale);
        break;
    case TSource::SysData:
        text = m_fixed + sysDataText(m_sysData, info);
        break;
    case TSource::RichField:
        // A read error leaves the text empty here, where FieldText would print the message.
        if (TField* field = Field()) {
            try {
                text = field->AsString();
            } catch (const Exception&) {
            }
        }
        break;
    // A printable that matched no class in the constructor also ends here with empty text; Paint
    // still draws it.
    case TSource::ImageField:
    case TSource::None:
        break;
    }
    // The hook gets the finished text and may change it, so measuring before this point could give
    // the wrong size.
    if (auto* label = qobject_cast<TQRCustomLabel*>(m_printable))
        label->DoPrint(text);
    return text;
}

// ContentHeight works in design pixels, hence the conversion both ways. With top 100, height 50
// and content 40 pixels high, the need is about 105.8 and the bottom 205.8. Shorter content keeps
// the design height.
double TQRPrintItem::NeededBottom(const QString& text) const
{
    if (!m_stretch)
        return m_rect.bottom();
    const double needed =
        m_printable->ContentHeight(text, m_rect.width() / QRTenthMMPerPixel) * QRTenthMMPerPixel;
    return m_rect.top() + std::max(m_rect.height(), needed);
}

QRectF TQRPrintItem::PrintRect(const QString& text, QPointF bandOrigin,
                               TQRPageRecorder* recorder) const
{
    QRectF rect = m_rect.translated(bandOrigin);
    // NeededBottom counts from the band's top, so the band's position on the page is added.
    if (m_stretch)
        rect.setBottom(bandOrigin.y() + NeededBottom(text));
    if (m_autoSize && !text.isEmpty()) {
        // Looked up on first need. Without run fonts m_widths points into the item itself, which
        // must then stay at its address.
        if (!m_widths) {
            const QFont font = QRPrintFont(*m_printable->Font());
            m_widths = m_fonts ? &m_fonts->Widths(font) : &m_ownWidths.emplace(font);
        }
        const QFontMetricsF& metrics = m_widths->Metrics();
        const bool oneLine = !text.contains(QLatin1Char('\n'));
        // Where the box shows nothing of its own (no frame, no coloured background), a text
        // that surely fits needs no measuring: the box would only narrow around it.
        const bool plainBox = !m_printable->Frame()->AnyFrame() &&
                              (m_printable->Transparent() || m_printable->Color() == clWhite);
        if (plainBox && oneLine) {
            // The box width in print pixels: 254 tenths of a millimetre are 96 design pixels,
            // which are then scaled to the text's resolution.
            const double room = m_rect.width() / QRTenthMMPerPixel * QRTextPixelsPerDesignPixel;
            // The cheapest test comes first: 10 characters of at most 12 pixels each cannot need
            // more than 120.
            if (text.size() * metrics.maxWidth() <= room)
                return rect;
            // A missing bound, or one beyond the room, proves nothing; both go on to real
            // measuring.
            if (const std::optional<double> bound = m_widths->Bound(text); bound && *bound <= room)
                return rect;
        }
        // A self-sizing label takes the width of its longest line as it prints, keeping the
        // edge (or the middle) its alignment keeps. A one-line text is measured by the run's
        // shaping, which then draws it as well.
        std::optional<double> advance;
        if (recorder && oneLine)
            advance = recorder->TextAdvance(m_widths->Font(), text);
        // Font metrics step in for text with line breaks, without a recorder, or when the recorder
        // gives no width.
        if (!advance)
            advance = QRLongestLine(text, metrics);
        return QRTextSizedBox(rect, *advance / QRTextPixelsPerDesignPixel,
                              m_printable->Alignment());
    }
    return rect;
}

// Image items are excluded because Paint draws them without regard to its background argument.
bool TQRPrintItem::WhiteBackground() const
{
    return m_source != TSource::ImageField && m_printable->WhiteBackground();
}

void TQRPrintItem::Paint(QPainter& painter, const QRectF& rect, const QString& text,
                         bool background)
{
    if (m_source == TSource::ImageField) {
        QImage image;
        // The picture is read at paint time, so the data set must still stand on the record being
        // printed. A missing or unreadable one leaves a null image, which is still passed on.
        if (TField* field = Field()) {
            try {
                image = QImage::fromData(field->Value().toByteArray());
            } catch (const Exception&) {
            }
        }
        // The unchecked cast holds because the constructor sets ImageField only for a TQRDBImage.
        static_cast<TQRDBImage*>(m_printable)->PaintImage(painter, rect, image, QRTenthMMPerPixel);
        return;
    }
    m_printable->Paint(painter, rect, text, QRTenthMMPerPixel, TQRPaintMode::Print, background);
}
