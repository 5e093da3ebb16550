#include "qrlabels.h"

#include "bandplan.h"
#include "pagerecorder.h"
#include "qrbands.h"
#include "qrunits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

double QRLongestLine(const QString& text, const QFontMetricsF& metrics)
{
    double advance = 0;
    for (const QString& line : text.split(u'\n'))
        advance = std::max(advance, metrics.horizontalAdvance(line));
    return advance;
}

QRectF QRTextSizedBox(const QRectF& box, const QString& text, const QFontMetricsF& metrics,
                      QRTypes::TAlignment alignment)
{
    return QRTextSizedBox(box, QRLongestLine(text, metrics), alignment);
}

QRectF QRTextSizedBox(const QRectF& box, double advance, QRTypes::TAlignment alignment)
{
    // Rounded up with a pixel to spare, so fractional advances are not cut off: 40.2 becomes 41,
    // then 42 pixels.
    const double width = QRUnits::PixelsToTenthMM(std::ceil(advance) + 1, 100);
    QRectF sized = box;
    switch (alignment) {
    case QRTypes::taRightJustify:
        // QRectF::setLeft moves only the left edge: with the right edge at 300 and a width of 80,
        // left becomes 220.
        sized.setLeft(box.right() - width);
        break;
    case QRTypes::taCenter:
        // A box from 100 to 300 has its middle at 200, so a width of 80 gives 160 to 240. The left
        // edge goes first because setWidth measures from it.
        sized.setLeft(box.center().x() - width / 2);
        sized.setWidth(width);
        break;
    default:
        sized.setWidth(width);
        break;
    }
    return sized;
}

// ---- TQRCustomLabel

TQRCustomLabel::TQRCustomLabel(TComponent* owner) : TQRPrintable(owner) {}

TQRCustomLabel::~TQRCustomLabel() = default;

void TQRCustomLabel::SetName(const QString& newName)
{
    TQRPrintable::SetName(newName);
    if (!Reading())
        AdjustSize();
}

void TQRCustomLabel::SetBounds(int left, int top, int width, int height)
{
    // Compared before the base call, which changes Width and Height. A plain move leaves the size
    // alone and needs no new measuring.
    const bool resized = width != Width() || height != Height();
    TQRPrintable::SetBounds(left, top, width, height);
    if (resized && SizesItself() && !Reading())
        AdjustSize();
}

QRectF TQRCustomLabel::DesignBox() const
{
    // What printing does to the stored box, so that what is laid out is what prints, in the
    // font as the screen shows it (printed, the font takes its size in points and the box
    // follows that); the stored values stay as they are (as read) until the label is
    // edited. While it is read,
    // the widget holds the stored box: the file's Left, Width ... lines go through it.
    const QRectF stored = TQRPrintable::DesignBox();
    if (!SizesItself() || Reading())
        return stored;
    // Starts from the base class's box, as AdjustSize does. Height and top stay as stored here;
    // only AdjustSize works out a new height.
    return QRTextSizedBox(stored, DesignText(), QFontMetricsF(Font()->ToQFont()), Alignment());
}

int TQRCustomLabel::StreamedBound(TBound bound) const
{
    if (!SizesItself() || (bound != TBound::Left && bound != TBound::Width))
        return TQRPrintable::StreamedBound(bound);
    const QRect stored = PixelBox(TQRPrintable::DesignBox());
    return bound == TBound::Left ? stored.left() : stored.width();
}

void TQRCustomLabel::SetCaption(const QString& value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    if (!Reading())
        AdjustSize();
    update();
}

void TQRCustomLabel::SetWordWrap(bool value)
{
    if (value == m_wordWrap)
        return;
    // No AdjustSize here: the self-sized box is measured by explicit line breaks alone, so
    // wrapping does not affect it.
    m_wordWrap = value;
    update();
}

void TQRCustomLabel::SetFontSize(int value)
{
    // The font block, when there is one, has the same size already; a lone FontSize that
    // differs from the parent's font makes the font the printable's own.
    if (value > 0 && value != Font()->Size())
        Font()->SetSize(value);
}

void TQRCustomLabel::DoPrint(QString& value)
{
    if (OnPrint)
        OnPrint(this, value);
}

