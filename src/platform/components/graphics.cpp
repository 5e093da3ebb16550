/*
 * Converts stored colours, character sets, fonts, pens and brushes into Qt's own drawing types,
 * and maps colours and character sets to and from their identifiers. The two identifier tables
 * serve both the constants registered with the meta-type system and the lookup functions, so a new
 * row reaches both. Colours keep their symbolic value until ToQColor resolves them, going through
 * ToRGB and the system colour table. Setters compare first, then store, then emit Changed; a font
 * listens to its own signal to drop the QFonts it has cached. Pen modes are split between ToQPen,
 * which picks the colour, and ToCompositionMode, which picks how it meets the paper.
 */
#include "graphics.h"

#include "identconsts.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace {

// Canonical names first: identOf gives the first entry of a value (clSilver, not clLtGray).
const TIdentMapEntry colorIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

// IdentToCharset narrows the value found here to a quint8, so an entry must lie between 0 and 255
// or it would come back as another character set.
const TIdentMapEntry charsetIdents[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// The counts come from the arrays themselves, so adding or removing a row needs no change here.
constexpr TIdentTable colorTable{colorIdents, int(std::size(colorIdents))};
constexpr TIdentTable charsetTable{charsetIdents, int(std::size(charsetIdents))};

// The classic desktop colours, by system colour index, as $00BBGGRR.
const quint32 systemColors[] = {
    0xC8C8C8, // scroll bar
    0x000000, // background
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application work space
    0xD77800, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // info text
    0xE1FFFF, // info background
    0xB5B5B5, // (unused index 25)
    0xCC6600, // hot light
    0xEAD1B9, // gradient active caption
    0xF2E4D7, // gradient inactive caption
    0xD77800, // menu highlight
    0xF0F0F0, // menu bar
};

// Names come in table order with aliases included, so one value can appear twice: clSilver near
// the top and clLtGray near the end.
QStringList identNames(const TIdentTable& table)
{
    QStringList names;
    for (int i = 0; i < table.count; ++i)
        names.append(QString::fromLatin1(table.entries[i].ident));
    return names;
}

} // namespace

void RegisterGraphicsTypes()
{
    // The initialiser of a function-local static runs once, however often the function is called.
    // That matters because Qt rejects a second converter for the same pair of types.
    static const bool done = [] {
        RegisterIntegerConsts(QMetaType::fromType<TColor>(), colorTable);
        RegisterIntegerConsts(QMetaType::fromType<TFontCharset>(), charsetTable);
        // With converters in both directions a QVariant holding a colour can be read as an int,
        // and one holding an int can be read as a colour.
        QMetaType::registerConverter<TColor, int>([](TColor c) { return int(c.Value()); });
        QMetaType::registerConverter<int, TColor>([](int v) { return TColor(qint32(v)); });
        QMetaType::registerConverter<TFontCharset, int>(
            [](TFontCharset c) { return int(c.Value()); });
        // Only the low byte is kept: 460 (0x1CC) becomes 204 (0xCC), and -1 becomes 255.
        QMetaType::registerConverter<int, TFontCharset>(
            [](int v) { return TFontCharset(quint8(v & 0xFF)); });
        return true;
    }();
    Q_UNUSED(done);
}

// Runs the registration while the library or program loads, before any font, pen or brush need
// exist. The constructors below call it too, so an object built earlier during static
// initialisation still finds the types registered.
Q_CONSTRUCTOR_FUNCTION(RegisterGraphicsTypes)

TColor TColor::ToRGB() const
{
    if (IsSystemColor()) {
        // The low byte is the position in systemColors, so the order of that table must not
        // change. Index 15 gives 0xF0F0F0, the button face; the last entry is index 30, and
        // anything above it gives black.
        const int index = m_value & 0xFF;
        return index < int(std::size(systemColors)) ? TColor(qint32(systemColors[index])) : clBlack;
    }
    // Dropping the top byte leaves a plain $00BBGGRR value, which is what ToQColor takes apart.
    return TColor(m_value & 0xFFFFFF);
}

