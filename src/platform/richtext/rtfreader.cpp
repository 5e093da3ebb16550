/*
 * Builds a QTextDocument from RTF or from plain text, with sizes in points or in pixels as the
 * options ask. ReadRichText picks the way by the first characters; ReadRtf checks the length and
 * hands the text to RtfParser, which reads it once from front to back. The parser keeps a stack of
 * group states: an opening brace copies the top one, a closing brace drops it. Characters gather
 * in a pending run that must be written before the state it belongs to changes. Paragraph
 * properties are applied when the paragraph ends, and an error is returned beside whatever was
 * built up to then.
 */
#include "rtfreader.h"

#include "platform/components/windows1252.h"
#include "rtfunits.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>

namespace {

// Decides what becomes of a group's characters. Text goes to the document, the two tables collect
// their entries, Skip and Numbering drop the characters; Numbering still reads control words, for
// the list style.
enum class Destination : quint8 { Text, Skip, FontTable, ColorTable, Numbering };

// Character properties the RTF set; -1 leaves the property to the document's defaults.
struct CharState
{
    // The number given by \f, a key into m_fonts and not a position.
    int font = -1;
    // Half points as \fs has them: 24 is 12 points.
    int halfPoints = -1;
    // An index into m_colors; 0 and indexes past the table give no colour (see colorAt).
    int color = -1;
    int highlight = -1;
    // Three states, here and below: -1 not set, 0 switched off, 1 switched on. \b0 therefore
    // forces normal weight, where -1 would keep the default.
    qint8 bold = -1;
    qint8 italic = -1;
    qint8 underline = -1;
    qint8 strikeOut = -1;

    bool operator==(const CharState&) const = default;
};

// Takes effect only when applyParagraph runs at the paragraph's end, so an alignment set in
// mid-paragraph still governs all of it.
struct ParagraphState
{
    // A Qt::AlignmentFlag value, or -1 to leave the alignment unset.
    int alignment = -1;
    int firstIndent = 0; // twips
    int leftIndent = 0;
    int rightIndent = 0;
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;
};

// Copied whole when a group opens and dropped when it closes, which is how properties set inside
// braces end with them. Anything that must outlive its group has to be stored elsewhere.
struct GroupState
{
    CharState chars;
    ParagraphState paragraph;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    // In a paragraph-numbering group: the state whose paragraph it describes.
    int numberingOwner = -1;
};

// Indents beyond this are damaged input; a page is narrower.
constexpr int MaxIndentTwips = 31680;
constexpr int MaxHalfPoints = 3276;
// Bounds the font table and the colour table alike, so damaged input cannot grow them without end.
constexpr int MaxTableEntries = 4096;

// Pixels of the document per pixel at 96 per inch.
double PixelScale(const TRtfReadOptions& options)
{
    if (options.sizeUnit != TRtfSizeUnit::DesignPixels)
        return 1;
    // The lower clamp keeps the scale above zero even for a resolution of 0 or less.
    return std::clamp(options.pixelsPerInch, 1, 9600) / (RtfPixelsPerPoint * 72);
}

// ASCII only, unlike QChar::isLetter: an accented letter right after a control word must end the
// word, not join it.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Gives -1 for anything that is no hex digit; controlSymbol relies on that to spot a broken
// escape.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Destinations whose text is not part of the document, even without the \* mark.
bool isSkippedDestination(QStringView word)
{
    // Matched with regard to case. Of a field only the instruction is listed, so its result stays
    // visible. The written-out list marks (pntext, listtext) are dropped because applyParagraph
    // makes real lists.
    static const QStringList words = {QStringLiteral("stylesheet"),
                                      QStringLiteral("info"),
                                      QStringLiteral("pict"),
                                      QStringLiteral("object"),
                                      QStringLiteral("header"),
                                      QStringLiteral("headerl"),
                                      QStringLiteral("headerr"),
                                      QStringLiteral("headerf"),
                                      QStringLiteral("footer"),
                                      QStringLiteral("footerl"),
                                      QStringLiteral("footerr"),
                                      QStringLiteral("footerf"),
                                      QStringLiteral("footnote"),
                                      QStringLiteral("annotation"),
                                      QStringLiteral("pntext"),
                                      QStringLiteral("listtext"),
                                      QStringLiteral("listtable"),
                                      QStringLiteral("revtbl"),
                                      QStringLiteral("fldinst"),
                                      QStringLiteral("xe"),
                                      QStringLiteral("tc"),
                                      QStringLiteral("txe"),
                                      QStringLiteral("rxe"),
                                      QStringLiteral("private"),
                                      QStringLiteral("themedata"),
                                      QStringLiteral("listoverridetable"),
                                      QStringLiteral("colorschememapping"),
                                      QStringLiteral("latentstyles"),
                                      QStringLiteral("datastore"),
                                      QStringLiteral("generator")};
    return words.contains(word);
}

// Control words that stand for one character.
QChar symbolOf(QStringView word)
{
    // An unknown word gives a null QChar, which applyText takes as "not a symbol". \line becomes a
    // line separator, which breaks the line without starting a new paragraph.
    static const QHash<QString, QChar> symbols = {
        {QStringLiteral("emdash"), QChar(0x2014)},
        {QStringLiteral("endash"), QChar(0x2013)},
        {QStringLiteral("bullet"), QChar(0x2022)},
        {QStringLiteral("lquote"), QChar(0x2018)},
        {QStringLiteral("rquote"), QChar(0x2019)},
        {QStringLiteral("ldblquote"), QChar(0x201C)},
        {QStringLiteral("rdblquote"), QChar(0x201D)},
        {QStringLiteral("emspace"), QChar(0x2003)},
        {QStringLiteral("enspace"), QChar(0x2002)},
        {QStringLiteral("tab"), QChar(u'\t')},
        {QStringLiteral("line"), QChar(QChar::LineSeparator)}};
    return symbols.value(word.toString());
}

// For one run only. It keeps a view of the text and a reference to the options, so both must
// outlive it.
class RtfParser
{
public:
    RtfParser(QStringView rtf, QTextDocument& document, const TRtfReadOptions& options)
        : m_rtf(rtf), m_cursor(&document), m_options(options)
    {
        // The base state below all groups. closeGroup never removes it, so state() has an element
        // to return even after surplus closing braces.
        m_states.append(GroupState{});
    }