int TQRCustomLabel::TextFlags() const
{
    int flags = Qt::AlignTop;
    switch (Alignment()) {
    case taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    // With TextSingleLine Qt treats line breaks as spaces, so text of several lines prints on one
    // line when wrapping is off.
    flags |= m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

void TQRCustomLabel::PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                                   double scale, TQRPaintMode mode) const
{
    if (text.isEmpty() || scale <= 0)
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    // Printed, a font takes its size in points, as a printer canvas sizes it, in the pixels
    // printed text is laid out in; the design surface shows it as the screen does.
    const bool printing = mode == TQRPaintMode::Print;
    const double unit = printing ? scale / QRTextPixelsPerDesignPixel : scale;
    painter.scale(unit, unit);
    const QFont font = printing ? QRPrintFont(*Font()) : Font()->ToQFont();
    painter.setPen(Font()->Color().ToQColor(Qt::black));
    const QRectF box(0, 0, rect.width() / unit, rect.height() / unit);
    // A printed label is mostly one plain line: the recorder draws it from the glyphs it
    // shaped once for the run instead of laying out every value.
    auto* recorder = printing ? dynamic_cast<TQRPageRecorder*>(painter.device()) : nullptr;
    const int flags = TextFlags();
    if (!recorder ||
        !recorder->DrawTextLine(painter, font, box, Qt::Alignment(flags & Qt::AlignHorizontal_Mask),
                                m_wordWrap, text)) {
        painter.setFont(font);
        painter.drawText(box, flags, text);
    }
    painter.restore();
}

double TQRCustomLabel::ContentHeight(const QString& text, double width) const
{
    // Stretching happens while printing: the lines are measured as they print.
    const QFontMetricsF metrics(QRPrintFont(*Font()));
    if (text.isEmpty())
        return metrics.height() / QRTextPixelsPerDesignPixel;
    const QRectF bounds = metrics.boundingRect(
        QRectF(0, 0, std::max(1.0, width * QRTextPixelsPerDesignPixel), 1e7), TextFlags(), text);
    return std::ceil(bounds.height() / QRTextPixelsPerDesignPixel);
}

void TQRCustomLabel::AdjustSize()
{
    if (!SizesItself() || Reading())
        return;
    const QString text = DesignText();
    const QFontMetricsF metrics(Font()->ToQFont());
    TQRSize* size = Size();
    // A right-aligned label keeps its right edge, a centred one its middle.
    const QRectF box = QRTextSizedBox(TQRPrintable::DesignBox(), text, metrics, Alignment());
    const long double newWidth = box.width();
    // One line more than there are line breaks: "A\nB" has one break and gets two line heights.
    const long double newHeight =
        QRUnits::PixelsToTenthMM(std::ceil(metrics.height() * (text.count(u'\n') + 1)), 100);
    // An unchanged edge keeps its exact stored value.
    const long double left = std::abs(box.left() - double(size->LeftValue())) < 1e-9
                                 ? size->LeftValue()
                                 : std::max(0.0L, (long double)box.left());
    size->SetValues(newHeight, left, size->TopValue(), newWidth);
    // Comes after SetValues so that alignment works with the new size.
    Realign();
}

// ---- TQRLabel

TQRLabel::TQRLabel(TComponent* owner) : TQRCustomLabel(owner)
{
    // Set in the derived constructor, where DesignText already resolves to this class; in the base
    // constructor it would not.
    SetAutoSize(true);
}

QString TQRLabel::DesignText() const
{
    return Caption().isEmpty() ? Name() : Caption();
}

// ---- TQRDBText

TQRDBText::TQRDBText(TComponent* owner) : TQRCustomLabel(owner), m_dataSet([this] { update(); })
{
    SetAutoSize(true);
}

void TQRDBText::SetDataSet(TDataSet* value)
{
    // Not compared with the old value, so assigning the same data set again measures the text
    // anew.
    m_dataSet = value;
    if (!Reading())
        AdjustSize();
    update();
}

void TQRDBText::SetDataField(const QString& value)
{
    m_dataField = value;
    if (!Reading())
        AdjustSize();
    update();
}

QString TQRDBText::DesignText() const
{
    if (m_dataField.isEmpty())
        return Name();
    // A data set without a name is treated like none, which avoids a text such as ".Total".
    if (TDataSet* dataSet = m_dataSet.get(); dataSet && !dataSet->Name().isEmpty())
        return dataSet->Name() + u'.' + m_dataField;
    return u'[' + m_dataField + u']';
}

// ---- TQRExpr

TQRExpr::TQRExpr(TComponent* owner) : TQRCustomLabel(owner)
{
    SetAutoSize(true);
}

void TQRExpr::SetExpression(const QString& value)
{
    if (value == m_expression)
        return;
    m_expression = value;
    if (!Reading())
        AdjustSize();
    update();
}

QString TQRExpr::DesignText() const
{
    return m_expression.isEmpty() ? Name() : m_expression;
}

// ---- TQRSysData

TQRSysData::TQRSysData(TComponent* owner) : TQRCustomLabel(owner)
{
    SetAutoSize(true);
}

void TQRSysData::SetData(TQRSysDataType value)
{
    // Values outside the enum's range are ignored and the old kind stays, so DataName finds a name
    // for whatever is stored. The check relies on qrsTime being the first enumerator and
    // qrsDetailNo the last; a kind added after it needs a new bound.
    if (int(value) < int(qrsTime) || int(value) > int(qrsDetailNo) || value == m_data)
        return;
    m_data = value;
    if (!Reading())
        AdjustSize();
    update();
}

void TQRSysData::SetText(const QString& value)
{
    if (value == m_text)
        return;
    m_text = value;
    if (!Reading())
        AdjustSize();
    update();
}

QString TQRSysData::DataName(TQRSysDataType data)
{
    // There is no default case, so compilers that check enum switches can warn when a new kind
    // lacks a name.
    switch (data) {
    case qrsTime:
        return QStringLiteral("Time");
    case qrsDate:
        return QStringLiteral("Date");
    case qrsDateTime:
        return QStringLiteral("Date and time");
    case qrsPageNumber:
        return QStringLiteral("Page number");
    case qrsReportTitle:
        return QStringLiteral("Report title");
    case qrsDetailCount:
        return QStringLiteral("Detail count");
    case qrsDetailNo:
        return QStringLiteral("Detail number");
    }
    return QString();
}

QString TQRSysData::DesignText() const
{
    // The text "Page " with the page number shows as "Page (Page number)".
    return m_text + u'(' + DataName(m_data) + u')';
}

// ---- TQRMemo

TQRMemo::TQRMemo(TComponent* owner) : TQRCustomLabel(owner) {}

void TQRMemo::SetLines(const QStringList& value)
{
    // The first MaxLines lines are kept, so of 100003 lines the last three are lost.
    m_lines = value.size() > MaxLines ? value.mid(0, MaxLines) : value;
    if (!Reading())
        AdjustSize();
    update();
}

QString TQRMemo::DesignText() const
{
    // The name stands in only for an empty list; a list holding one blank line gives empty text.
    return m_lines.isEmpty() ? Name() : m_lines.join(u'\n');
}
