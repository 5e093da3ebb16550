/*
 * Lays out rich text in a QTextDocument and uses that layout both to paint a printable and to
 * measure its height for stretching. Painting and measuring share layout(), so for printing both
 * use the same fonts and line breaks. One class holds its source as lines of its own; the other is
 * handed a field's text by the caller. A new document is built for every paint and every
 * measurement, and nothing is cached between them.
 */
#include "qrrichtext.h"

#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "qrunits.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

QString RichTextPlainText(const QString& source)
{
    QString text = ReadRichText(source).document->toPlainText();
    text.replace(QChar::LineSeparator, u'\n');
    // Trailing breaks go, so a source of empty paragraphs gives an empty string and DesignText can
    // fall back to the name.
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// ---- TQRCustomRichText

TQRCustomRichText::TQRCustomRichText(TComponent* owner) : TQRPrintable(owner)
{
    // Starts with a font of its own instead of following the parent's.
    SetParentFont(false);
    const long double height = QRUnits::PixelsToTenthMM(50, 100);
    const long double width = QRUnits::PixelsToTenthMM(120, 100);
    Size()->SetValues(height, 0, 0, width);
}

void TQRCustomRichText::PaintRichText(QPainter& painter, const QRectF& rect, const QString& source,
                                      double scale, TQRPaintMode mode) const
{
    // A scale of 0 would divide by zero when the width is worked out below.
    if (source.isEmpty() || scale <= 0)
        return;
    // Device units per layout pixel. At 600 dpi the scale is 6.25 and the unit 6.25 / (254 / 96),
    // about 2.36, so a box 2362 dots wide is laid out about 1000 pixels wide.
    const double unit = mode == TQRPaintMode::Print ? scale / QRTextPixelsPerDesignPixel : scale;
    const auto document = layout(source, rect.width() / unit, mode);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // Moves before scaling, as the corner is in device units; the other way round the offset would
    // be scaled too.
    painter.translate(rect.topLeft());
    painter.scale(unit, unit);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, rect.width() / unit, rect.height() / unit);
    // Text that sets no colour of its own prints in the printable's font colour.
    context.palette.setColor(QPalette::Text, Font()->Color().ToQColor(Qt::black));
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

double TQRCustomRichText::RichTextHeight(const QString& source, double width) const
{
    // Stretching happens while printing: the text is measured as it prints.
    if (source.isEmpty())
        return QFontMetricsF(QRPrintFont(*Font())).height() / QRTextPixelsPerDesignPixel;
    const auto document = layout(source, width * QRTextPixelsPerDesignPixel, TQRPaintMode::Print);
    // Converted back to design pixels and rounded up so the last line is not cut: 100 print pixels
    // are 37.8 and give 38.
    return std::ceil(document->size().height() / QRTextPixelsPerDesignPixel);
}

std::unique_ptr<QTextDocument> TQRCustomRichText::layout(const QString& source, double width,
                                                         TQRPaintMode mode) const
{
    const bool printing = mode == TQRPaintMode::Print;
    TRtfReadOptions options;
    options.defaultFont = printing ? QRPrintFont(*Font()) : Font()->ToQFont();
    options.sizeUnit = TRtfSizeUnit::DesignPixels;
    options.pixelsPerInch = printing ? QRTextPixelsPerInch : DesignPixelsPerInch;
    std::unique_ptr<QTextDocument> document = ReadRichText(source, options).document;
    // The printable's alignment holds for paragraphs that set none of their own.
    if (Alignment() != taLeftJustify) {
        const Qt::Alignment align = Alignment() == taCenter ? Qt::AlignHCenter : Qt::AlignRight;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Asks for the property itself, because a paragraph explicitly set left and one that
            // says nothing both report left alignment.
            if (!block.blockFormat().hasProperty(QTextFormat::BlockAlignment)) {
                QTextCursor cursor(block);
                // Works on a copy of the block's format, since setBlockFormat replaces it whole
                // and indents or spacing would be lost.
                QTextBlockFormat format = block.blockFormat();
                format.setAlignment(align);
                cursor.setBlockFormat(format);
            }
        }
    }
    // Held at 1 or more: Qt takes a text width of -1 as no wrapping at all.
    document->setTextWidth(std::max(1.0, width));
    return document;
}

// ---- TQRRichText

TQRRichText::TQRRichText(TComponent* owner) : TQRCustomRichText(owner) {}

QString TQRRichText::RichText() const
{
    return m_lines.join(u'\n');
}

bool TQRRichText::SetRichText(const QString& source)
{
    if (source.size() > MaxRichTextSize)
        return false;
    QString text = source;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Splitting an empty string would give one empty line, and PaintContents tests for no lines at
    // all.
    m_lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    update();
    return true;
}

QStringList TQRRichText::Lines() const
{
    return m_lines;
}

void TQRRichText::SetLines(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1;
    if (size > MaxRichTextSize)
        return;
    m_lines = lines;
    update();
}

QString TQRRichText::DesignText() const
{
    const QString text = RichTextPlainText(RichText());
    return text.isEmpty() ? Name() : text;
}

void TQRRichText::PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                                double scale, TQRPaintMode mode) const
{
    // Its own lines win over the text passed in, which shows only when there are none, such as the
    // name on the design surface.
    PaintRichText(painter, rect, m_lines.isEmpty() ? text : RichText(), scale, mode);
}

double TQRRichText::ContentHeight(const QString&, double width) const
{
    return RichTextHeight(RichText(), width);
}

// ---- TQRDBRichText

TQRDBRichText::TQRDBRichText(TComponent* owner)
    : TQRCustomRichText(owner), m_dataSet([this] { update(); })
{
}

void TQRDBRichText::SetDataField(const QString& value)
{
    m_dataField = value;
    update();
}

void TQRDBRichText::SetDataSet(TDataSet* value)
{
    m_dataSet = value;
    update();
}

QString TQRDBRichText::DesignText() const
{
    return m_dataField.isEmpty() ? Name() : u'[' + m_dataField + u']';
}

void TQRDBRichText::PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                                  double scale, TQRPaintMode mode) const
{
    PaintRichText(painter, rect, text, scale, mode);
}

double TQRDBRichText::ContentHeight(const QString& text, double width) const
{
    return RichTextHeight(text, width);
}

QString TQRDBRichText::FieldRichText(const QString& value)
{
    // Plain values are turned into RTF so that both kinds of field reach the painter in one form.
    return IsRichText(value) ? value : PlainTextToRtf(value);
}
