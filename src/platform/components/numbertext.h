#pragma once

#include <QByteArray>
#include <optional>

// Number spellings of the text component stream, always with the point as decimal separator.

// An extended value as the class library writes it: 16 significant digits shown with 18
// decimals ("1899.708333333333000000"). When that spelling would not read back as the same
// value, more digits (up to 21) are written, and very large or small values in exponent form.
QByteArray FormatExtendedText(long double value);
// The shortest general spelling of `digits` significant digits or more (up to `maxDigits`)
// that reads back as the same value: "1.5", "12", "1E20" (single and date values).
template <class T> QByteArray FormatGeneralText(T value, int digits, int maxDigits);

// Parses a decimal number with an optional exponent; nothing when it is no number.
std::optional<long double> ParseNumberText(const QByteArray& text);
