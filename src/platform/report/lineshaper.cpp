#include "lineshaper.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QTextLayout>
#include <climits>
#include <cmath>
#include <hb.h>

namespace {

// Longer texts are rare on a report line; the layout splits them into items of its own.
constexpr qsizetype MaxDirectLength = 1000;

// What a character asks of the road: a plain one of the Latin script or of none (digits,
// spaces, punctuation), or the layout for anything that may be placed, joined, reordered,
// hidden or drawn from another font.
enum class TCharRoad : quint8 { Common, Latin, Layout };

TCharRoad charRoad(char16_t code)
{
    const QChar ch(code);
    if (ch.isSurrogate() || code == 0xfffc)
        return TCharRoad::Layout;
    switch (ch.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return TCharRoad::Layout;
    default:
        break;
    }
    // Only characters that stay left to right in a left-to-right line.
    switch (ch.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        break;
    default:
        return TCharRoad::Layout;
    }
    switch (ch.script()) {
    case QChar::Script_Common:
        return TCharRoad::Common;
    case QChar::Script_Latin:
        return TCharRoad::Latin;
    default:
        return TCharRoad::Layout;
    }
}

// The layout's fixed point: 26.6, a real cut toward zero.
hb_position_t toFixed(double value)
{
    return hb_position_t(value * 64);
}

hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* rawFont)
{
    if (tag == HB_TAG_NONE)
        return nullptr;
    char name[5] = {};
    hb_tag_to_string(tag, name);
    auto table =
        std::make_unique<QByteArray>(static_cast<const QRawFont*>(rawFont)->fontTable(name));
    if (table->isEmpty())
        return nullptr;
    const char* data = table->constData();
    const auto size = unsigned(table->size());
    return hb_blob_create(data, size, HB_MEMORY_MODE_READONLY, table.release(),
                          [](void* bytes) { delete static_cast<QByteArray*>(bytes); });
}

} // namespace

// The direct road's font: its HarfBuzz face over the font's own tables, with
// the font's own character map and advances, so that HarfBuzz sees what it sees when the
// layout shapes; and whether the font rounds the shaped advances to whole pixels, which it
// does when it is hinted and which is learned by laying out a few probe texts.
class TQRLineShaper::Face
{
public:
    static constexpr qint32 LatinBit = 0x10000;

    Face(const QFont& font, const QPaintDevice* device, hb_font_funcs_t* funcs)
        : m_madeFor(font), m_dpi(device ? device->logicalDpiY() : 0)
    {
        const QFont resolved = device ? QFont(font, device) : font;
        raw = QRawFont::fromFont(resolved);
        // What the direct road does not do: decorations, spacing, case changes, stretching.
        if (!raw.isValid() || font.underline() || font.overline() || font.strikeOut() ||
            font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
            font.capitalization() != QFont::MixedCase ||
            (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) ||
            (font.styleStrategy() & QFont::PreferNoShaping))
            return;
        kerning = font.kerning();
        ascent = raw.ascent();
        descent = raw.descent();
        m_face = hb_face_create_for_tables(referenceTable, &raw, nullptr);
        hb_face_set_upem(m_face, unsigned(raw.unitsPerEm()));
        m_font = hb_font_create(m_face);
        hb_font_set_funcs(m_font, funcs, this, nullptr);
        const double ppem = raw.pixelSize();
        hb_font_set_scale(m_font, toFixed(ppem), -toFixed(ppem));
        hb_font_set_ppem(m_font, unsigned(ppem), unsigned(ppem));
        if (m_dpi > 0)
            hb_font_set_ptem(m_font, float(ppem * 72 / m_dpi));
    }

