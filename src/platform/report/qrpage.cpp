/*
 * Keeps the page geometry and printer settings of a report. TQRPage holds its measures in one
 * array in tenths of a millimetre; the named getters and setters convert to and from the host's
 * units at the edge, and the setters end in SetValue, which limits, stores and reports a change.
 * The host also tells whether a file is being read, when orientation and paper size must not touch
 * the stored measures. Page changes that matter to the host go through notify, while the printer
 * settings have no host and only emit Changed.
 */
#include "qrpage.h"

#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "qrunits.h"

#include <cmath>

TQRPage::TQRPage(TQRSizeHost* host, QObject* parent) : TPersistent(parent), m_host(host) {}

TQRUnit TQRPage::units() const
{
    return m_host ? m_host->SizeUnits() : QRTypes::MM;
}

void TQRPage::notify()
{
    // The host hears first, so it has dealt with the new size before listeners of Changed run.
    if (m_host)
        m_host->SizeChanged();
    emit Changed();
}

void TQRPage::SetColumns(int value)
{
    // Limited before the comparison, so asking for 0 columns on a one-column page counts as no
    // change.
    value = std::clamp(value, 1, MaxColumns);
    if (value == m_columns)
        return;
    m_columns = value;
    notify();
}

void TQRPage::SetOrientation(TPrinterOrientation value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    const bool reading = m_host && m_host->SizeReading();
    // The streamed values are those of the page as already oriented, so swapping while reading
    // would turn it a second time.
    if (!reading) {
        long double& length = m_values[LengthIndex];
        long double& width = m_values[WidthIndex];
        // Swaps only a page that lies the wrong way: 2100 wide by 2970 long becomes 2970 by 2100
        // for landscape. A square page, or one already lying as asked, keeps its measures.
        if ((value == poLandscape && length > width) || (value == poPortrait && width > length))
            std::swap(length, width);
    }
    notify();
}

void TQRPage::SetPaperSize(TQRPaperSize value)
{
    if (int(value) < 0 || int(value) >= 28)
        return;
    const bool changed = value != m_paperSize;
    m_paperSize = value;
    // Runs even when the size is unchanged, so choosing the same paper again restores measures
    // that were edited by hand. Custom, or any size while reading, only records the choice.
    if (value != QRTypes::Custom && !(m_host && m_host->SizeReading())) {
        const TQRPaperDimensions d = PaperSizeDimensions(value);
        const bool landscape = m_orientation == poLandscape;
        // For landscape the longer side becomes the width whichever way round the dimensions come;
        // portrait takes them as they are.
        m_values[WidthIndex] = landscape ? std::max(d.width, d.length) : d.width;
        m_values[LengthIndex] = landscape ? std::min(d.width, d.length) : d.length;
        notify();
    } else if (changed) {
        notify();
    }
}

void TQRPage::SetContinuous(bool value)
{
    if (value == m_continuous)
        return;
    m_continuous = value;
    // Only listeners of Changed are told; the host's SizeChanged is not called for this setting.
    emit Changed();
}

void TQRPage::SetRuler(bool value)
{
    if (value == m_ruler)
        return;
    m_ruler = value;
    notify();
}

double TQRPage::inUnits(ValueIndex index, bool horizontal) const
{
    // The flag tells the conversion which axis the value lies on. A getter and its setter must
    // pass the same one, or a value read and written back could change.
    return QRUnits::FromTenthMM(double(m_values[index]), units(), horizontal);
}

void TQRPage::setInUnits(ValueIndex index, double value, bool horizontal)
{
    SetValue(index, QRUnits::ToTenthMM(value, units(), horizontal));
}