QColor TColor::ToQColor(const QColor& defaultColor) const
{
    // clNone and clDefault have to be caught before ToRGB, which returns an ordinary colour for
    // whatever it is given and would lose their special meaning.
    if (m_value == clNone.Value())
        return QColor(Qt::transparent);
    if (m_value == clDefault.Value())
        return defaultColor;
    const qint32 rgb = ToRGB().Value();
    // Red sits in the lowest byte, the reverse of Qt's own QRgb order: 0xD77800 gives red 0, green
    // 120, blue 215.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor TColor::FromQColor(const QColor& color)
{
    // An invalid or fully transparent colour becomes clNone, so clNone survives a trip through
    // ToQColor and back. Partial transparency is lost, because the stored value has no room for
    // alpha.
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    return TColor(qint32(color.red() | (color.green() << 8) | (color.blue() << 16)));
}

QStringList ColorIdentNames()
{
    return identNames(colorTable);
}

std::optional<QString> ColorToIdent(TColor color)
{
    // The raw value is looked up, not the resolved one, so clBtnHighlight keeps its own name
    // although it resolves to the same white as clWhite.
    return colorTable.identOf(color.Value());
}

std::optional<TColor> IdentToColor(const QString& ident)
{
    // This tests whether the name was found, not what its value is, so an identifier whose value
    // is zero still counts. An unknown name gives nullopt.
    if (auto v = colorTable.valueOf(ident))
        return TColor(*v);
    return std::nullopt;
}

QStringList CharsetIdentNames()
{
    return identNames(charsetTable);
}

std::optional<QString> CharsetToIdent(TFontCharset charset)
{
    return charsetTable.identOf(charset.Value());
}

std::optional<TFontCharset> IdentToCharset(const QString& ident)
{
    if (auto v = charsetTable.valueOf(ident))
        return TFontCharset(quint8(*v));
    return std::nullopt;
}

// ---- TFont

TFont::TFont(QObject* parent) : TPersistent(parent)
{
    RegisterGraphicsTypes();
    // Connected in the constructor, ahead of the font's users. Qt calls slots in the order of
    // connection, so a listener that asks for the QFont while handling Changed gets a rebuilt one.
    connect(this, &TPersistent::Changed, this, [this] {
        m_qfontValid = false;
        // Zero can mark the printer font as stale because ToPrinterQFont raises each requested
        // resolution to at least 1.
        m_printerDpi = 0;
    });
}

void TFont::SetCharset(TFontCharset value)
{
    // Without this return, assigning the same value would emit Changed, throw away the cached
    // fonts and notify every listener for nothing.
    if (value == m_charset)
        return;
    m_charset = value;
    emit Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    emit Changed();
}

void TFont::SetHeight(int value)
{
    // Bounded so that a hostile file cannot ask for a font the size of a house.
    value = std::clamp(value, -2000, 2000);
    // The comparison uses the bounded value, so setting 5000 twice emits Changed once: the second
    // call finds 2000 already stored.
    if (value == m_height)
        return;
    m_height = value;
    emit Changed();
}

void TFont::SetName(const QString& value)
{
    if (value == m_name)
        return;
    m_name = value;
    emit Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == m_style)
        return;
    m_style = value;
    emit Changed();
}

// The sign flips: a height of -13 is 10 points (9.75 rounded), and a positive height of 16 is -12.
// Rounding means that reading Size and setting it back can move the height: -10 gives 7.5, rounded
// to 8, and SetSize(8) stores -11.
int TFont::Size() const
{
    // MulDiv rounding: -Height * 72 / 96, halves away from zero.
    return int(std::lround(-double(m_height) * 72.0 / DesignPixelsPerInch));
}

void TFont::SetSize(int points)
{
    // 1500 points are exactly 2000 pixels at 96 per inch, so this range matches the one in
    // SetHeight. It also bounds the value before the arithmetic.
    points = std::clamp(points, -1500, 1500);
    SetHeight(-int(std::lround(double(points) * DesignPixelsPerInch / 72.0)));
}