    ~Face()
    {
        hb_font_destroy(m_font);
        hb_face_destroy(m_face);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool MadeFor(const QFont& font, const QPaintDevice* device) const
    {
        return m_dpi == (device ? device->logicalDpiY() : 0) && m_madeFor == font;
    }
    hb_font_t* Font() const { return m_font; }

    // The glyph of a character with LatinBit for a Latin one, or 0 when the character is not
    // for the direct road or not in the font.
    qint32 Entry(char16_t code)
    {
        if (code >= m_entries.size())
            m_entries.resize(std::min<size_t>(0x10000, std::max<size_t>(256, size_t(code) * 2 + 1)),
                             -1);
        qint32& entry = m_entries[code];
        if (entry < 0) {
            const TCharRoad road = charRoad(code);
            const quint32 glyph = road == TCharRoad::Layout ? 0 : Glyph(code);
            entry = glyph == 0 || glyph >= quint32(LatinBit)
                        ? 0
                        : qint32(glyph) | (road == TCharRoad::Latin ? LatinBit : 0);
        }
        return entry;
    }

    quint32 Glyph(hb_codepoint_t unicode) const
    {
        QChar chars[2];
        int count = 1;
        if (QChar::requiresSurrogates(unicode)) {
            chars[0] = QChar(QChar::highSurrogate(unicode));
            chars[1] = QChar(QChar::lowSurrogate(unicode));
            count = 2;
        } else {
            chars[0] = QChar(char16_t(unicode));
        }
        quint32 glyphs[2] = {};
        int glyphCount = 2;
        if (!raw.glyphIndexesForChars(chars, count, glyphs, &glyphCount) || glyphCount < 1)
            return 0;
        return glyphs[0];
    }

    // The advance the font gives a glyph, in 26.6 fixed point.
    hb_position_t Advance(hb_codepoint_t glyph)
    {
        if (glyph >= m_advances.size())
            m_advances.resize(std::max<size_t>(256, size_t(glyph) * 2 + 1), INT_MIN);
        hb_position_t& advance = m_advances[glyph];
        if (advance == INT_MIN) {
            const quint32 index = glyph;
            QPointF value;
            advance = raw.advancesForGlyphIndexes(&index, &value, 1, QRawFont::SeparateAdvances)
                          ? hb_position_t(std::lround(value.x() * 64))
                          : 0;
        }
        return advance;
    }

    QRawFont raw;
    bool kerning = true;
    double ascent = 0;
    double descent = 0;
    TRounding rounding = TRounding::Off;

private:
    QFont m_madeFor;
    int m_dpi;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    std::vector<qint32> m_entries;         // by character; -1 not looked up yet
    std::vector<hb_position_t> m_advances; // by glyph; INT_MIN not looked up yet
};

namespace {

using TFace = TQRLineShaper::Face;

hb_bool_t nominalGlyph(hb_font_t*, void* face, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*)
{
    *glyph = static_cast<TFace*>(face)->Glyph(unicode);
    return *glyph != 0;
}

void glyphAdvances(hb_font_t*, void* face, unsigned count, const hb_codepoint_t* glyph,
                   unsigned glyphStride, hb_position_t* advance, unsigned advanceStride, void*)
{
    for (unsigned i = 0; i < count; ++i) {
        *advance = static_cast<TFace*>(face)->Advance(*glyph);
        glyph = reinterpret_cast<const hb_codepoint_t*>(reinterpret_cast<const char*>(glyph) +
                                                        glyphStride);
        advance =
            reinterpret_cast<hb_position_t*>(reinterpret_cast<char*>(advance) + advanceStride);
    }
}

bool sameLine(const TQRShapedLine& a, const TQRShapedLine& b)
{
    return a.font == b.font && a.glyphs == b.glyphs && a.x == b.x && a.advance == b.advance &&
           a.ascent == b.ascent && a.descent == b.descent;
}

} // namespace

TQRLineShaper::TQRLineShaper() : m_funcs(hb_font_funcs_create()), m_buffer(hb_buffer_create())
{
    hb_font_funcs_set_nominal_glyph_func(m_funcs, nominalGlyph, nullptr, nullptr);
    hb_font_funcs_set_glyph_h_advances_func(m_funcs, glyphAdvances, nullptr, nullptr);
    hb_font_funcs_make_immutable(m_funcs);
}

TQRLineShaper::~TQRLineShaper()
{
    m_faces.clear();
    hb_buffer_destroy(m_buffer);
    hb_font_funcs_destroy(m_funcs);
}

bool TQRLineShaper::Shape(int fontKey, const QFont& font, const QPaintDevice* device,
                          const QString& text, TQRShapedLine& line)
{
    return ShapeDirect(fontKey, font, device, text, line) || LayOut(font, device, text, line);
}

TQRLineShaper::Face* TQRLineShaper::face(int fontKey, const QFont& font, const QPaintDevice* device)
{
    if (fontKey < 0)
        return nullptr;
    if (size_t(fontKey) >= m_faces.size())
        m_faces.resize(size_t(fontKey) + 1);
    std::unique_ptr<Face>& slot = m_faces[size_t(fontKey)];
    // Copies of a page list share their shaper and may number their fonts apart.
    if (slot && slot->MadeFor(font, device))
        return slot.get();
    slot = std::make_unique<Face>(font, device, m_funcs);
    Face& made = *slot;
    if (!made.Font())
        return slot.get();
    // The font's rounding, and a check that the direct road lands where the layout does:
    // kerned pairs, ligatures and figures, in the script of letters and in none.
    static const char16_t* const probes[] = {u"AVAWAY To Ty Yo fi ffl \u00c4rger",
                                             u"1,234.50 -7/8"};
    TRounding found = TRounding::Either;
    bool tried = false;
    for (const char16_t* probe : probes) {
        QString text;
        for (const char16_t* ch = probe; *ch; ++ch)
            if (made.Entry(*ch) != 0)
                text.append(QChar(*ch));
        if (text.trimmed().isEmpty())
            continue;
        TQRShapedLine want, exact, whole;
        if (!LayOut(font, device, text, want)) {
            found = TRounding::Off;
            break;
        }
        tried = true;
        const bool isExact = direct(made, text, exact, TRounding::Exact) && sameLine(exact, want);
        const bool isWhole = direct(made, text, whole, TRounding::Whole) && sameLine(whole, want);
        if (isExact == isWhole) {
            if (!isExact) {
                found = TRounding::Off;
                break;
            }
            continue;
        }
        const TRounding seen = isExact ? TRounding::Exact : TRounding::Whole;
        if (found != TRounding::Either && found != seen) {
            found = TRounding::Off;
            break;
        }
        found = seen;
    }
    made.rounding = tried ? found : TRounding::Off;
    return slot.get();
}

bool TQRLineShaper::ShapeDirect(int fontKey, const QFont& font, const QPaintDevice* device,
                                const QString& text, TQRShapedLine& line)
{
    Face* shaping = face(fontKey, font, device);
    return shaping && shaping->rounding != TRounding::Off &&
           direct(*shaping, text, line, shaping->rounding);
}

bool TQRLineShaper::direct(Face& face, const QString& text, TQRShapedLine& line, TRounding rounding)
{
    if (text.isEmpty() || text.size() > MaxDirectLength)
        return false;
    // The layout gives a line the script of its letters; one of digits and signs has none.
    bool latin = false;
    for (const QChar ch : text) {
        const qint32 entry = face.Entry(ch.unicode());
        if (entry == 0)
            return false;
        latin = latin || (entry & Face::LatinBit);
    }
    hb_buffer_clear_contents(m_buffer);
    const auto length = int(text.size());
    hb_buffer_add_utf16(m_buffer, reinterpret_cast<const uint16_t*>(text.utf16()), length, 0,
                        length);
    hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
    properties.direction = HB_DIRECTION_LTR;
    properties.script = latin ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
    properties.language = hb_language_get_default();
    hb_buffer_set_segment_properties(m_buffer, &properties);
    hb_buffer_set_flags(m_buffer, HB_BUFFER_FLAG_DEFAULT);
    const hb_feature_t kerning = {HB_TAG('k', 'e', 'r', 'n'), face.kerning ? 1u : 0u,
                                  HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    // The shapers the layout allows.
    static const char* const shapers[] = {"graphite2", "ot", "fallback", nullptr};
    if (!hb_shape_full(face.Font(), m_buffer, &kerning, 1, shapers))
        return false;
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, nullptr);
    if (count == 0)
        return false;
    line.glyphs.resize(count);
    line.x.resize(count);
    qint64 pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (infos[i].codepoint == 0 || positions[i].y_offset != 0)
            return false;
        hb_position_t advance = positions[i].x_advance;
        switch (rounding) {
        case TRounding::Whole:
            advance = (advance + 32) & -64;
            break;
        case TRounding::Either:
            // Not known whether the font rounds: only whole advances are the same either way.
            if (advance % 64 != 0)
                return false;
            break;
        default:
            break;
        }
        line.glyphs[i] = infos[i].codepoint;
        line.x[i] = double(pen + positions[i].x_offset) / 64;
        pen += advance;
    }
    line.font = face.raw;
    line.advance = double(pen) / 64;
    line.ascent = face.ascent;
    line.descent = face.descent;
    return true;
}

