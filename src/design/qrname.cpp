/*
 * Shows the name of the component it sits on at (4, 4) of that parent, in a colour chosen against
 * the parent's background. A change of parent copies the name at once, and painting reads it
 * again, so a rename appears at the next repaint without a signal.
 */
#include "qrname.h"

#include "platform/report/qrbands.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

TQRName::TQRName(TComponent* owner) : TControl(owner), m_font(new TFont(this))
{
    m_font->SetColor(TColor(0x808080));
    m_font->SetSize(10);
    m_font->SetName(QStringLiteral("Arial"));
    connect(m_font, &TPersistent::Changed, this, [this] {
        fitToCaption();
        update();
    });
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    TControl::SetBounds(10, 10, 1, 1);
    fitToCaption();
}

void TQRName::SetCaption(const QString& value)
{
    // Painting calls this too, so an equal value must end here: otherwise one paint would schedule
    // the next without end.
    if (value == m_caption)
        return;
    m_caption = value;
    fitToCaption();
    update();
}

void TQRName::fitToCaption()
{
    const QFontMetrics metrics(m_font->ToQFont());
    // An empty caption still gets a width of 0 + 2 = 2.
    resize(std::max(1, metrics.horizontalAdvance(m_caption) + 2), std::max(1, metrics.height()));
}

TColor TQRName::ContrastColor(TColor background)
{
    // Grey 0x808080 has no byte of 150 or more (128 each) and gives white; pure red has one and
    // gives silver.
    const qint32 rgb = background.ToRGB().Value();
    int light = 0;
    for (int shift : {0, 8, 16})
        if (((rgb >> shift) & 0xFF) >= 150)
            ++light;
    if (light == 0)
        return clWhite;
    if (light == 1)
        return clSilver;
    return clBlack;
}

TColor TQRName::backgroundColor() const
{
    // What lies under (4, 4): the band's colour, white where the band lets the paper through.
    if (auto* band = qobject_cast<const TQRCustomBand*>(parentWidget()))
        if (!band->TransparentBand() && band->Color() != clNone)
            return band->Color();
    return clWhite;
}

bool TQRName::event(QEvent* event)
{
    const bool result = TControl::event(event);
    if (event->type() == QEvent::ParentChange)
        if (auto* component = parentWidget() ? AsComponent(parentWidget()) : nullptr) {
            SetCaption(component->Name());
            move(4, 4);
        }
    return result;
}

void TQRName::paintEvent(QPaintEvent*)
{
    if (Left() != 4 || Top() != 4)
        move(4, 4);
    if (QWidget* parent = parentWidget())
        if (auto* component = AsComponent(parent))
            SetCaption(component->Name());
    const TColor color = ContrastColor(backgroundColor());
    if (color != m_font->Color()) {
        // Without the block, Changed would call update() from inside the paint. Colour does not
        // alter the text's size, so no new fit is needed.
        const QSignalBlocker block(m_font);
        m_font->SetColor(color);
    }
    QPainter painter(this);
    painter.setFont(m_font->ToQFont());
    painter.setPen(color.ToQColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}
