#include "qrrichtext.h"

#include "qrunits.h"
#include "rtfdocument.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

QString RichTextPlainText(const QByteArray& rtf)
{
    QString text = RtfToDocument(rtf, QFont(), QColor(Qt::black))->toPlainText();
    text.replace(QChar::LineSeparator, u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QByteArray PlainTextToRichText(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\n')
            rtf += "\\par\n";
        else if (u == '\\' || u == '{' || u == '}')
            rtf += '\\' + QByteArray(1, char(u));
        else if (u < 128)
            rtf += char(u);
        else
            rtf += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    rtf += "}";
    return rtf;
}

// ---- TQRCustomRichText

TQRCustomRichText::TQRCustomRichText(TComponent* owner) : TQRPrintable(owner)
{
    SetParentFont(false);
    const long double height = QRUnits::PixelsToTenthMM(50, 100);
    const long double width = QRUnits::PixelsToTenthMM(120, 100);
    Size()->SetValues(height, 0, 0, width);
}

void TQRCustomRichText::PaintRichText(QPainter& painter, const QRectF& rect, const QByteArray& rtf,
                                      double scale) const
{
    if (rtf.isEmpty() || scale <= 0)
        return;
    const auto document = layout(rtf, rect.width() / scale);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    document->drawContents(&painter, QRectF(0, 0, rect.width() / scale, rect.height() / scale));
    painter.restore();
}

double TQRCustomRichText::RichTextHeight(const QByteArray& rtf, double width) const
{
    if (rtf.isEmpty())
        return QFontMetricsF(Font()->ToQFont()).height();
    return std::ceil(layout(rtf, width)->size().height());
}

std::unique_ptr<QTextDocument> TQRCustomRichText::layout(const QByteArray& rtf, double width) const
{
    auto document = RtfToDocument(rtf, Font()->ToQFont(), Font()->Color().ToQColor(Qt::black));
    // The printable's alignment holds for paragraphs that set none of their own.
    if (Alignment() != taLeftJustify) {
        const Qt::Alignment align = Alignment() == taCenter ? Qt::AlignHCenter : Qt::AlignRight;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().alignment() & Qt::AlignLeft) {
                QTextCursor cursor(block);
                QTextBlockFormat format = block.blockFormat();
                format.setAlignment(align);
                cursor.setBlockFormat(format);
            }
        }
    }
    document->setTextWidth(std::max(1.0, width));
    return document;
}

// ---- TQRRichText

TQRRichText::TQRRichText(TComponent* owner) : TQRCustomRichText(owner) {}

bool TQRRichText::SetRichText(const QByteArray& rtf)
{
    if (rtf.size() > MaxRichTextSize)
        return false;
    m_rtf = rtf;
    update();
    return true;
}

QStringList TQRRichText::Lines() const
{
    if (m_rtf.isEmpty())
        return {};
    QString source = QString::fromLatin1(m_rtf);
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return source.split(u'\n');
}

void TQRRichText::SetLines(const QStringList& lines)
{
    // RTF is 7-bit text; anything else is kept as Latin-1 bytes.
    SetRichText(lines.join(u'\n').toLatin1());
}

QString TQRRichText::DesignText() const
{
    const QString text = RichTextPlainText(m_rtf);
    return text.isEmpty() ? Name() : text;
}

void TQRRichText::PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                                double scale, TQRPaintMode) const
{
    if (m_rtf.isEmpty()) {
        TQRCustomRichText::PaintRichText(painter, rect, text.toLatin1(), scale);
        return;
    }
    PaintRichText(painter, rect, m_rtf, scale);
}

double TQRRichText::ContentHeight(const QString&, double width) const
{
    return RichTextHeight(m_rtf, width);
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
                                  double scale, TQRPaintMode) const
{
    PaintRichText(painter, rect, FieldRichText(text), scale);
}

double TQRDBRichText::ContentHeight(const QString& text, double width) const
{
    return RichTextHeight(FieldRichText(text), width);
}

QByteArray TQRDBRichText::FieldRichText(const QString& value)
{
    // A field holds RTF source, or plain text that is shown as it is.
    if (value.trimmed().startsWith(QLatin1String("{\\rtf")))
        return value.toLatin1();
    return PlainTextToRichText(value);
}