QString TFont::SubstituteFamily(const QString& name)
{
    // Keys must be in lower case, since the name is lowered before it is looked up; a key with a
    // capital would never match.
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("segoe ui"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("system"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("small fonts"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("ms serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("georgia"), QStringLiteral("DejaVu Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("lucida console"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("consolas"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("fixedsys"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("terminal"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("symbol"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("wingdings"), QStringLiteral("DejaVu Sans")},
    };
    static QHash<QString, QString> cache;
    const QString key = name.trimmed().toLower();
    auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return cached.value();
    QString family;
    // An installed family wins over the table, so the substitutes apply only where the real font
    // is absent. A name that is neither installed nor listed falls back to DejaVu Sans.
    if (QFontDatabase::hasFamily(name.trimmed()))
        family = name.trimmed();
    else
        family = substitutes.value(key, QStringLiteral("DejaVu Sans"));
    // Answers are kept for the life of the process under the trimmed, lower-case name, so "Arial"
    // and " arial " share one entry.
    cache.insert(key, family);
    return family;
}

QFont TFont::ToQFont() const
{
    if (m_qfontValid)
        return m_qfont;
    QFont font(SubstituteFamily(m_name));
    // A positive height is the cell height; the character height is about 80% of it.
    const int pixels = m_height < 0 ? -m_height : int(std::lround(m_height * 0.8));
    // Qt accepts only pixel sizes above zero, hence the minimum of 1. A height of -13 gives 13
    // pixels and a height of 20 gives 16.
    font.setPixelSize(std::max(1, pixels));
    font.setBold(m_style.testFlag(fsBold));
    font.setItalic(m_style.testFlag(fsItalic));
    font.setUnderline(m_style.testFlag(fsUnderline));
    font.setStrikeOut(m_style.testFlag(fsStrikeOut));
    // Colour and character set are not part of the QFont; whoever draws the text has to apply the
    // colour separately.
    m_qfont = font;
    m_qfontValid = true;
    return font;
}

QFont TFont::ToPrinterQFont(int deviceDpi) const
{
    deviceDpi = std::max(1, deviceDpi);
    // One printer font is remembered, for the last resolution asked for; switching between two
    // resolutions rebuilds it each time.
    if (m_printerDpi == deviceDpi)
        return m_printerFont;
    QFont font = ToQFont();
    // The pixel size comes from the rounded point size, not from the height directly. Height -13
    // is 10 points, which at 600 dpi is 83 pixels. Height 20 counts as 15 points, so 125 pixels of
    // cell height and then 100 after the 0.8 factor.
    const long pixels = std::lround(std::abs(double(Size())) * deviceDpi / 72.0);
    font.setPixelSize(std::max(1, int(m_height < 0 ? pixels : std::lround(pixels * 0.8))));
    m_printerFont = font;
    m_printerDpi = deviceDpi;
    return font;
}

bool TFont::SameAs(const TFont& other) const
{
    // Compares the stored properties and leaves the caches out; a property added to the font must
    // be added here too. Names are compared exactly, so "Arial" and "arial" differ even though
    // they resolve alike.
    return m_charset == other.m_charset && m_color == other.m_color && m_height == other.m_height &&
           m_name == other.m_name && m_style == other.m_style;
}

// ---- TPen

TPen::TPen(QObject* parent) : TPersistent(parent)
{
    RegisterGraphicsTypes();
}

void TPen::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    emit Changed();
}

void TPen::SetMode(TPenMode value)
{
    if (value == m_mode)
        return;
    m_mode = value;
    emit Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    emit Changed();
}

void TPen::SetWidth(int value)
{
    // Negative widths become 0, which ToQPen turns into a hairline.
    value = std::clamp(value, 0, 1000);
    if (value == m_width)
        return;
    m_width = value;
    emit Changed();
}

Qt::PenStyle TPen::ToQtStyle(TPenStyle style)
{
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
    // Qt has no inside-frame style, so it is drawn as a solid line, as is any value outside the
    // enumeration.
    case psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

QPainter::CompositionMode TPen::ToCompositionMode(TPenMode mode)
{
    switch (mode) {
    // Black and white need no raster operation: ToQPen has already replaced the pen's colour, so
    // ordinary painting gives the result.
    case pmBlack:
    case pmWhite:
    case pmCopy:
        return QPainter::CompositionMode_SourceOver;
    case pmNop:
        return QPainter::CompositionMode_Destination;
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    // In Qt's names the source is the pen and the destination is what is already on the paper.
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Works out the colour a pen mode would leave on white paper, so that the result can be painted
// normally without a raster operation. With a channel of 0xC0, pmNotCopy and pmXor both give 0x3F,
// pmMerge gives 0xFF and pmMaskPenNot gives 0.
QColor TPen::PlainModeColor(TPenMode mode, const QColor& color)
{
    // This mode leaves the paper alone, so the answer is a colour that paints nothing, not white,
    // which would cover what is there.
    if (mode == pmNop)
        return Qt::transparent;
    // Each channel of the paper is all ones.
    const auto channel = [mode](int p) -> int {
        constexpr int d = 0xFF;
        switch (mode) {
        case pmBlack:
            return 0;
        case pmWhite:
            return 0xFF;
        case pmNop:
            return d;
        case pmNot:
            return ~d;
        case pmCopy:
            return p;
        case pmNotCopy:
            return ~p;
        case pmMergePenNot:
            return p | ~d;
        case pmMaskPenNot:
            return p & ~d;
        case pmMergeNotPen:
            return ~p | d;
        case pmMaskNotPen:
            return ~p & d;
        case pmMerge:
            return p | d;
        case pmNotMerge:
            return ~(p | d);
        case pmMask:
            return p & d;
        case pmNotMask:
            return ~(p & d);
        case pmXor:
            return p ^ d;
        case pmNotXor:
            return ~(p ^ d);
        }
        return p;
    };
    // The complements are taken on a whole int, so ~0xC0 has all its upper bits set; the mask
    // brings each channel back to 0 to 255. Alpha passes through unchanged.
    return QColor(channel(color.red()) & 0xFF, channel(color.green()) & 0xFF,
                  channel(color.blue()) & 0xFF, color.alpha());
}

QPen TPen::ToQPen(double scale) const
{
    QColor color = m_color.ToQColor();
    if (m_mode == pmBlack)
        color = Qt::black;
    else if (m_mode == pmWhite)
        color = Qt::white;
    QPen pen(color);
    pen.setStyle(ToQtStyle(m_style));
    // A cosmetic pen of width 0 is drawn one device pixel wide whatever the painter's transform.
    // Other widths are in the painter's logical units and grow with it.
    if (m_width <= 0 || scale <= 0) {
        pen.setCosmetic(true);
        pen.setWidth(0);
    } else {
        pen.setWidthF(m_width);
    }
    // Square caps carry a line half its width beyond each end point, 2 units for a width of 4, and
    // miter joins keep corners pointed.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// ---- TBrush

TBrush::TBrush(QObject* parent) : TPersistent(parent)
{
    RegisterGraphicsTypes();
}

void TBrush::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    emit Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    emit Changed();
}

QBrush TBrush::ToQBrush() const
{
    // clDefault is painted as white here; clNone becomes transparent.
    const QColor color = m_color.ToQColor(Qt::white);
    switch (m_style) {
    case bsSolid:
        return QBrush(color);
    case bsClear:
        // The colour plays no part for a clear brush: the area is not filled at all.
        return QBrush(Qt::NoBrush);
    case bsHorizontal:
        // The hatched styles colour only the lines of the pattern; with a transparent background
        // mode, what lies beneath shows between them.
        return QBrush(color, Qt::HorPattern);
    case bsVertical:
        return QBrush(color, Qt::VerPattern);
    case bsFDiagonal:
        return QBrush(color, Qt::FDiagPattern);
    case bsBDiagonal:
        return QBrush(color, Qt::BDiagPattern);
    case bsCross:
        return QBrush(color, Qt::CrossPattern);
    case bsDiagCross:
        return QBrush(color, Qt::DiagCrossPattern);
    }
    return QBrush(color);
}