double TQRPage::Width() const
{
    return inUnits(WidthIndex, true);
}
double TQRPage::Length() const
{
    return inUnits(LengthIndex, false);
}
double TQRPage::TopMargin() const
{
    return inUnits(TopMarginIndex, false);
}
double TQRPage::BottomMargin() const
{
    return inUnits(BottomMarginIndex, false);
}
double TQRPage::LeftMargin() const
{
    return inUnits(LeftMarginIndex, true);
}
double TQRPage::RightMargin() const
{
    return inUnits(RightMarginIndex, true);
}
double TQRPage::ColumnSpace() const
{
    return inUnits(ColumnSpaceIndex, true);
}
void TQRPage::SetWidth(double value)
{
    setInUnits(WidthIndex, value, true);
}
void TQRPage::SetLength(double value)
{
    setInUnits(LengthIndex, value, false);
}
void TQRPage::SetTopMargin(double value)
{
    setInUnits(TopMarginIndex, value, false);
}
void TQRPage::SetBottomMargin(double value)
{
    setInUnits(BottomMarginIndex, value, false);
}
void TQRPage::SetLeftMargin(double value)
{
    setInUnits(LeftMarginIndex, value, true);
}
void TQRPage::SetRightMargin(double value)
{
    setInUnits(RightMarginIndex, value, true);
}
void TQRPage::SetColumnSpace(double value)
{
    setInUnits(ColumnSpaceIndex, value, true);
}

void TQRPage::SetValue(ValueIndex index, long double value)
{
    if (index < 0 || index >= ValueCount)
        return;
    // Must come before the clamp, which would let NaN through because every comparison with it is
    // false. Infinity also becomes 0 here, not the maximum.
    if (!std::isfinite(double(value)))
        value = 0;
    // Lengths are never negative and never beyond 10 m.
    value = std::clamp(value, 0.0L, TQRSize::MaxValue);
    if (m_values[index] == value)
        return;
    m_values[index] = value;
    notify();
}

long double TQRPage::UsableWidth() const
{
    // Margins wider than the page give 0: 2100 less 1200 on each side would otherwise be -300.
    return std::max(0.0L,
                    m_values[WidthIndex] - m_values[LeftMarginIndex] - m_values[RightMarginIndex]);
}

long double TQRPage::ColumnWidth() const
{
    const int columns = std::max(1, m_columns);
    // Spaces lie only between columns, one fewer than the columns: 1900 usable with three columns
    // and a space of 50 leaves 1800, or 600 each.
    const long double spaces = m_values[ColumnSpaceIndex] * (columns - 1);
    return std::max(0.0L, (UsableWidth() - spaces) / columns);
}

void TQRPage::Assign(const TPersistent* source)
{
    // A null source or one of another class fails the cast and leaves the page as it was.
    auto* other = qobject_cast<const TQRPage*>(source);
    if (!other)
        return;
    // Fields are copied directly, not through the setters, so orientation and paper size cannot
    // alter the measures and one notification covers them all. The host is not copied: the page
    // stays with its own.
    m_columns = other->m_columns;
    m_orientation = other->m_orientation;
    m_paperSize = other->m_paperSize;
    m_continuous = other->m_continuous;
    m_ruler = other->m_ruler;
    std::copy(std::begin(other->m_values), std::end(other->m_values), std::begin(m_values));
    notify();
}

void TQRPage::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        QStringLiteral("Values"),
        [this](TReader& reader) {
            // The position in the list is the ValueIndex, so reordering that enum would change the
            // meaning of saved reports. A short list leaves the remaining values as they were.
            int index = 0;
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                const long double value = reader.ReadFloat();
                // Going through SetValue puts the limits on file values too. Surplus numbers are
                // still read, since the loop must reach the end of the list, but are dropped.
                if (index < ValueCount)
                    SetValue(ValueIndex(index), value);
                ++index;
            }
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (long double value : m_values)
                writer.WriteFloat(value);
            writer.WriteListEnd();
        },
        true);
}

void TQuickRepPrinterSettings::SetCopies(int value)
{
    value = std::clamp(value, 0, MaxCopies);
    if (value == m_copies)
        return;
    m_copies = value;
    emit Changed();
}

void TQuickRepPrinterSettings::SetOutputBin(QRTypes::TQRBin value)
{
    if (value == m_outputBin)
        return;
    m_outputBin = value;
    emit Changed();
}

void TQuickRepPrinterSettings::SetDuplex(bool value)
{
    if (value == m_duplex)
        return;
    m_duplex = value;
    emit Changed();
}

void TQuickRepPrinterSettings::SetFirstPage(int value)
{
    // Negative pages become 0. First and last are not compared with each other, so they can be set
    // in either order.
    value = std::max(0, value);
    if (value == m_firstPage)
        return;
    m_firstPage = value;
    emit Changed();
}

void TQuickRepPrinterSettings::SetLastPage(int value)
{
    value = std::max(0, value);
    if (value == m_lastPage)
        return;
    m_lastPage = value;
    emit Changed();
}