    QString Run()
    {
        const qsizetype n = m_rtf.size();
        while (m_pos < n && m_error.isEmpty()) {
            const QChar c = m_rtf[m_pos++];
            switch (c.unicode()) {
            case u'{':
                openGroup();
                break;
            case u'}':
                closeGroup();
                break;
            case u'\\':
                controlWord();
                break;
            // Bare line ends are only the layout of the source; paragraphs come from control
            // words.
            case u'\r':
            case u'\n':
                break;
            default:
                text(c);
            }
        }
        // Writes the text that followed the last control word or brace.
        flush();
        if (m_error.isEmpty() && m_states.size() > 1)
            m_error = QStringLiteral("the text ends inside an open group (it was cut short)");
        // Text cut short inside its groups: the last paragraph has the properties set so far.
        if (m_states.size() > 1 && !m_paragraphPending)
            applyParagraph();
        // Checked last, so it does not replace a message about an open group or too deep nesting.
        if (m_error.isEmpty() && m_unbalanced)
            m_error = QStringLiteral("a closing brace has no opening brace");
        return m_error;
    }

private:
    GroupState& state() { return m_states.last(); }

    void openGroup()
    {
        flush();
        m_skipChars = 0;
        m_starred = false;
        // The stack includes the base state, so a limit of 2 lets two groups be open at once and
        // fails on the third brace.
        if (m_states.size() > m_options.maxGroupDepth) {
            m_error = QStringLiteral("groups are nested more than %1 deep at character %2")
                          .arg(m_options.maxGroupDepth)
                          .arg(m_pos);
            return;
        }
        // The destination is copied too, so groups nested in a skipped one are skipped with it.
        m_states.append(m_states.last());
    }

    void closeGroup()
    {
        // The pending text needs the character properties of the group that is about to go, so it
        // is written before the state is removed.
        flush();
        m_skipChars = 0;
        m_starred = false;
        if (m_states.size() == 1) {
            // Only noted: reading goes on with the base state, and Run reports it at the end.
            m_unbalanced = true;
            return;
        }
        // A font entry may end with its group instead of a semicolon.
        if (state().destination == Destination::FontTable)
            commitFontName();
        // The document's own group ends: its last paragraph has the properties set inside it.
        if (m_states.size() == 2 && !m_paragraphPending)
            applyParagraph();
        // Must stay last, as the steps above read the closing group's state.
        m_states.removeLast();
    }

