#pragma once

// The class library's 80-bit Extended: 64-bit mantissa with explicit integer bit, 15-bit
// exponent biased by 16383, sign; little-endian, 10 bytes. Converted by hand so the stream
// does not depend on the layout of the compiler's long double.
inline constexpr int ExtendedSize = 10;

long double ExtendedFromBytes(const unsigned char* bytes);
void ExtendedToBytes(long double value, unsigned char* bytes);
