/*
 * Turns a QTextDocument into ASCII RTF in two passes. The first gathers font families and colours,
 * since both tables stand in the header and the text refers to their entries by number. The second
 * writes paragraph by paragraph and puts out a character property only where it differs from the
 * one last written. Both passes derive a fragment's look through the same function, so whatever
 * the second looks up is in the tables. Plain text takes the same route through a temporary
 * document.
 */
#include "rtfwriter.h"

#include "platform/components/windows1252.h"
#include "rtfunits.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>

namespace {

// Fully resolved, so two of these can be compared field by field to find the control words needed
// between them.
struct RunFormat
{
    QString family;
    // Twice the point size, as \fs takes it: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color;     // invalid: the automatic colour
    QColor highlight; // invalid: none
};

// Without a point size the pixel size is converted: 16 pixels / (96/72) = 12 points, which gives
// 24.
int halfPointsOf(const QFont& font)
{
    const double points =
        font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() / RtfPixelsPerPoint;
    return std::clamp(int(std::lround(points * 2)), 1, 3276);
}

QString familyOf(const QFont& font)
{
    // The first family stands for the whole list. A semicolon ends a font table entry, so one
    // inside the name would cut it short.
    QString family = font.families().value(0, font.family());
    family.remove(u';');
    return family;
}

RunFormat runFormat(const QTextCharFormat& format, const QFont& defaultFont)
{
    // Properties the fragment leaves open come from the default font. The size is chosen below by
    // the property the format really holds: 20 pixels, for instance, become 15 points and so 30
    // half points.
    const QFont font = format.font().resolve(defaultFont);
    RunFormat run;
    run.family = familyOf(font);
    if (format.hasProperty(QTextFormat::FontPointSize))
        run.halfPoints = halfPointsOf(font);
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        run.halfPoints = std::clamp(int(std::lround(format.intProperty(QTextFormat::FontPixelSize) /
                                                    RtfPixelsPerPoint * 2)),
                                    1, 3276);
    else
        run.halfPoints = halfPointsOf(defaultFont);
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    run.strikeOut = font.strikeOut();
    // QColor also compares the colour model, so without toRgb the same colour given as HSV would
    // count as a different one. No brush leaves the colour invalid.
    if (format.foreground().style() != Qt::NoBrush)
        run.color = format.foreground().color().toRgb();
    if (format.background().style() != Qt::NoBrush)
        run.highlight = format.background().color().toRgb();
    return run;
}

// One object serves one Run: the output is appended to m_out, which starts empty. The document is
// held by reference and must outlive the writer.
class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument& document)
        : m_document(document), m_defaultFont(document.defaultFont())
    {
        // Entry 0 is the default font, the one \deff0 in the header names.
        m_fonts.append(familyOf(m_defaultFont));
    }

    QString Run()
    {
        collectTables();
        m_out += QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            m_out += QStringLiteral("{\\f%1\\fnil ").arg(i);
            appendText(m_fonts.at(i));
            m_out += QStringLiteral(";}");
        }
        m_out += u'}';
        if (!m_colors.isEmpty()) {
            // The lone semicolon is entry 0, the automatic colour, so m_colors[i] has the number i
            // + 1.
            m_out += QStringLiteral("\n{\\colortbl ;");
            for (const QColor& color : m_colors)
                m_out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue());
            m_out += u'}';
        }
        m_out += u'\n';
        // The default font counts as already written, so text that equals it gets no control
        // words.
        m_current.family = m_fonts.front();
        m_current.halfPoints = halfPointsOf(m_defaultFont);
        m_current.bold = m_defaultFont.bold();
        m_current.italic = m_defaultFont.italic();
        m_current.underline = m_defaultFont.underline();
        m_current.strikeOut = m_defaultFont.strikeOut();
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            writeBlock(block);
        m_out += u'}';
        return m_out;
    }

