/*
 * Turns RTF bytes into a QTextDocument, or inserts them as plain text when they do not start like
 * RTF. The reader makes one pass: braces push and pop a formatting state, control words change the
 * top state or the document, and plain characters gather in a pending run. That run is written
 * with the format on top at that moment, so it has to be flushed before the state changes. Font
 * and colour tables are diverted into lookup lists, which later control words index by number.
 * Control words it does not know change nothing.
 */
#include "rtfdocument.h"

#include "platform/components/windows1252.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>

namespace {

// What a group inherits and gives back: '{' copies the top state and '}' drops the copy, so bold
// set inside a group ends with it.
struct State
{
    QTextCharFormat format;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool skip = false;
    int fontIndex = -1;
    int ucSkip = 1;
};

class RtfReader
{
public:
    RtfReader(const QByteArray& rtf, QTextDocument& document, const QFont& font,
              const QColor& color)
        : m_rtf(rtf), m_cursor(&document), m_defaultFont(font), m_defaultColor(color)
    {
        // This entry is never popped, so state() has something to return even when the braces do
        // not balance.
        State base;
        base.format.setFont(font);
        base.format.setForeground(color);
        m_states.append(base);
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignLeft);
        m_cursor.setBlockFormat(block);
    }

    void run()
    {
        const qsizetype n = m_rtf.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = m_rtf.at(i);
            if (c == '{') {
                flush();
                // Deeply nested groups share the innermost state instead of growing the stack.
                if (m_states.size() < 200)
                    m_states.append(m_states.last());
                else
                    ++m_overflow;
            } else if (c == '}') {
                // The pending text belongs to the closing group, so it is written before that
                // group's format is popped.
                flush();
                // Groups that were only counted are closed first. With 203 nested groups, 199
                // copies join the base state and 4 are counted; the first 4 closing braces lower
                // the counter, and only then do states pop, each outer group getting its own back.
                if (m_overflow > 0)
                    --m_overflow;
                else if (m_states.size() > 1)
                    m_states.removeLast();
                // Runs after the pop, because a table is over once fewer states remain than when
                // it began.
                closeTables();
                applyBlock();
            } else if (c == '\\') {
                // controlWord returns the next unread position; the minus one offsets the loop's
                // increment.
                i = controlWord(i + 1) - 1;
            } else if (c == ';' && m_inColorTable) {
                colorEntry();
            } else if (c != '\r' && c != '\n') {
                text(QChar::fromLatin1(c));
            }
        }
        flush();
    }

