#pragma once

#include "persistent.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>
#include <optional>

// A colour as the class library stores it: $00BBGGRR for plain colours, $80000000 | index for
// the system colours, and the two specials clNone and clDefault. A distinct type (not int) so
// that streams write it through the cl identifier table.
class TColor
{
public:
    constexpr TColor() = default;
    constexpr TColor(qint32 value) : m_value(value) {}

    constexpr qint32 Value() const { return m_value; }
    constexpr operator qint32() const { return m_value; }
    constexpr bool IsSystemColor() const { return (quint32(m_value) & 0xFF000000u) == 0x80000000u; }

    // The colour to paint with. System colours map to the classic desktop colours (a printed
    // report must not depend on the desktop theme); clNone is transparent; clDefault gives
    // `defaultColor`.
    QColor ToQColor(const QColor& defaultColor = QColor(Qt::black)) const;
    static TColor FromQColor(const QColor& color);
    // The plain RGB value of any colour ($00BBGGRR), system colours resolved.
    TColor ToRGB() const;

    friend constexpr bool operator==(TColor a, TColor b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(TColor a, TColor b) { return a.m_value != b.m_value; }

private:
    qint32 m_value = 0;
};
Q_DECLARE_METATYPE(TColor)

// clang-format off
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
    clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
    clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
    clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
    clLtGray = 0xC0C0C0, clDkGray = 0x808080, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr TColor clScrollBar = qint32(0x80000000), clBackground = qint32(0x80000001),
    clActiveCaption = qint32(0x80000002), clInactiveCaption = qint32(0x80000003),
    clMenu = qint32(0x80000004), clWindow = qint32(0x80000005),
    clWindowFrame = qint32(0x80000006), clMenuText = qint32(0x80000007),
    clWindowText = qint32(0x80000008), clCaptionText = qint32(0x80000009),
    clActiveBorder = qint32(0x8000000A), clInactiveBorder = qint32(0x8000000B),
    clAppWorkSpace = qint32(0x8000000C), clHighlight = qint32(0x8000000D),
    clHighlightText = qint32(0x8000000E), clBtnFace = qint32(0x8000000F),
    clBtnShadow = qint32(0x80000010), clGrayText = qint32(0x80000011),
    clBtnText = qint32(0x80000012), clInactiveCaptionText = qint32(0x80000013),
    clBtnHighlight = qint32(0x80000014), cl3DDkShadow = qint32(0x80000015),
    cl3DLight = qint32(0x80000016), clInfoText = qint32(0x80000017),
    clInfoBk = qint32(0x80000018), clHotLight = qint32(0x8000001A),
    clGradientActiveCaption = qint32(0x8000001B), clGradientInactiveCaption = qint32(0x8000001C),
    clMenuHighlight = qint32(0x8000001D), clMenuBar = qint32(0x8000001E);
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
// clang-format on

// Colour names and values for colour lists; identifier of a value, value of an identifier
// (without regard to case).
QStringList ColorIdentNames();
std::optional<QString> ColorToIdent(TColor color);
std::optional<TColor> IdentToColor(const QString& ident);

// A font character set (a byte), streamed through the charset identifier table.
class TFontCharset
{
public:
    constexpr TFontCharset() = default;
    constexpr TFontCharset(quint8 value) : m_value(value) {}
    constexpr quint8 Value() const { return m_value; }
    constexpr operator quint8() const { return m_value; }
    friend constexpr bool operator==(TFontCharset a, TFontCharset b)
    {
        return a.m_value == b.m_value;
    }
    friend constexpr bool operator!=(TFontCharset a, TFontCharset b)
    {
        return a.m_value != b.m_value;
    }

private:
    quint8 m_value = 1;
};
Q_DECLARE_METATYPE(TFontCharset)

// clang-format off
constexpr quint8 ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129, JOHAB_CHARSET = 130, GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136, GREEK_CHARSET = 161, TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255;
// clang-format on

// The platform's charset identifiers in table order ("ANSI_CHARSET", "DEFAULT_CHARSET", ...).
QStringList CharsetIdentNames();
std::optional<QString> CharsetToIdent(TFontCharset charset);
// Without regard to case; nothing for a name that is no charset identifier.
std::optional<TFontCharset> IdentToCharset(const QString& ident);

// Registers TColor and TFontCharset with their identifier tables and int conversions. Runs at
// start-up; safe to call again.
void RegisterGraphicsTypes();

// Pixels per inch of the design surface; Font.Height and report geometry are taken at this.
constexpr int DesignPixelsPerInch = 96;

class TFont : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    // The class library writes the whole block whenever a font is written at all.
    Q_CLASSINFO("AlwaysStored", "Charset Color Height Name Style")

public:
    enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    explicit TFont(QObject* parent = nullptr);

    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    // Negative: character height in pixels at 96 per inch; positive: cell height.
    int Height() const { return m_height; }
    void SetHeight(int value);
    QString Name() const { return m_name; }
    void SetName(const QString& value);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles value);
    // Points, derived from Height at 96 pixels per inch.
    int Size() const;
    void SetSize(int points);

    // The font to paint with in a coordinate system of design pixels (96 per inch): pixel size
    // = |Height|, the family substituted by an installed one. Scale the painter, not the font.
    QFont ToQFont() const;
    // The font as a printer canvas of `deviceDpi` pixels per inch sizes it, for painting in
    // that canvas's pixels: Size whole points in whole pixels (MulDiv rounding); a positive
    // Height, the cell, gives 80% of its size. A pixel size, so the screen's resolution never
    // enters its metrics.
    QFont ToPrinterQFont(int deviceDpi) const;
    // The installed family that stands in for a font name ("Arial" -> "Liberation Sans").
    static QString SubstituteFamily(const QString& name);

    bool SameAs(const TFont& other) const;

