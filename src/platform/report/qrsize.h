#pragma once

#include "platform/components/persistent.h"
#include "qrtypes.h"

// What a size reports to: the units its Left/Top/Width/Height are read in, and that the stored
// values changed (so the control moves its widget).
class TQRSizeHost
{
public:
    virtual TQRUnit SizeUnits() const = 0;
    virtual void SizeChanged() = 0;
    // While the host is read from a stream values are taken as they come, nothing is derived.
    virtual bool SizeReading() const { return false; }

protected:
    ~TQRSizeHost() = default;
};

// A report control's geometry in tenths of a millimetre, streamed as `Size.Values`: bands
// (Height, Width), printables (Height, Left, Top, Width). Values are kept exactly as read, so an
// untouched report writes back the same numbers.
class TQRSize : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(double Height READ Height WRITE SetHeight STORED false)
    Q_PROPERTY(double Left READ Left WRITE SetLeft STORED false)
    Q_PROPERTY(double Top READ Top WRITE SetTop STORED false)
    Q_PROPERTY(double Width READ Width WRITE SetWidth STORED false)

public:
    // Values are bounded to +-10 m so that a damaged file cannot make a control of any size.
    static constexpr long double MaxValue = 100000.0L;

    TQRSize(TQRSizeHost* host, bool band, QObject* parent = nullptr);

    bool IsBandSize() const { return m_band; }

    // In the host's report units.
    double Height() const;
    double Left() const;
    double Top() const;
    double Width() const;
    void SetHeight(double value);
    void SetLeft(double value);
    void SetTop(double value);
    void SetWidth(double value);

    // In tenths of a millimetre, exactly as stored.
    long double HeightValue() const { return m_height; }
    long double LeftValue() const { return m_left; }
    long double TopValue() const { return m_top; }
    long double WidthValue() const { return m_width; }
    void SetHeightValue(long double value);
    void SetLeftValue(long double value);
    void SetTopValue(long double value);
    void SetWidthValue(long double value);
    // All at once, with one notification.
    void SetValues(long double height, long double left, long double top, long double width);

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    void store(long double& field, long double value);

    TQRSizeHost* m_host;
    bool m_band;
    long double m_height = 0;
    long double m_left = 0;
    long double m_top = 0;
    long double m_width = 0;
};