    void text(QChar c)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        put(c);
    }

    void put(QChar c)
    {
        switch (state().destination) {
        case Destination::Text:
            // Control characters other than the tab are left out of the text.
            if (c.unicode() >= 0x20 || c == u'\t')
                m_pending.append(c);
            break;
        case Destination::FontTable:
            if (c == u';')
                commitFontName();
            else if (m_fontName.size() < 256)
                m_fontName.append(c);
            break;
        case Destination::ColorTable:
            if (c == u';')
                commitColor();
            break;
        case Destination::Skip:
        case Destination::Numbering:
            break;
        }
    }

    // Entered with m_pos just behind the backslash. For "\fi-360 Text" the word is "fi", the value
    // -360, the space is consumed, and m_pos ends on the "T".
    void controlWord()
    {
        const qsizetype n = m_rtf.size();
        if (m_pos >= n)
            return;
        const QChar c = m_rtf[m_pos];
        if (!isAsciiLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && isAsciiLetter(m_rtf[m_pos]))
            ++m_pos;
        const QStringView word = m_rtf.mid(start, m_pos - start);
        bool hasNumber = false;
        qint64 number = 0;
        bool negative = false;
        // A minus belongs to the word only when a digit follows; otherwise it stays in the text.
        if (m_pos + 1 < n && m_rtf[m_pos] == u'-' && isDigit(m_rtf[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < n && isDigit(m_rtf[m_pos])) {
            hasNumber = true;
            // Huge numbers saturate instead of overflowing.
            number = std::min<qint64>(number * 10 + (m_rtf[m_pos].unicode() - '0'), 1LL << 40);
            ++m_pos;
        }
        // One space ends the word and is part of it; a second one is text.
        if (m_pos < n && m_rtf[m_pos] == u' ')
            ++m_pos;
        if (negative)
            number = -number;
        const int value = int(std::clamp<qint64>(number, INT_MIN, INT_MAX));
        // An overlong word is consumed with its number but has no effect.
        if (word.size() <= 32)
            apply(word, hasNumber, value);
    }

    void controlSymbol(QChar c)
    {
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            text(c);
            break;
        case u'\'': {
            // Both digits are bounds-checked, as the text may end within the escape. \'e9 gives 14
            // * 16 + 9 = 233, an "é". The code is read as Windows-1252 whatever font is set.
            const int high = m_pos < m_rtf.size() ? hexValue(m_rtf[m_pos]) : -1;
            const int low = m_pos + 1 < m_rtf.size() ? hexValue(m_rtf[m_pos + 1]) : -1;
            // A broken escape takes its hex digit with it.
            m_pos += high < 0 ? 0 : low < 0 ? 1 : 2;
            if (high < 0 || low < 0)
                break;
            text(FromWindows1252(QByteArray(1, char(high * 16 + low))).front());
            break;
        }
        case u'*':
            // Only remembered here; the control word that follows decides in apply what the group
            // becomes.
            m_starred = true;
            break;
        case u'~':
            text(QChar(0x00A0));
            break;
        case u'-':
            text(QChar(0x00AD));
            break;
        case u'_':
            text(QChar(0x2011));
            break;
        case u'\r':
        case u'\n':
            // A backslash before a line end acts like \par. With CR LF only the CR is consumed
            // here and Run ignores the LF, so one paragraph ends, not two.
            if (state().destination == Destination::Text)
                paragraph();
            break;
        default:
            break;
        }
    }

    void apply(QStringView word, bool hasNumber, int number)
    {
        // A reference into m_states: nothing called from here may open or close a group, or it
        // would dangle.
        GroupState& s = state();
        // Comes before all other tests because the raw data may hold braces and backslashes that
        // must not be parsed, even in a skipped group.
        if (word == u"bin") {
            // Binary data: skipped whole, whatever the destination.
            if (hasNumber && number > 0)
                m_pos = std::min(m_rtf.size(), m_pos + number);
            return;
        }
        if (m_starred) {
            m_starred = false;
            // \pn is the one starred destination that is read; the others are skipped with their
            // contents. The owner is the enclosing group: in {\rtf1{\*\pn there are three states,
            // so the owner is index 3 - 2 = 1.
            if (word == u"pn" && s.destination == Destination::Text && m_states.size() > 1) {
                s.destination = Destination::Numbering;
                s.numberingOwner = int(m_states.size()) - 2;
            } else {
                s.destination = Destination::Skip;
            }
            return;
        }
        switch (s.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // A new \f first closes the entry before it, in case that had no semicolon.
            if (word == u"f" && hasNumber) {
                commitFontName();
                m_fontEntry = number;
            } else if (word == u"u" && hasNumber) {
                put(QChar(char16_t(number)));
                m_skipChars = s.unicodeSkip;
            }
            return;
        case Destination::ColorTable:
            if (word == u"red")
                m_red = number, m_colorSet = true;
            else if (word == u"green")
                m_green = number, m_colorSet = true;
            else if (word == u"blue")
                m_blue = number, m_colorSet = true;
            return;
        case Destination::Numbering:
            applyNumbering(word);
            return;
        case Destination::Text:
            break;
        }
        // Text read so far keeps the old properties: in "a\b b" the "a" is written before bold is
        // set.
        flush();
        applyText(s, word, hasNumber, number);
    }

    // Writes to the owner's paragraph state, not to its own, because the numbering group is closed
    // before the paragraph it describes ends.
    void applyNumbering(QStringView word)
    {
        const int owner = state().numberingOwner;
        if (owner < 0 || owner >= m_states.size())
            return;
        ParagraphState& p = m_states[owner].paragraph;
        if (word == u"pnlvlblt")
            p.list = QTextListFormat::ListDisc;
        else if (word == u"pnlvlbody" || word == u"pndec")
            p.list = QTextListFormat::ListDecimal;
    }

    void applyText(GroupState& s, QStringView word, bool hasNumber, int number)
    {
        // A switch without a number is on: \b and \b1 set it, \b0 clears it.
        const bool on = !hasNumber || number != 0;
        CharState& ch = s.chars;
        ParagraphState& p = s.paragraph;
        // Section and page breaks only end the paragraph.
        if (word == u"par" || word == u"sect" || word == u"page") {
            paragraph();
        } else if (const QChar symbol = symbolOf(word); !symbol.isNull()) {
            m_pending.append(symbol);
        } else if (word == u"fonttbl") {
            s.destination = Destination::FontTable;
            m_fontEntry = -1;
        } else if (word == u"colortbl") {
            s.destination = Destination::ColorTable;
            // A later colour table replaces the earlier one, whereas fonts keep the first name
            // given for a number.
            m_colors.clear();
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        } else if (isSkippedDestination(word)) {
            s.destination = Destination::Skip;
        } else if (word == u"pard") {
            // Also takes the paragraph out of its list, as the list style is part of this state.
            p = ParagraphState{};
        } else if (word == u"plain") {
            ch = CharState{};
        } else if (word == u"ql") {
            p.alignment = Qt::AlignLeft;
        } else if (word == u"qc") {
            p.alignment = Qt::AlignHCenter;
        } else if (word == u"qr") {
            p.alignment = Qt::AlignRight;
        } else if (word == u"qj") {
            p.alignment = Qt::AlignJustify;
        } else if (word == u"fi") {
            p.firstIndent = std::clamp(number, -MaxIndentTwips, MaxIndentTwips);
        } else if (word == u"li") {
            p.leftIndent = std::clamp(number, -MaxIndentTwips, MaxIndentTwips);
        } else if (word == u"ri") {
            p.rightIndent = std::clamp(number, -MaxIndentTwips, MaxIndentTwips);
        } else if (word == u"ls") {
            // The list tables are skipped, so the list's real style is unknown here; it becomes a
            // bullet list unless \pn has already chosen a style.
            if (number > 0 && p.list == QTextListFormat::ListStyleUndefined)
                p.list = QTextListFormat::ListDisc;
        } else if (word == u"b") {
            ch.bold = on;
        } else if (word == u"i") {
            ch.italic = on;
        } else if (word == u"ul" || word == u"uld" || word == u"uldb" || word == u"ulw" ||
                   word == u"ulth" || word == u"uldash") {
            // These underline styles all become one plain underline.
            ch.underline = on;
        } else if (word == u"ulnone") {
            ch.underline = 0;
        } else if (word == u"strike") {
            ch.strikeOut = on;
        } else if (word == u"fs") {
            if (hasNumber && number > 0)
                ch.halfPoints = std::min(number, MaxHalfPoints);
        } else if (word == u"f") {
            if (hasNumber)
                ch.font = number;
        } else if (word == u"cf") {
            if (hasNumber)
                ch.color = number;
        } else if (word == u"highlight" || word == u"cb" || word == u"chcbpat") {
            if (hasNumber)
                ch.highlight = number;
        } else if (word == u"u") {
            if (hasNumber) {
                // The number is a signed 16-bit value: -3913 wraps to 65536 - 3913 = 61623, which
                // is U+F0B7.
                m_pending.append(QChar(char16_t(number)));
                m_skipChars = s.unicodeSkip;
            }
        } else if (word == u"uc") {
            if (hasNumber)
                s.unicodeSkip = std::clamp(number, 0, 16);
        }
    }

    // Reached from a semicolon, the next \f and the group's end. The name is cleared on the first
    // call, so the second one for "{\f0 Arial;}" finds nothing and returns.
    void commitFontName()
    {
        QString name = m_fontName.trimmed();
        m_fontName.clear();
        if (m_fontEntry < 0 || name.isEmpty() || m_fonts.size() >= MaxTableEntries)
            return;
        if (!m_fonts.contains(m_fontEntry))
            m_fonts.insert(m_fontEntry, name);
    }

    // For "\colortbl;\red255\green0\blue0;" the first semicolon stores an invalid colour at index
    // 0 and the second stores red at index 1, so \cf1 is red.
    void commitColor()
    {
        // An entry without components is the automatic colour, usually the first.
        if (m_colors.size() < MaxTableEntries)
            m_colors.append(m_colorSet
                                ? QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                         std::clamp(m_blue, 0, 255))
                                : QColor());
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

    QColor colorAt(int index) const
    {
        // Index 0 yields no colour even when the table's first entry has components.
        return index > 0 && index < m_colors.size() ? m_colors.at(index) : QColor();
    }

    // Sets only what the RTF stated; properties left out fall back to the document's default font
    // and colours.
    QTextCharFormat charFormat(const CharState& ch) const
    {
        QTextCharFormat format;
        if (ch.font >= 0) {
            const QString name = m_fonts.value(ch.font);
            if (!name.isEmpty())
                format.setFontFamilies({name});
        }
        if (ch.halfPoints > 0) {
            // The two units use different properties: points keep half sizes (\fs21 is 10.5),
            // while pixels are rounded to a whole number of at least 1.
            if (m_options.sizeUnit == TRtfSizeUnit::Points)
                format.setFontPointSize(ch.halfPoints / 2.0);
            else
                format.setProperty(QTextFormat::FontPixelSize,
                                   std::max(1, int(std::lround(ch.halfPoints * pixelScale() *
                                                               RtfPixelsPerPoint / 2.0))));
        }
        if (ch.bold >= 0)
            format.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        if (ch.italic >= 0)
            format.setFontItalic(ch.italic);
        if (ch.underline >= 0)
            format.setFontUnderline(ch.underline);
        if (ch.strikeOut >= 0)
            format.setFontStrikeOut(ch.strikeOut);
        if (const QColor color = colorAt(ch.color); color.isValid())
            format.setForeground(color);
        if (const QColor color = colorAt(ch.highlight); color.isValid())
            format.setBackground(color);
        return format;
    }

    // Writes the pending run with the current group's properties, so it has to be called before
    // those change. A paragraph waiting to begin gets its block first, or the text would land in
    // the one before.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        beginParagraph();
        m_cursor.insertText(m_pending, charFormat(state().chars));
        m_pending.clear();
    }

