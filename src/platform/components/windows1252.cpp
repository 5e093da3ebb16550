/*
 * Converts between Windows-1252 bytes and UTF-16 through one table, `high`, that both directions
 * share, so that a byte decoded here encodes back to itself.
 */
#include "windows1252.h"

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five unassigned bytes, kept as Latin-1.
constexpr char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString FromWindows1252(const QByteArray& bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // 0x80 becomes U+20AC; 0x81 has no entry and stays U+0081.
        out[i] = (c >= 0x80 && c <= 0x9F && high[c - 0x80]) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return result;
}

int ToWindows1252Byte(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // A zero entry cannot match, because ch is at least 0x80 here. U+0080 itself gives -1, since
    // byte 0x80 means U+20AC.
    for (int i = 0; i < 32; ++i)
        if (high[i] == ch)
            return 0x80 + i;
    // The unassigned bytes read back as themselves.
    if (ch >= 0x80 && ch <= 0x9F && !high[ch - 0x80])
        return ch;
    return -1;
}