bool TQRLineShaper::LayOut(const QFont& font, const QPaintDevice* device, const QString& text,
                           TQRShapedLine& line)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid())
        textLine.setLineWidth(1e6);
    layout.endLayout();
    if (!textLine.isValid() || layout.lineCount() != 1 || textLine.textLength() != text.size())
        return false;
    const QList<QGlyphRun> runs = textLine.glyphRuns();
    // One run left to right is what the devices draw as glyphs; a text of several fonts or
    // directions is laid out again by the device.
    if (runs.size() != 1)
        return false;
    const QGlyphRun& run = runs.first();
    if (run.isRightToLeft() || run.overline() || run.underline() || run.strikeOut())
        return false;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || glyphs.size() != positions.size())
        return false;
    // Marks placed above or below their letters are left to the layout as well.
    const double baseline = textLine.y() + textLine.ascent();
    line.glyphs.assign(glyphs.begin(), glyphs.end());
    line.x.resize(size_t(positions.size()));
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (positions.at(i).y() != baseline)
            return false;
        line.x[size_t(i)] = positions.at(i).x();
    }
    line.font = run.rawFont();
    line.advance = textLine.cursorToX(int(text.size()));
    line.ascent = textLine.ascent();
    line.descent = textLine.descent();
    return true;
}
