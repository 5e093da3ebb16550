/*
 * Holds a control's height, left, top and width as long doubles in tenths of a millimetre, and
 * converts to and from the host's units only in the property getters and setters. Changes go
 * through store or SetValues, which bound the values, drop a change that alters nothing, and tell
 * the host before emitting Changed. Streaming reads and writes the stored tenths directly, so it
 * does not depend on the host's units.
 */
#include "qrsize.h"

#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "qrunits.h"

#include <cmath>

namespace {
long double bounded(long double value)
{
    // NaN and infinity become 0. std::clamp would let a NaN through, and since a NaN never equals
    // itself, store would then report a change on each call.
    if (!std::isfinite(double(value)))
        return 0;
    return std::clamp(value, -TQRSize::MaxValue, TQRSize::MaxValue);
}
} // namespace

TQRSize::TQRSize(TQRSizeHost* host, bool band, QObject* parent)
    : TPersistent(parent), m_host(host), m_band(band)
{
}

static TQRUnit unitsOf(TQRSizeHost* host)
{
    return host ? host->SizeUnits() : QRTypes::MM;
}

double TQRSize::Height() const
{
    return QRUnits::FromTenthMM(double(m_height), unitsOf(m_host), false);
}
double TQRSize::Left() const
{
    return QRUnits::FromTenthMM(double(m_left), unitsOf(m_host), true);
}
double TQRSize::Top() const
{
    return QRUnits::FromTenthMM(double(m_top), unitsOf(m_host), false);
}
double TQRSize::Width() const
{
    return QRUnits::FromTenthMM(double(m_width), unitsOf(m_host), true);
}

void TQRSize::SetHeight(double value)
{
    // With the host in Inches a value of 2 is stored as 508, and Height() divides by 254 to give 2
    // back.
    SetHeightValue(QRUnits::ToTenthMM(value, unitsOf(m_host), false));
}
void TQRSize::SetLeft(double value)
{
    SetLeftValue(QRUnits::ToTenthMM(value, unitsOf(m_host), true));
}
void TQRSize::SetTop(double value)
{
    SetTopValue(QRUnits::ToTenthMM(value, unitsOf(m_host), false));
}
void TQRSize::SetWidth(double value)
{
    SetWidthValue(QRUnits::ToTenthMM(value, unitsOf(m_host), true));
}

void TQRSize::store(long double& field, long double value)
{
    value = bounded(value);
    if (field == value)
        return;
    // The field is set before anyone is told, so the host and the listeners of Changed read the
    // new value.
    field = value;
    if (m_host)
        m_host->SizeChanged();
    emit Changed();
}

void TQRSize::SetHeightValue(long double value)
{
    store(m_height, value);
}
void TQRSize::SetLeftValue(long double value)
{
    store(m_left, value);
}
void TQRSize::SetTopValue(long double value)
{
    store(m_top, value);
}
void TQRSize::SetWidthValue(long double value)
{
    store(m_width, value);
}

void TQRSize::SetValues(long double height, long double left, long double top, long double width)
{
    height = bounded(height);
    left = bounded(left);
    top = bounded(top);
    width = bounded(width);
    // Compared after bounding, so 200000 set on a field already at the limit of 100000 is no
    // change.
    if (height == m_height && left == m_left && top == m_top && width == m_width)
        return;
    m_height = height;
    m_left = left;
    m_top = top;
    m_width = width;
    if (m_host)
        m_host->SizeChanged();
    emit Changed();
}

void TQRSize::Assign(const TPersistent* source)
{
    // Copies the stored tenths, so it does not matter if the two hosts use different units. A
    // source of another type is ignored.
    if (auto* other = qobject_cast<const TQRSize*>(source))
        SetValues(other->m_height, other->m_left, other->m_top, other->m_width);
}

void TQRSize::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        QStringLiteral("Values"),
        [this](TReader& reader) {
            // Starts from the present values, so a list that is too short leaves the rest as they
            // were, as does a band's list for Left and Top.
            long double values[4] = {m_height, m_left, m_top, m_width};
            const int wanted = m_band ? 2 : 4;
            int count = 0;
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                const long double value = reader.ReadFloat();
                // A band's second number is its width and goes to index 3: the list 100, 1900
                // gives height 100 and width 1900. Surplus numbers are read and dropped, because
                // the loop has to reach the end of the list before ReadListEnd.
                if (count < wanted)
                    values[m_band && count == 1 ? 3 : count] = value;
                ++count;
            }
            reader.ReadListEnd();
            SetValues(values[0], values[1], values[2], values[3]);
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            // The order must match the reader's: Height, Left, Top, Width, with the middle two
            // left out for a band.
            writer.WriteFloat(m_height);
            if (!m_band) {
                writer.WriteFloat(m_left);
                writer.WriteFloat(m_top);
            }
            writer.WriteFloat(m_width);
            writer.WriteListEnd();
        },
        true);
}