private:
    // Must visit the same fragments as writeBlock: writeFormat takes the numbers from the
    // positions in these lists. Text and highlight colours share one table.
    void collectTables()
    {
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const RunFormat run = runFormat(it.fragment().charFormat(), m_defaultFont);
                if (!m_fonts.contains(run.family))
                    m_fonts.append(run.family);
                if (run.color.isValid() && !m_colors.contains(run.color))
                    m_colors.append(run.color);
                if (run.highlight.isValid() && !m_colors.contains(run.highlight))
                    m_colors.append(run.highlight);
            }
        }
    }

    // Leaves the control word open. If text comes next, appendText adds the space that ends it; a
    // backslash, brace or line break ends it anyway.
    void word(const QString& control)
    {
        m_out += u'\\';
        m_out += control;
        m_delimit = true;
    }

    void word(const QString& control, int number) { word(control + QString::number(number)); }

    void writeBlock(const QTextBlock& block)
    {
        const QTextBlockFormat format = block.blockFormat();
        // \pard resets the paragraph properties, so zero indents need no word. Character
        // properties are not reset by it, which is why m_current carries on from block to block.
        word(QStringLiteral("pard"));
        const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
        if (horizontal & Qt::AlignHCenter)
            word(QStringLiteral("qc"));
        else if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
            word(QStringLiteral("qr"));
        else if (horizontal & Qt::AlignJustify)
            word(QStringLiteral("qj"));
        else if (format.hasProperty(QTextFormat::BlockAlignment))
            // Left by choice, not by default: the printable's own alignment does not apply.
            word(QStringLiteral("ql"));
        const QTextList* list = block.textList();
        // A list item's negative first-line indent is written as none. Elsewhere it stays: -24
        // pixels become \fi-360.
        const double firstIndent = list ? std::max(0.0, format.textIndent()) : format.textIndent();
        if (const int twips = RtfPixelsToTwips(firstIndent))
            word(QStringLiteral("fi"), twips);
        if (const int twips = RtfPixelsToTwips(format.leftMargin()))
            word(QStringLiteral("li"), twips);
        if (const int twips = RtfPixelsToTwips(format.rightMargin()))
            word(QStringLiteral("ri"), twips);
        if (list)
            writeNumbering(*list, block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            writeFormat(runFormat(fragment.charFormat(), m_defaultFont));
            appendText(fragment.text());
        }
        word(QStringLiteral("par"));
        m_out += u'\n';
        m_delimit = false;
    }

    // The numbering group as rich-edit controls write it, with the mark as plain text first
    // for readers that know no numbering.
    void writeNumbering(const QTextList& list, const QTextBlock& block)
    {
        // Every style except decimal numbers goes out as a bullet. itemNumber counts from 0, hence
        // the + 1 below.
        const bool bullet = list.format().style() != QTextListFormat::ListDecimal;
        if (bullet)
            m_out +=
                QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}");
        else
            m_out += QStringLiteral("{\\pntext %1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1"
                                    "\\pnindent0{\\pntxta .}}")
                         .arg(list.itemNumber(block) + 1);
        m_delimit = false;
    }

    // No group encloses a run, so a property holds until it is switched back: plain text after
    // bold needs \b0. m_current must therefore always match what the output has set so far.
    void writeFormat(const RunFormat& run)
    {
        if (run.family != m_current.family)
            word(QStringLiteral("f"), int(m_fonts.indexOf(run.family)));
        if (run.halfPoints != m_current.halfPoints)
            word(QStringLiteral("fs"), run.halfPoints);
        if (run.bold != m_current.bold)
            word(run.bold ? QStringLiteral("b") : QStringLiteral("b0"));
        if (run.italic != m_current.italic)
            word(run.italic ? QStringLiteral("i") : QStringLiteral("i0"));
        if (run.underline != m_current.underline)
            word(run.underline ? QStringLiteral("ul") : QStringLiteral("ulnone"));
        if (run.strikeOut != m_current.strikeOut)
            word(run.strikeOut ? QStringLiteral("strike") : QStringLiteral("strike0"));
        if (run.color != m_current.color)
            word(QStringLiteral("cf"),
                 run.color.isValid() ? int(m_colors.indexOf(run.color)) + 1 : 0);
        if (run.highlight != m_current.highlight)
            word(QStringLiteral("highlight"),
                 run.highlight.isValid() ? int(m_colors.indexOf(run.highlight)) + 1 : 0);
        m_current = run;
    }

    // Works on UTF-16 units and also writes the font names in the header. Symbols such as \~ take
    // no delimiter, so they clear m_delimit; a space after them would show as text.
    void appendText(const QString& text)
    {
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            switch (u) {
            case u'\\':
            case u'{':
            case u'}':
                m_out += u'\\';
                m_out += ch;
                m_delimit = false;
                continue;
            case u'\t':
                word(QStringLiteral("tab"));
                continue;
            case QChar::LineSeparator:
                word(QStringLiteral("line"));
                continue;
            case 0x00A0:
                m_out += QStringLiteral("\\~");
                m_delimit = false;
                continue;
            case 0x00AD:
                m_out += QStringLiteral("\\-");
                m_delimit = false;
                continue;
            case 0x2011:
                m_out += QStringLiteral("\\_");
                m_delimit = false;
                continue;
            default:
                break;
            }
            // Objects and stray control characters have no text to write.
            if (u < 0x20 || u == QChar::ObjectReplacementCharacter ||
                u == QChar::ParagraphSeparator)
                continue;
            // Without this space, the text "0" after \b would read as \b0 and turn bold off.
            // Readers swallow just this one, so a space in the text itself is written as well.
            if (m_delimit) {
                m_out += u' ';
                m_delimit = false;
            }
            if (u < 0x80) {
                m_out += ch;
            } else if (const int byte = ToWindows1252Byte(u); byte >= 0) {
                m_out += QStringLiteral("\\'%1").arg(byte, 2, 16, QLatin1Char('0'));
            } else {
                m_out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
            }
        }
    }

    const QTextDocument& m_document;
    QFont m_defaultFont;
    QList<QString> m_fonts;
    QList<QColor> m_colors;
    RunFormat m_current;
    QString m_out;
    // True while the output ends in a control word that following text would run into.
    bool m_delimit = false;
};

} // namespace

QString WriteRtf(const QTextDocument& document)
{
    return RtfWriter(document).Run();
}

QString PlainTextToRtf(const QString& text)
{
    QTextDocument document;
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Each line break starts a new block, so "a\r\nb" becomes two paragraphs. No character format
    // is set, so the text needs no font or size words.
    QTextCursor(&document).insertText(plain);
    return WriteRtf(document);
}