private:
    TFontCharset m_charset = DEFAULT_CHARSET;
    TColor m_color = clWindowText;
    int m_height = -11;
    QString m_name = QStringLiteral("MS Sans Serif");
    TFontStyles m_style;
    mutable QFont m_qfont; // ToQFont, rebuilt after a change
    mutable bool m_qfontValid = false;
    mutable QFont m_printerFont; // ToPrinterQFont for m_printerDpi (0: none yet)
    mutable int m_printerDpi = 0;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)

using TFontStyle = TFont::TFontStyle;
using TFontStyles = TFont::TFontStyles;
constexpr TFontStyle fsBold = TFont::fsBold, fsItalic = TFont::fsItalic,
                     fsUnderline = TFont::fsUnderline, fsStrikeOut = TFont::fsStrikeOut;

class TPen : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TPenMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    Q_ENUM(TPenStyle)
    enum TPenMode {
        pmBlack,
        pmWhite,
        pmNop,
        pmNot,
        pmCopy,
        pmNotCopy,
        pmMergePenNot,
        pmMaskPenNot,
        pmMergeNotPen,
        pmMaskNotPen,
        pmMerge,
        pmNotMerge,
        pmMask,
        pmNotMask,
        pmXor,
        pmNotXor
    };
    Q_ENUM(TPenMode)

    explicit TPen(QObject* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    TPenMode Mode() const { return m_mode; }
    void SetMode(TPenMode value);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle value);
    int Width() const { return m_width; }
    // Clamped to 0..1000: a hostile file must not make a pen that takes seconds to draw.
    void SetWidth(int value);

    // The Qt pen in design pixels, `scale` device units per design pixel; a 0 width is one
    // device pixel (cosmetic).
    QPen ToQPen(double scale = 1.0) const;
    static Qt::PenStyle ToQtStyle(TPenStyle style);
    // The raster operation of a pen mode (pmCopy -> SourceOver).
    static QPainter::CompositionMode ToCompositionMode(TPenMode mode);
    // What drawing `color` in `mode` leaves on white paper, as a plain colour: PDF files and
    // printers know no raster operations, so the page shows there what the screen shows over a
    // white band. Transparent for pmNop, which draws nothing.
    static QColor PlainModeColor(TPenMode mode, const QColor& color);

private:
    TColor m_color = clBlack;
    TPenMode m_mode = pmCopy;
    TPenStyle m_style = psSolid;
    int m_width = 1;
};

using TPenStyle = TPen::TPenStyle;
using TPenMode = TPen::TPenMode;

class TBrush : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TBrushStyle Style READ Style WRITE SetStyle)

public:
    enum TBrushStyle {
        bsSolid,
        bsClear,
        bsHorizontal,
        bsVertical,
        bsFDiagonal,
        bsBDiagonal,
        bsCross,
        bsDiagCross
    };
    Q_ENUM(TBrushStyle)

    explicit TBrush(QObject* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle value);

    // Qt::NoBrush for bsClear; hatches keep their line spacing when the painter is scaled.
    QBrush ToQBrush() const;

private:
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
};

using TBrushStyle = TBrush::TBrushStyle;
