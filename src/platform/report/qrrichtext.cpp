#include "qrrichtext.h"

#include "qrunits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

QString RichTextPlainText(const QByteArray& rtf)
{
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return QString::fromLatin1(rtf);
    QString text;
    // Groups whose text is not shown (font and colour tables, pictures, "\*" destinations).
    QList<bool> skipStack{false};
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf.at(i);
        const bool skipping = skipStack.last();
        if (c == '{') {
            if (skipStack.size() < 256)
                skipStack.append(skipping);
            continue;
        }
        if (c == '}') {
            if (skipStack.size() > 1)
                skipStack.removeLast();
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (!skipping)
                text.append(QChar::fromLatin1(c));
            continue;
        }
        if (++i >= n)
            break;
        const char d = rtf.at(i);
        if (d == '\\' || d == '{' || d == '}') {
            if (!skipping)
                text.append(QChar::fromLatin1(d));
            continue;
        }
        if (d == '*') {
            skipStack.last() = true;
            continue;
        }
        if (d == '\'') {
            if (i + 2 < n) {
                bool ok = false;
                const int code = rtf.mid(i + 1, 2).toInt(&ok, 16);
                if (ok && !skipping)
                    text.append(QChar::fromLatin1(char(code)));
                i += 2;
            }
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            if (d == '~' && !skipping)
                text.append(u' ');
            continue;
        }
        qsizetype start = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(rtf.at(i))))
            ++i;
        const QByteArray word = rtf.mid(start, i - start);
        qsizetype numberStart = i;
        if (i < n && (rtf.at(i) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(i)))))
            ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(rtf.at(i))))
            ++i;
        const int number = rtf.mid(numberStart, i - numberStart).toInt();
        if (i < n && rtf.at(i) == ' ')
            ; // the delimiter belongs to the control word
        else
            --i;
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
            word == "pict" || word == "header" || word == "footer")
            skipStack.last() = true;
        else if (skipping)
            continue;
        else if (word == "par" || word == "line")
            text.append(u'\n');
        else if (word == "tab")
            text.append(u'\t');
        else if (word == "u")
            text.append(QChar(char16_t(number < 0 ? number + 65536 : number)));
    }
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

int TQRCustomRichText::textFlags() const
{
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    if (Alignment() == taRightJustify)
        flags |= Qt::AlignRight;
    else if (Alignment() == taCenter)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    return flags;
}

void TQRCustomRichText::PaintRichText(QPainter& painter, const QRectF& rect, const QByteArray& rtf,
                                      double scale) const
{
    const QString text = RichTextPlainText(rtf);
    if (text.isEmpty() || scale <= 0)
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    painter.setFont(Font()->ToQFont());
    painter.setPen(Font()->Color().ToQColor(Qt::black));
    painter.drawText(QRectF(0, 0, rect.width() / scale, rect.height() / scale), textFlags(), text);
    painter.restore();
}

double TQRCustomRichText::RichTextHeight(const QByteArray& rtf, double width) const
{
    const QFontMetricsF metrics(Font()->ToQFont());
    const QString text = RichTextPlainText(rtf);
    if (text.isEmpty())
        return metrics.height();
    return std::ceil(
        metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e7), textFlags(), text).height());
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
    PaintRichText(painter, rect, PlainTextToRichText(text), scale);
}
