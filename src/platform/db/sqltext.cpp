/*
 * Walks SQL text once from left to right and steps over literals, quoted names and dollar quotes
 * as whole units, so that nothing inside them is taken for a parameter or a separator. Run drives
 * the walk; the helpers for quoted text take the index of an opening mark and return the index
 * just past the closing one, or the text's size after setting unterminated. ScanSql keeps the
 * record of that walk, while SplitSqlStatements runs the same loop with parameter handling off and
 * keeps just the pieces. ParamNames works afterwards on a finished scan.
 */
#include "sqltext.h"

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Digits and "$" may continue a name but not start one, so ":1" is not read as a parameter.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// One pass over the text: parameters, statement ends and the first word.
class Scanner
{
public:
    explicit Scanner(const QString& text) : m_text(text), m_size(int(text.size())) {}

    // Each round handles one token that begins at `start`. Branches that rewrite the output append
    // to `out` themselves and continue; the others just advance `i`, and the end of the loop
    // copies the text from `start` to `i` unchanged. With splitOnly a colon is an ordinary
    // character.
    TSqlScan Run(bool splitOnly, QStringList* statements)
    {
        TSqlScan scan;
        QString out;
        out.reserve(m_size);
        bool statementHasContent = false;
        // True while nothing but blanks, comments, "(" and ";" has been seen; the first keyword is
        // looked for only in that state.
        bool onlyParens = true;
        int statementStart = 0;
        int i = 0;
        // Empty pieces are dropped: "a;;b" counts two statements. The pieces are cut from the
        // original text, so they keep their comments, unlike `out`.
        auto endStatement = [&](int end) {
            if (statementHasContent) {
                ++scan.statementCount;
                if (statements)
                    statements->append(m_text.mid(statementStart, end - statementStart).trimmed());
            }
            statementHasContent = false;
            statementStart = end + 1;
        };
        while (i < m_size) {
            const QChar c = m_text.at(i);
            const int start = i;
            if (c == u'-' && peek(i + 1) == u'-') {
                // Comments leave the statement: the driver layer looks for ":name" in them.
                i = skipLineComment(i);
                out += u' ';
                continue;
            } else if (c == u'/' && peek(i + 1) == u'*') {
                i = skipBlockComment(i, scan);
                out += u' ';
                continue;
            } else if (c == u'\'') {
                // Backslashes escape only when the E stands alone before the quote. In "LIKE'\'"
                // the E ends a longer word, so the backslash is plain text and the second quote
                // closes the literal.
                const bool backslashes = start > 0 &&
                                         (peek(start - 1) == u'E' || peek(start - 1) == u'e') &&
                                         !(start > 1 && isIdentChar(peek(start - 2)));
                i = skipQuoted(i, u'\'', backslashes, scan);
                statementHasContent = true;
                onlyParens = false;
            } else if (c == u'"' || c == u'`') {
                i = skipQuoted(i, c, false, scan);
                statementHasContent = true;
                onlyParens = false;
            } else if (c == u'[') {
                i = skipBracket(i, scan);
                statementHasContent = true;
                onlyParens = false;
            } else if (c == u'$' && dollarTagEnd(i) > 0) {
                i = skipDollar(i, scan);
                statementHasContent = true;
                onlyParens = false;
            } else if (c == u';') {
                endStatement(i);
                ++i;
            } else if (c == u':' && !splitOnly) {
                // Both colons are consumed together; otherwise the second one would turn "int"
                // into a parameter.
                if (peek(i + 1) == u':') { // a cast, "x::int"
                    out += QStringLiteral("::");
                    i += 2;
                    statementHasContent = true;
                    onlyParens = false;
                    continue;
                }
                if (isIdentStart(peek(i + 1)) && !(i > 0 && peek(i - 1) == u':')) {
                    int j = i + 1;
                    while (j < m_size && isIdentChar(m_text.at(j)))
                        ++j;
                    // Positions refer to the original text, not to `out`: "a = :id" records start
                    // 4 and length 3, and gives "a = ?".
                    scan.params.append({m_text.mid(i + 1, j - i - 1), i, j - i});
                    out += u'?';
                    i = j;
                    statementHasContent = true;
                    onlyParens = false;
                    continue;
                }
                if (peek(i + 1) == u'"') {
                    const int j = skipQuoted(i + 1, u'"', false, scan);
                    // The 3 takes off the colon and both quotes: :"a b" at index 0 ends at 6,
                    // which leaves three characters, "a b".
                    QString name = m_text.mid(i + 2, j - i - 3);
                    name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                    scan.params.append({name, i, j - i});
                    out += u'?';
                    i = j;
                    statementHasContent = true;
                    onlyParens = false;
                    continue;
                }
                ++i;
                statementHasContent = true;
                onlyParens = false;
            } else {
                if (c == u'?')
                    scan.hasPlaceholder = true;
                if (!c.isSpace()) {
                    // The first word may follow opening parentheses: "(SELECT ...)".
                    if (onlyParens && scan.statementCount == 0 && isIdentStart(c)) {
                        int j = i;
                        while (j < m_size && isIdentChar(m_text.at(j)))
                            ++j;
                        scan.firstKeyword = m_text.mid(i, j - i).toUpper();
                        // Stops on the word's last character because the ++i below moves past it.
                        i = j - 1;
                    }
                    if (c != u'(')
                        onlyParens = false;
                    statementHasContent = true;
                }
                ++i;
            }
            out += m_text.mid(start, i - start);
        }
        // The end of the text closes the last statement, which needs no ";" of its own.
        endStatement(m_size);
        scan.positional = out;
        return scan;
    }

private:
    // Out of range gives a null character, which matches no mark or letter, so callers may look
    // past either end.
    QChar peek(int i) const { return i >= 0 && i < m_size ? m_text.at(i) : QChar(); }