private:
    State& state() { return m_states.last(); }

    void text(QChar ch)
    {
        if (state().skip || m_inColorTable)
            return;
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (m_inFontTable) {
            m_fontName.append(ch);
            return;
        }
        m_pending.append(ch);
    }

    // Ends the current run. In the font table it files the gathered name under the number of the
    // last \f, turning "Arial;" into "Arial"; a name with no number before it is dropped.
    void flush()
    {
        if (m_inFontTable && !m_fontName.isEmpty()) {
            QString name = m_fontName.trimmed();
            if (name.endsWith(u';'))
                name.chop(1);
            if (m_currentFont >= 0 && m_fonts.size() < 1000)
                m_fonts.insert(m_currentFont, name.trimmed());
            m_fontName.clear();
        }
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, state().format);
        m_pending.clear();
    }

    // Alignment belongs to the paragraph and not to the characters, so it is set on the block
    // holding the cursor.
    void applyBlock()
    {
        QTextBlockFormat block = m_cursor.blockFormat();
        if (block.alignment() != state().alignment) {
            block.setAlignment(state().alignment);
            m_cursor.setBlockFormat(block);
        }
    }

    // Reads one control word or symbol starting after the backslash; returns the next position.
    qsizetype controlWord(qsizetype i)
    {
        const qsizetype n = m_rtf.size();
        if (i >= n)
            return i;
        const char c = m_rtf.at(i);
        if (c == '\\' || c == '{' || c == '}') {
            text(QChar::fromLatin1(c));
            return i + 1;
        }
        if (c == '\'') {
            bool ok = false;
            // Two hex digits give one Windows-1252 byte: \'e9 is é. Near the end of the data the
            // returned position can lie past it, which simply ends the loop in run.
            const int code = m_rtf.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                const QString ch = FromWindows1252(QByteArray(1, char(code)));
                if (!ch.isEmpty())
                    text(ch.front());
            }
            return i + 3;
        }
        // Marks a destination that a reader may ignore. The rest of the group is dropped until its
        // '}' brings back the outer state.
        if (c == '*') {
            state().skip = true;
            return i + 1;
        }
        if (c == '~') {
            text(QChar(0xA0));
            return i + 1;
        }
        if (c == '-' || c == '_') {
            return i + 1;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            // A backslash before a line break starts a new paragraph. For \r\n the \n is left to
            // run, which ignores it.
            if (c == '\r' || c == '\n') {
                flush();
                m_cursor.insertBlock();
            }
            return i + 1;
        }
        // Splits \fs24 into the word "fs" and the number 24. The word is cut at 32 letters and the
        // number at 10 characters, sign included.
        qsizetype end = i;
        while (end < n && std::isalpha(static_cast<unsigned char>(m_rtf.at(end))) && end - i < 32)
            ++end;
        const QByteArray word = m_rtf.mid(i, end - i);
        bool hasNumber = false;
        int number = 0;
        qsizetype numberStart = end;
        if (end < n &&
            (m_rtf.at(end) == '-' || std::isdigit(static_cast<unsigned char>(m_rtf.at(end)))))
            ++end;
        while (end < n && std::isdigit(static_cast<unsigned char>(m_rtf.at(end))) &&
               end - numberStart < 10)
            ++end;
        if (end > numberStart) {
            // A lone '-' or a value too large for an int leaves hasNumber false and number 0, so
            // the word acts as if it had no number.
            number = m_rtf.mid(numberStart, end - numberStart).toInt(&hasNumber);
        }
        // One space after a control word is its delimiter and not text; a second one would be
        // text.
        if (end < n && m_rtf.at(end) == ' ')
            ++end;
        apply(word, hasNumber, number);
        return end;
    }

    void apply(const QByteArray& word, bool hasNumber, int number)
    {
        State& s = state();
        // For the on/off words: \b and \b1 switch on, \b0 switches off.
        const bool on = !hasNumber || number != 0;
        if (word == "fonttbl") {
            flush();
            m_inFontTable = true;
            // The group's own state is already pushed, so the depth includes it. In
            // {\rtf1{\fonttbl the depth is 3; the table's closing brace leaves 2 states, and
            // closeTables ends it.
            m_fontTableDepth = int(m_states.size());
            return;
        }
        if (word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict" ||
            word == "header" || word == "footer" || word == "object" || word == "themedata") {
            s.skip = true;
            if (word == "colortbl") {
                s.skip = false;
                m_inColorTable = true;
                m_colorTableDepth = int(m_states.size());
                m_colors.clear();
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            return;
        }
        // Inside the colour table only the three components are read; the entry is stored when its
        // ';' arrives.
        if (m_inColorTable && int(m_states.size()) >= m_colorTableDepth) {
            if (word == "red")
                m_red = number, m_colorSet = true;
            else if (word == "green")
                m_green = number, m_colorSet = true;
            else if (word == "blue")
                m_blue = number, m_colorSet = true;
            return;
        }
        if (m_inFontTable && int(m_states.size()) >= m_fontTableDepth) {
            if (word == "f") {
                // Files the name gathered so far under the previous number before that number
                // changes.
                flush();
                m_currentFont = number;
            }
            return;
        }
        if (s.skip)
            return;
        // Text read so far was meant for the old format, so it goes out before a word below
        // changes it.
        flush();
        if (word == "par") {
            m_cursor.insertBlock();
            applyBlock();
        } else if (word == "line") {
            m_cursor.insertText(QString(QChar::LineSeparator), s.format);
        } else if (word == "tab") {
            m_cursor.insertText(QStringLiteral("\t"), s.format);
        } else if (word == "pard") {
            // Only the alignment goes back; the character format stays until \plain or the end of
            // the group.
            s.alignment = Qt::AlignLeft;
            applyBlock();
        } else if (word == "qc") {
            s.alignment = Qt::AlignHCenter;
            applyBlock();
        } else if (word == "qr") {
            s.alignment = Qt::AlignRight;
            applyBlock();
        } else if (word == "qj") {
            s.alignment = Qt::AlignJustify;
            applyBlock();
        } else if (word == "ql") {
            s.alignment = Qt::AlignLeft;
            applyBlock();
        } else if (word == "b") {
            s.format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == "i") {
            s.format.setFontItalic(on);
        } else if (word == "ul") {
            s.format.setFontUnderline(on);
        } else if (word == "ulnone") {
            s.format.setFontUnderline(false);
        } else if (word == "strike") {
            s.format.setFontStrikeOut(on);
        } else if (word == "plain") {
            s.format = QTextCharFormat();
            s.format.setFont(m_defaultFont);
            s.format.setForeground(m_defaultColor);
        } else if (word == "fs" && hasNumber && number > 0) {
            // Half points; design pixels are 96 per inch.
            QFont font = s.format.font();
            // \fs24 is 12 points: 24 * 96 / 144 = 16 pixels. \fs20 comes to 13.3 and is rounded to
            // 13.
            font.setPixelSize(std::clamp(int(number * 96.0 / 144.0 + 0.5), 1, 2000));
            s.format.setFont(font);
        } else if (word == "f" && hasNumber) {
            // A number the font table does not have leaves the family as it was.
            const QString name = m_fonts.value(number);
            if (!name.isEmpty())
                s.format.setFontFamilies({name});
        } else if (word == "cf" && hasNumber) {
            // Entry 0 is the "auto" colour, usually written as an empty entry.
            if (number > 0 && number < m_colors.size())
                s.format.setForeground(m_colors.at(number));
            else
                s.format.setForeground(m_defaultColor);
        } else if (word == "u" && hasNumber) {
            m_cursor.insertText(QString(QChar(char16_t(number < 0 ? number + 65536 : number))),
                                s.format);
            m_skipChars = s.ucSkip;
        } else if (word == "uc" && hasNumber) {
            s.ucSkip = std::clamp(number, 0, 8);
        }
    }

    // At the end of a group: the font or colour table it held is complete.
    void closeTables()
    {
        if (m_inColorTable && int(m_states.size()) < m_colorTableDepth)
            m_inColorTable = false;
        if (m_inFontTable && int(m_states.size()) < m_fontTableDepth) {
            flush();
            m_inFontTable = false;
        }
    }
    // The position in the list is the number \cf uses, so an empty entry has to take a place as
    // well. In \colortbl;\red255\green0\blue0; the first ';' stores the default colour as 0 and
    // the second stores red as 1.
    void colorEntry()
    {
        // The first entry is often empty: "auto" colour.
        if (m_colors.size() < 1000)
            m_colors.append(m_colorSet
                                ? QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                         std::clamp(m_blue, 0, 255))
                                : m_defaultColor);
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

    // A reference, not a copy: the bytes have to outlive the reader.
    const QByteArray& m_rtf;
    QTextCursor m_cursor;
    QFont m_defaultFont;
    QColor m_defaultColor;
    QList<State> m_states;
    int m_overflow = 0;
    QString m_pending;
    int m_skipChars = 0;
    bool m_inFontTable = false;
    int m_fontTableDepth = 0;
    int m_currentFont = -1;
    QString m_fontName;
    QHash<int, QString> m_fonts;
    bool m_inColorTable = false;
    int m_colorTableDepth = 0;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells black, written as three zero components, from an empty entry, whose components are
    // zero as well.
    bool m_colorSet = false;
};

} // namespace

std::unique_ptr<QTextDocument> RtfToDocument(const QByteArray& rtf, const QFont& defaultFont,
                                             const QColor& defaultColor)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(defaultFont);
    // Leading white space is allowed before the signature. Empty input takes this branch too and
    // gives an empty document.
    if (!rtf.trimmed().startsWith("{\\rtf")) {
        QTextCursor cursor(document.get());
        QTextCharFormat format;
        format.setFont(defaultFont);
        format.setForeground(defaultColor);
        cursor.insertText(QString::fromLatin1(rtf), format);
        return document;
    }
    RtfReader reader(rtf, *document, defaultFont, defaultColor);
    reader.run();
    return document;
}