    // The block of a paragraph is made when its first content arrives, so that the mark
    // of the last paragraph adds no empty paragraph of its own.
    void beginParagraph()
    {
        if (!m_paragraphPending)
            return;
        m_paragraphPending = false;
        // A fresh block format keeps the last paragraph's alignment, indents and list from
        // carrying over.
        m_cursor.insertBlock(QTextBlockFormat(), m_cursor.charFormat());
    }

    // The order matters for empty paragraphs. In "a\par\par b" the second \par has no text to
    // flush, so beginParagraph makes the empty block, which is then formatted; "b" opens a third.
    void paragraph()
    {
        flush();
        beginParagraph();
        applyParagraph();
        m_paragraphPending = true;
    }

    // Formats the block the cursor stands in. While m_paragraphPending is set that block is
    // already finished, which is why the callers at a group's or the text's end test the flag
    // first.
    void applyParagraph()
    {
        const ParagraphState& p = state().paragraph;
        const bool listed = p.list != QTextListFormat::ListStyleUndefined;
        QTextBlockFormat format;
        if (p.alignment >= 0)
            format.setAlignment(Qt::Alignment(p.alignment));
        // Qt draws a list mark in front of the first line, where RTF keeps a hanging indent.
        const int first = listed ? std::max(0, p.firstIndent) : p.firstIndent;
        if (first != 0)
            format.setTextIndent(TwipsToRtfPixels(first) * pixelScale());
        if (p.leftIndent != 0)
            format.setLeftMargin(TwipsToRtfPixels(p.leftIndent) * pixelScale());
        if (p.rightIndent != 0)
            format.setRightMargin(TwipsToRtfPixels(p.rightIndent) * pixelScale());
        // Must come before the block joins a list: membership is part of the block format, and
        // this call replaces that format whole.
        m_cursor.setBlockFormat(format);
        if (!listed)
            return;
        const QTextBlock block = m_cursor.block();
        // A paragraph right after one of the same list style joins its list, so numbers run on;
        // otherwise a new list starts.
        QTextList* list = block.previous().isValid() ? block.previous().textList() : nullptr;
        if (list && list->format().style() == p.list) {
            list->add(block);
        } else {
            QTextListFormat listFormat;
            listFormat.setStyle(p.list);
            // The left margin set above already places the paragraph; Qt's own list indent would
            // be added to it.
            listFormat.setIndent(0);
            m_cursor.createList(listFormat);
        }
    }