    int skipLineComment(int i) const
    {
        while (i < m_size && m_text.at(i) != u'\n')
            ++i;
        return i;
    }

    int skipBlockComment(int i, TSqlScan& scan) const
    {
        int depth = 0;
        while (i < m_size) {
            if (m_text.at(i) == u'/' && peek(i + 1) == u'*') {
                ++depth;
                i += 2;
            } else if (m_text.at(i) == u'*' && peek(i + 1) == u'/') {
                i += 2;
                if (--depth == 0)
                    return i;
            } else {
                ++i;
            }
        }
        scan.unterminated = true;
        return m_size;
    }

    int skipQuoted(int i, QChar quote, bool backslashes, TSqlScan& scan) const
    {
        ++i;
        while (i < m_size) {
            const QChar c = m_text.at(i);
            // A backslash at the very end moves `i` beyond the text; the loop then stops and
            // m_size is returned instead.
            if (backslashes && c == u'\\') {
                i += 2;
                continue;
            }
            if (c == quote) {
                if (peek(i + 1) == quote) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        scan.unterminated = true;
        return m_size;
    }

    int skipBracket(int i, TSqlScan& scan) const
    {
        const int end = int(m_text.indexOf(u']', i + 1));
        if (end < 0) {
            scan.unterminated = true;
            return m_size;
        }
        return end + 1;
    }

    // The index after the closing "$" of a dollar-quote tag starting at i, or 0.
    int dollarTagEnd(int i) const
    {
        if (i > 0 && isIdentChar(peek(i - 1)))
            return 0; // part of a name
        int j = i + 1;
        if (j < m_size && m_text.at(j).isDigit())
            return 0; // "$1" is a positional parameter
        while (j < m_size && (m_text.at(j).isLetterOrNumber() || m_text.at(j) == u'_'))
            ++j;
        // A real tag ends at 2 or later ("$$" at index 0 gives 2), which leaves 0 free to mean "no
        // tag".
        return j < m_size && m_text.at(j) == u'$' ? j + 1 : 0;
    }

    int skipDollar(int i, TSqlScan& scan) const
    {
        const int tagEnd = dollarTagEnd(i);
        // The tag includes both "$" signs, so a "$$" within a "$f$" body does not close it.
        const QString tag = m_text.mid(i, tagEnd - i);
        const int close = int(m_text.indexOf(tag, tagEnd));
        if (close < 0) {
            scan.unterminated = true;
            return m_size;
        }
        return close + int(tag.size());
    }

    // Held by reference: the scanned string must outlive the scanner.
    const QString& m_text;
    int m_size;
};

} // namespace

TSqlScan ScanSql(const QString& sql)
{
    return Scanner(sql).Run(false, nullptr);
}

// Names are compared without regard to case, and the first spelling is kept: ":Id" and ":ID" give
// just "Id".
QStringList ParamNames(const TSqlScan& scan)
{
    QStringList names;
    for (const auto& p : scan.params) {
        bool seen = false;
        for (const QString& n : std::as_const(names))
            if (n.compare(p.name, Qt::CaseInsensitive) == 0)
                seen = true;
        if (!seen)
            names.append(p.name);
    }
    return names;
}

QStringList SplitSqlStatements(const QString& script)
{
    QStringList statements;
    Scanner(script).Run(true, &statements);
    return statements;
}
