/*
 * Converts between long double and the ten-byte form by taking the number apart arithmetically, so
 * no memory image of a long double is copied. Mantissa bytes come first, lowest first, then
 * exponent and sign: 1.0 is mantissa 0x8000000000000000 with exponent field 0x3FFF, so its last
 * two bytes are FF 3F.
 */
#include "extended.h"

#include <QtGlobal>
#include <cmath>
#include <cstring>
#include <limits>

long double ExtendedFromBytes(const unsigned char* bytes)
{
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const int signExponent = bytes[8] | (bytes[9] << 8);
    const bool negative = (signExponent & 0x8000) != 0;
    const int exponent = signExponent & 0x7FFF;
    long double value;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit integer bit, leaving the fraction bits to tell infinity
        // from NaN.
        value = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Denormals use the smallest exponent; unnormals come out as the value they spell.
        const int unbiased = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        value = std::ldexp(static_cast<long double>(mantissa), unbiased);
    }
    return negative ? -value : value;
}

void ExtendedToBytes(long double value, unsigned char* bytes)
{
    std::memset(bytes, 0, ExtendedSize);
    // signbit sees the sign of -0.0, which a comparison with zero would lose.
    const bool negative = std::signbit(value);
    quint64 mantissa = 0;
    int exponent = 0;
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int binaryExponent = 0;
        const long double fraction = std::frexp(std::fabs(value), &binaryExponent); // [0.5, 1)
        // frexp's fraction starts at 0.5 but the format's mantissa at 1, hence the -1: 1.0 arrives
        // as 0.5 * 2^1 and gives 16383.
        exponent = binaryExponent - 1 + 16383;
        if (exponent >= 0x7FFF) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else if (exponent <= 0) {
            // Denormals share the scale of exponent 1, which ExtendedFromBytes undoes with 1 -
            // 16383 - 63.
            mantissa = static_cast<quint64>(std::ldexp(std::fabs(value), 16382 + 63));
            exponent = 0;
        } else {
            mantissa = static_cast<quint64>(std::ldexp(fraction, 64));
        }
    }
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    const int signExponent = exponent | (negative ? 0x8000 : 0);
    bytes[8] = static_cast<unsigned char>(signExponent & 0xFF);
    bytes[9] = static_cast<unsigned char>(signExponent >> 8);
}