    double pixelScale() const { return PixelScale(m_options); }

    QStringView m_rtf;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    const TRtfReadOptions& m_options;
    QList<GroupState> m_states;
    // Characters read but not yet in the document, all sharing the current character properties.
    QString m_pending;
    QString m_error;
    bool m_unbalanced = false;
    bool m_starred = false;
    // True from a paragraph's end until the next content arrives; the cursor then still stands in
    // the finished block.
    bool m_paragraphPending = false;
    int m_skipChars = 0;
    QHash<int, QString> m_fonts;
    QString m_fontName;
    // -1 until the table's first \f; a name met before that is discarded.
    int m_fontEntry = -1;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells black, given as three zero components, from an entry with no components at all.
    bool m_colorSet = false;
};

std::unique_ptr<QTextDocument> newDocument(const TRtfReadOptions& options)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(options.defaultFont);
    // Default tab stops must grow with the text and the indents, which are scaled by the same
    // factor.
    if (PixelScale(options) != 1) {
        QTextOption option = document->defaultTextOption();
        option.setTabStopDistance(option.tabStopDistance() * PixelScale(options));
        document->setDefaultTextOption(option);
    }
    // Undo is off while the text goes in, and the readers turn it on afterwards, so a user cannot
    // undo the loading itself.
    document->setUndoRedoEnabled(false);
    return document;
}

} // namespace

// Looks at the opening characters only, after any white space; the rest may still be damaged.
bool IsRichText(QStringView source)
{
    return source.trimmed().startsWith(u"{\\rtf");
}

// After a parse error the document keeps the text read up to that point; when the input is too
// long it stays empty.
TRtfReadResult ReadRtf(QStringView rtf, const TRtfReadOptions& options)
{
    TRtfReadResult result{newDocument(options), {}};
    if (rtf.size() > options.maxLength) {
        result.error =
            QStringLiteral("the rich text is longer than %1 characters").arg(options.maxLength);
        return result;
    }
    RtfParser parser(rtf, *result.document, options);
    result.error = parser.Run();
    result.document->setUndoRedoEnabled(true);
    // Filling the document marks it as changed, which would look like a user's edit.
    result.document->setModified(false);
    return result;
}

// Plain text gets the same document settings and length limit as RTF, but no character or
// paragraph formats.
TRtfReadResult ReadRichText(QStringView source, const TRtfReadOptions& options)
{
    if (IsRichText(source))
        return ReadRtf(source, options);
    TRtfReadResult result{newDocument(options), {}};
    if (source.size() > options.maxLength) {
        result.error =
            QStringLiteral("the text is longer than %1 characters").arg(options.maxLength);
        return result;
    }
    QString text = source.toString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // insertText starts a new block at each line feed, so "a\r\nb" becomes two paragraphs.
    QTextCursor(result.document.get()).insertText(text);
    result.document->setUndoRedoEnabled(true);
    result.document->setModified(false);
    return result;
}
