/*
 * Compiles expression text into a TQRProgram in one pass, without a syntax tree. The lexer keeps
 * one token of lookahead, and the grammar methods call each other from the loosest operator to the
 * tightest, emitting stack instructions as they go. Positions taken from the instruction list
 * serve to patch jumps and to replace constant operations by their result. The first error is
 * thrown as a ParseError, and Compile turns it into a null program and a message.
 */
#include "exprparser.h"

#include "functions.h"
#include "nameresolver.h"

#include <QStringList>
#include <cmath>

namespace {

enum class TokenKind { End, Number, String, Name, Operator, Comma, LeftParen, RightParen, Dot };

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text; // operator text, name or string value
    TQREvResult number;
    int position = 0; // 1-based, for messages
};

// Thrown from any depth of the grammar and caught only in Compile.
struct ParseError
{
    QString message;
};

// Parses one text once. Each grammar method starts with m_token on its first token, leaves it on
// the first token it did not use, and emits code that adds exactly one value to the stack. The
// methods that combine operands and patch jumps rely on this.
class Parser
{
public:
    Parser(const QString& text, const QList<const TQRNameResolver*>& resolvers)
        : m_text(text), m_resolvers(resolvers)
    {
    }

    std::unique_ptr<TQRProgram> Run()
    {
        auto program = std::make_unique<TQRProgram>();
        m_target = program.get();
        // Loads the first token; the grammar methods expect one to be there.
        next();
        if (m_token.kind == TokenKind::End)
            fail(QStringLiteral("Empty expression"));
        parseOr();
        // The grammar stops at the first token it cannot use, so anything left over is an error:
        // "1 2" reports number 2 at position 3.
        if (m_token.kind != TokenKind::End)
            failAt(m_token, QStringLiteral("Unexpected ") + describe(m_token));
        return program;
    }

private:
    // --- Tokens ---

    [[noreturn]] void fail(const QString& message) { throw ParseError{message}; }
    [[noreturn]] void failAt(const Token& token, const QString& message)
    {
        throw ParseError{message + QStringLiteral(" at position ") +
                         QString::number(token.position)};
    }

    static QString describe(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::End:
            return QStringLiteral("end of expression");
        case TokenKind::String:
            return QStringLiteral("string '") + token.text + QLatin1Char('\'');
        case TokenKind::Number:
            return QStringLiteral("number ") + token.text;
        default:
            return QLatin1Char('\'') + token.text + QLatin1Char('\'');
        }
    }

    static bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    // Reads the next token into m_token and moves m_pos past it. At the end of the text the token
    // keeps its default kind, End, and further calls yield End again. Clearing m_bracketed here
    // means that a caller who still needs it has to save it first.
    void next()
    {
        const int n = int(m_text.size());
        m_bracketed = false;
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_token = Token();
        // Set before the token is read, so errors inside it point at its first character.
        m_token.position = m_pos + 1;
        if (m_pos >= n)
            return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit()) {
            lexNumber();
        } else if (isNameStart(c)) {
            const int start = m_pos;
            while (m_pos < n && isNameChar(m_text.at(m_pos)))
                ++m_pos;
            m_token.kind = TokenKind::Name;
            m_token.text = m_text.mid(start, m_pos - start);
        } else if (c == QLatin1Char('[')) {
            // The name runs to the first closing bracket and may hold blanks, points or a keyword:
            // [Order Date] is one name, and [a.b] is one part, not two. It cannot hold a closing
            // bracket itself.
            const int close = int(m_text.indexOf(QLatin1Char(']'), m_pos + 1));
            if (close < 0)
                failAt(m_token, QStringLiteral("Missing ]"));
            m_token.kind = TokenKind::Name;
            m_token.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            m_bracketed = true;
        } else if (c == QLatin1Char('\'')) {
            lexString();
        } else {
            lexSymbol(c);
        }
    }

    // Reads an unsigned number; a sign is left to parseUnary. A whole number becomes Int, one with
    // a fraction or exponent Double.
    void lexNumber()
    {
        const int n = int(m_text.size());
        const int start = m_pos;
        bool isFloat = false;
        while (m_pos < n && m_text.at(m_pos).isDigit())
            ++m_pos;
        // The point belongs to the number only when a digit follows; otherwise it stays behind as
        // a Dot token.
        if (m_pos + 1 < n && m_text.at(m_pos) == QLatin1Char('.') &&
            m_text.at(m_pos + 1).isDigit()) {
            isFloat = true;
            ++m_pos;
            while (m_pos < n && m_text.at(m_pos).isDigit())
                ++m_pos;
        }
        if (m_pos < n &&
            (m_text.at(m_pos) == QLatin1Char('e') || m_text.at(m_pos) == QLatin1Char('E'))) {
            // Looks ahead with `p` and moves m_pos only once an exponent digit is found. So 2e+3
            // is one number, while 2e is the number 2 followed by the name e.
            int p = m_pos + 1;
            if (p < n && (m_text.at(p) == QLatin1Char('+') || m_text.at(p) == QLatin1Char('-')))
                ++p;
            if (p < n && m_text.at(p).isDigit()) {
                isFloat = true;
                m_pos = p;
                while (m_pos < n && m_text.at(m_pos).isDigit())
                    ++m_pos;
            }
        }
        m_token.kind = TokenKind::Number;
        m_token.text = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!isFloat) {
            const qint64 value = m_token.text.toLongLong(&ok);
            if (ok) {
                m_token.number = TQREvResult::Int(value);
                return;
            }
        }
        // Also reached by whole numbers beyond qint64, so 9223372036854775808 becomes a Double. A
        // value such as 1e999 is refused below.
        const double value = m_token.text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            failAt(m_token, QStringLiteral("Number out of range"));
        m_token.number = TQREvResult::Double(value);
    }

    // Reads a quoted string, in which two quotes in a row stand for one: 'it''s' yields it's. The
    // position of a missing closing quote is reported as that of the opening one.
    void lexString()
    {
        const int n = int(m_text.size());
        QString value;
        ++m_pos;
        for (;;) {
            if (m_pos >= n)
                failAt(m_token, QStringLiteral("Missing closing quote of the string"));
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('\'')) {
                if (m_pos < n && m_text.at(m_pos) == QLatin1Char('\'')) {
                    value += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        m_token.kind = TokenKind::String;
        m_token.text = value;
    }

    void lexSymbol(QChar c)
    {
        const int n = int(m_text.size());
        // A null character at the end of the text, which matches none of the second characters
        // tested below.
        const QChar d = m_pos + 1 < n ? m_text.at(m_pos + 1) : QChar();
        m_token.text = QString(c);
        ++m_pos;
        switch (c.unicode()) {
        case '(':
            m_token.kind = TokenKind::LeftParen;
            return;
        case ')':
            m_token.kind = TokenKind::RightParen;
            return;
        case ',':
            m_token.kind = TokenKind::Comma;
            return;
        case '.':
            m_token.kind = TokenKind::Dot;
            return;
        case '<':
            // Only the pairs <= and <> are joined, so a<-1 still gives < and then a minus.
            if (d == QLatin1Char('=') || d == QLatin1Char('>')) {
                m_token.text += d;
                ++m_pos;
            }
            m_token.kind = TokenKind::Operator;
            return;
        case '>':
            if (d == QLatin1Char('=')) {
                m_token.text += d;
                ++m_pos;
            }
            m_token.kind = TokenKind::Operator;
            return;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            m_token.kind = TokenKind::Operator;
            return;
        default:
            failAt(m_token,
                   QStringLiteral("Unexpected character '") + QString(c) + QLatin1Char('\''));
        }
    }

    bool isOperator(const char* op) const
    {
        return m_token.kind == TokenKind::Operator && m_token.text == QLatin1String(op);
    }
    // Words are keywords only where the grammar asks for them, in any letter case. Brackets switch
    // this off, so a field called Or can be written [Or].
    bool isKeyword(const char* word) const
    {
        return m_token.kind == TokenKind::Name && !m_bracketed &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // --- Emitting ---

    int here() const { return int(m_target->code.size()); }

    // Appends one instruction and keeps the running stack height; maxDepth records the highest
    // point reached. `stackChange` must match what the instruction does to the stack, or every
    // later height in the program is off.
    void emitOp(TQROpCode op, int stackChange, int a = 0, int b = 0)
    {
        m_target->code.push_back({op, a, b});
        m_depth += stackChange;
        m_target->maxDepth = std::max(m_target->maxDepth, m_depth);
    }

    // Constants are only ever added. After folding 1 + 2 the table holds 1, 2 and 3, and the one
    // instruction left points at index 2.
    void pushConstant(TQREvResult value)
    {
        m_target->constants.push_back(std::move(value));
        emitOp(TQROpCode::PushConst, 1, int(m_target->constants.size()) - 1);
    }

    // The pointer leads into the constants vector and is good only until the next pushConstant,
    // which may move the vector. The folding methods therefore work out their result first.
    const TQREvResult* constantAt(int index) const
    {
        const TQRInstruction& ins = m_target->code[size_t(index)];
        return ins.op == TQROpCode::PushConst ? &m_target->constants[size_t(ins.a)] : nullptr;
    }

    // Values whose operations do not depend on the locale can be worked out now.
    static bool foldable(const TQREvResult& value)
    {
        // Dates and errors are left out: an operation on them is emitted and done at run time.
        return value.IsNumber() || value.Kind() == TQREvResultType::resBool ||
               value.Kind() == TQREvResultType::resString;
    }

    // Used only on operands that are single PushConst instructions, so no jump lies in the removed
    // code. A jump that leads to `from` stays right, because the folded constant takes that same
    // index.
    void dropLastCode(int from) { m_target->code.resize(size_t(from)); }

    // Folds when the operand is exactly one constant: for -5 the PushConst of 5 is replaced by one
    // PushConst with the result. The height goes down by one first, because pushConstant counts it
    // up again.
    void emitUnary(TQROpCode op, int operandStart)
    {
        if (here() == operandStart + 1) {
            if (const TQREvResult* value = constantAt(operandStart); value && foldable(*value)) {
                TQREvResult folded = QRUnaryOperation(op, *value);
                dropLastCode(operandStart);
                m_depth -= 1;
                pushConstant(std::move(folded));
                return;
            }
        }
        emitOp(op, 0);
    }

    // Folds when each side is a single constant. In 1 + 2 * 3 the product is folded first into one
    // instruction, so the sum then sees two constants and folds as well. In a + 1 + 2 the left
    // side is a + 1, three instructions, and nothing is folded.
    void emitBinary(TQROpCode op, int leftStart, int rightStart)
    {
        if (rightStart == leftStart + 1 && here() == leftStart + 2) {
            const TQREvResult* left = constantAt(leftStart);
            const TQREvResult* right = constantAt(rightStart);
            // Mixed kinds, such as a string with a number, wait for run time, where the run's
            // locale is at hand; folding uses the C locale.
            if (left && right && foldable(*left) && foldable(*right) &&
                (left->Kind() == right->Kind() || (left->IsNumber() && right->IsNumber()))) {
                TQREvResult folded = QRBinaryOperation(op, *left, *right, QLocale::c());
                dropLastCode(leftStart);
                m_depth -= 2;
                pushConstant(std::move(folded));
                return;
            }
        }
        emitOp(op, -1);
    }

    // Bounds the recursion, and with it the use of the call stack, for NOT, signs, parentheses and
    // calls. It is called before next(), so the error points at the token that opened the level.
    // Chains like a + b + c are loops and do not count.
    void enter()
    {
        if (++m_nesting > TQRExpressionParser::MaxNesting)
            failAt(m_token, QStringLiteral("Expression nested too deeply (more than ") +
                                QString::number(TQRExpressionParser::MaxNesting) +
                                QStringLiteral(" levels)"));
    }
    void leave() { --m_nesting; }

    // --- Grammar ---

    void parseOr()
    {
        // OR binds loosest: a OR b AND c means a OR (b AND c).
        parseAnd();
        while (isKeyword("OR")) {
            next();
            // The jump's target is unknown until the right side is compiled, so its index is kept
            // and patched after it. For two fields a OR b becomes PushValue, OrJump to 4,
            // PushValue, BoolCheck, and index 4 is the next instruction. The -1 counts the path
            // that goes on to the right side, which puts one value back.
            const int jump = here();
            emitOp(TQROpCode::OrJump, -1);
            parseAnd();
            emitOp(TQROpCode::BoolCheck, 0);
            m_target->code[size_t(jump)].a = here();
        }
    }

    // Same jump scheme as parseOr, one level tighter. The target lies after BoolCheck, so that
    // check concerns the right operand only.
    void parseAnd()
    {
        parseNot();
        while (isKeyword("AND")) {
            next();
            const int jump = here();
            emitOp(TQROpCode::AndJump, -1);
            parseNot();
            emitOp(TQROpCode::BoolCheck, 0);
            m_target->code[size_t(jump)].a = here();
        }
    }

    // NOT takes a whole comparison: NOT a = b means NOT (a = b). It is known at this level only,
    // so as the right side of a comparison it needs parentheses: a = (NOT b).
    void parseNot()
    {
        if (isKeyword("NOT")) {
            enter();
            next();
            const int start = here();
            parseNot();
            emitUnary(TQROpCode::Not, start);
            leave();
            return;
        }
        parseComparison();
    }

    // Tests the current token without using it up. Whole operator texts are compared, so the order
    // of the table does not matter; `op` is set only on true.
    bool comparisonOperator(TQROpCode& op) const
    {
        static const struct
        {
            const char* text;
            TQROpCode op;
        } table[] = {{"=", TQROpCode::Eq},  {"<>", TQROpCode::Ne}, {"<", TQROpCode::Lt},
                     {"<=", TQROpCode::Le}, {">", TQROpCode::Gt},  {">=", TQROpCode::Ge}};
        for (const auto& entry : table) {
            if (isOperator(entry.text)) {
                op = entry.op;
                return true;
            }
        }
        return false;
    }

    // Comparisons chain from the left: 1 < 2 = TRUE first gives a Boolean, which is then compared
    // with TRUE.
    void parseComparison()
    {
        const int start = here();
        parseAdditive();
        TQROpCode op;
        while (comparisonOperator(op)) {
            next();
            const int right = here();
            parseAdditive();
            emitBinary(op, start, right);
        }
    }

    // Works from the left: 10 - 3 - 2 is (10 - 3) - 2. `start` stays right through the loop,
    // because a folded result is put back at that same index: first 7, then 5.
    void parseAdditive()
    {
        const int start = here();
        parseTerm();
        while (isOperator("+") || isOperator("-")) {
            const TQROpCode op = isOperator("+") ? TQROpCode::Add : TQROpCode::Sub;
            next();
            const int right = here();
            parseTerm();
            emitBinary(op, start, right);
        }
    }

    void parseTerm()
    {
        const int start = here();
        parseUnary();
        while (isOperator("*") || isOperator("/")) {
            const TQROpCode op = isOperator("*") ? TQROpCode::Mul : TQROpCode::Div;
            next();
            const int right = here();
            parseUnary();
            emitBinary(op, start, right);
        }
    }

    // A sign binds tighter than * and /, so -2 * 3 is (-2) * 3. Repeated signs recurse, each
    // counting as a level. A plus emits nothing and leaves its operand as it is, whatever its
    // kind.
    void parseUnary()
    {
        if (isOperator("-") || isOperator("+")) {
            const bool negate = isOperator("-");
            enter();
            next();
            const int start = here();
            parseUnary();
            if (negate)
                emitUnary(TQROpCode::Negate, start);
            leave();
            return;
        }
        parsePrimary();
    }

    void parsePrimary()
    {
        switch (m_token.kind) {
        case TokenKind::Number: {
            // Copied out before next() overwrites the token.
            TQREvResult value = m_token.number;
            next();
            pushConstant(std::move(value));
            return;
        }
        case TokenKind::String: {
            QString value = m_token.text;
            next();
            pushConstant(TQREvResult::String(std::move(value)));
            return;
        }
        case TokenKind::LeftParen:
            enter();
            next();
            // Inside parentheses the grammar starts again at the loosest level.
            parseOr();
            expect(TokenKind::RightParen, "Missing )");
            leave();
            return;
        case TokenKind::Name:
            parseName();
            return;
        default:
            failAt(m_token, QStringLiteral("Unexpected ") + describe(m_token));
        }
    }

    void expect(TokenKind kind, const char* message)
    {
        if (m_token.kind != kind)
            failAt(m_token, QString::fromLatin1(message));
        next();
    }

    // Settles what a name means, in this order: a call, TRUE or FALSE, a function without
    // arguments, then the resolvers. A bracketed first name or a path with points goes straight to
    // the resolvers, so [Name] reaches a field that a function of the same name would hide.
    void parseName()
    {
        const Token first = m_token;
        // Saved with the token, since next() clears the flag.
        const bool bracketed = m_bracketed;
        QStringList path{first.text};
        next();
        while (m_token.kind == TokenKind::Dot) {
            next();
            if (m_token.kind != TokenKind::Name)
                failAt(m_token, QStringLiteral("A name must follow the point"));
            // Tested before the append, so a path has at most four parts.
            if (path.size() >= 4)
                failAt(m_token, QStringLiteral("Too many parts in the name"));
            path.append(m_token.text);
            next();
        }
        // Only a plain single name can be called; after a path or a bracketed name the parenthesis
        // is left over as an unexpected token.
        if (path.size() == 1 && !bracketed && m_token.kind == TokenKind::LeftParen) {
            parseCall(first);
            return;
        }
        if (path.size() == 1 && !bracketed) {
            if (first.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
                pushConstant(TQREvResult::Bool(true));
                return;
            }
            if (first.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                pushConstant(TQREvResult::Bool(false));
                return;
            }
            const int index = FindQRFunction(first.text);
            // A function that needs arguments does not claim the bare name, which can still be a
            // field.
            if (index >= 0 && QRFunctionLibrary().at(index).ArgumentCount() == 0) {
                emitCall(index, 0, first);
                return;
            }
        }
        for (const TQRNameResolver* resolver : m_resolvers) {
            if (!resolver)
                continue;
            // The first resolver that knows the path wins. The getter is stored in the program
            // being written, which inside an aggregate is the argument's own.
            if (TQRValueGetter getter = resolver->Resolve(path)) {
                m_target->values.push_back(std::move(getter));
                emitOp(TQROpCode::PushValue, 1, int(m_target->values.size()) - 1);
                return;
            }
        }
        // No resolver knew the name. If it is a function written without its arguments, the
        // message gives the number it needs instead of calling the name unknown.
        const int index = path.size() == 1 ? FindQRFunction(first.text) : -1;
        if (index >= 0)
            failAt(first, argumentCountMessage(QRFunctionLibrary().at(index), 0));
        failAt(first, QStringLiteral("Unknown field or name '") + path.join(QLatin1Char('.')) +
                          QLatin1Char('\''));
    }

    static QString argumentCountMessage(const TQRFunctionEntry& entry, int given)
    {
        const int wanted = entry.ArgumentCount();
        return entry.NameText() + QStringLiteral(" needs ") + QString::number(wanted) +
               (wanted == 1 ? QStringLiteral(" argument, not ")
                            : QStringLiteral(" arguments, not ")) +
               QString::number(given);
    }

    // Entered with the token on the opening parenthesis. Wrong counts are reported at the
    // function's name, syntax errors at the token itself.
    void parseCall(const Token& name)
    {
        const int index = FindQRFunction(name.text);
        if (index < 0)
            failAt(name, QStringLiteral("Unknown function '") + name.text + QLatin1Char('\''));
        const TQRFunctionEntry& entry = QRFunctionLibrary().at(index);
        enter();
        next(); // (
        switch (entry.Form) {
        case TQRFunctionForm::If:
            parseIf(entry, name);
            break;
        case TQRFunctionForm::Aggregate:
            parseAggregate(index, name);
            break;
        case TQRFunctionForm::Plain: {
            int count = 0;
            if (m_token.kind != TokenKind::RightParen) {
                for (;;) {
                    // An argument must follow each comma, so a call ending in a comma fails at the
                    // closing parenthesis.
                    parseOr();
                    ++count;
                    if (m_token.kind != TokenKind::Comma)
                        break;
                    next();
                }
            }
            expect(TokenKind::RightParen, "Missing ) after the arguments");
            // Checked only after the whole list, so the message can tell how many were given. The
            // code already emitted goes away with the program.
            if (count != entry.ArgumentCount())
                failAt(name, argumentCountMessage(entry, count));
            emitCall(index, count, name);
            break;
        }
        }
        leave();
    }

    // Arguments of IF: only the branch chosen at run time is evaluated.
    void parseIf(const TQRFunctionEntry& entry, const Token& name)
    {
        // After argument `parsed` (1-based) comes a comma, or the closing parenthesis after
        // the last one; anything else is a wrong count or a syntax error.
        auto argumentEnd = [&](int parsed, bool last) {
            const TokenKind wanted = last ? TokenKind::RightParen : TokenKind::Comma;
            if (m_token.kind == wanted) {
                next();
                return;
            }
            if (m_token.kind != TokenKind::Comma && m_token.kind != TokenKind::RightParen)
                failAt(m_token, QStringLiteral("Unexpected ") + describe(m_token));
            // The count is wrong from here on. The remaining arguments are still parsed so that
            // the message gives the full number: with four arguments, three are behind us and the
            // loop counts the fourth.
            int count = parsed;
            while (m_token.kind == TokenKind::Comma) {
                next();
                parseOr();
                ++count;
            }
            failAt(name, argumentCountMessage(entry, count));
        };
        if (m_token.kind == TokenKind::RightParen)
            failAt(name, argumentCountMessage(entry, 0));
        parseOr();
        argumentEnd(1, false);
        // Layout for IF(c, 1, 2) with a field c: 0 PushValue, 1 IfJump, 2 PushConst 1, 3 Jump, 4
        // PushConst 2, and 5 is the end. IfJump gets a = 4, the start of the last argument, and b
        // = 5, the end; Jump gets 5.
        const int condition = here();
        emitOp(TQROpCode::IfJump, -1);
        parseOr();
        argumentEnd(2, false);
        const int skip = here();
        // The -1 is for counting only: one branch runs, so both results share one stack slot, and
        // the height must return to what it was before the second argument.
        emitOp(TQROpCode::Jump, -1);
        m_target->code[size_t(condition)].a = here();
        parseOr();
        argumentEnd(3, true);
        m_target->code[size_t(condition)].b = here();
        m_target->code[size_t(skip)].a = here();
    }

    // Compiles the argument into a program of its own, because it is worked out for each record
    // taken in, while the outer program only reads the collected result.
    void parseAggregate(int index, const Token& name)
    {
        const TQRFunctionEntry& entry = QRFunctionLibrary().at(index);
        if (entry.ArgumentCount() == 0) {
            if (m_token.kind != TokenKind::RightParen) {
                int count = 0;
                // Parses the arguments just to count them for the message; this path always fails.
                for (;;) {
                    parseOr();
                    ++count;
                    if (m_token.kind != TokenKind::Comma)
                        break;
                    next();
                }
                failAt(name, argumentCountMessage(entry, count));
            }
            next();
            emitCall(index, 0, name);
            return;
        }
        if (m_inAggregate)
            failAt(name, QStringLiteral("An aggregate cannot hold another aggregate"));
        if (m_token.kind == TokenKind::RightParen)
            failAt(name, argumentCountMessage(entry, 0));
        auto argument = std::make_unique<TQRProgram>();
        TQRProgram* outer = m_target;
        // The height belongs to the program being written, so it is saved and restarted at 0 along
        // with the switch of m_target. After an error nothing is restored, as the parser is given
        // up.
        const int outerDepth = m_depth;
        m_target = argument.get();
        m_depth = 0;
        m_inAggregate = true;
        parseOr();
        m_inAggregate = false;
        m_target = outer;
        m_depth = outerDepth;
        // Extra arguments are compiled into the outer program, which does no harm because the
        // error below discards it.
        if (m_token.kind == TokenKind::Comma) {
            int count = 1;
            while (m_token.kind == TokenKind::Comma) {
                next();
                parseOr();
                ++count;
            }
            failAt(name, argumentCountMessage(entry, count));
        }
        expect(TokenKind::RightParen, "Missing ) after the argument");
        // The argument program is handed over to the outer one; the instruction holds its index
        // there.
        m_target->aggregates.emplace_back(entry.Aggregate, std::move(argument));
        emitOp(TQROpCode::PushAggregate, 1, int(m_target->aggregates.size()) - 1);
    }

    void emitCall(int index, int count, const Token& name)
    {
        const TQRFunctionEntry& entry = QRFunctionLibrary().at(index);
        if (entry.Form == TQRFunctionForm::Aggregate) {
            // COUNT: counts the records it is shown.
            m_target->aggregates.emplace_back(entry.Aggregate, nullptr);
            emitOp(TQROpCode::PushAggregate, 1, int(m_target->aggregates.size()) - 1);
            return;
        }
        // IF exists only as the jumps made by parseIf and cannot be emitted as a call.
        if (entry.Form == TQRFunctionForm::If)
            failAt(name, argumentCountMessage(entry, count));
        // A call takes its arguments off the stack and leaves one result: three arguments change
        // the height by 1 - 3 = -2.
        emitOp(TQROpCode::Call, 1 - count, index, count);
    }

    // References, so the text and the resolver list must outlive the parser; Compile keeps both
    // for the length of the call.
    const QString& m_text;
    const QList<const TQRNameResolver*>& m_resolvers;
    int m_pos = 0;
    Token m_token;
    bool m_bracketed = false; // the current name token was written in brackets
    // The program that receives the code: the result itself, or an aggregate's argument while that
    // is parsed.
    TQRProgram* m_target = nullptr;
    // Stack height of m_target at the point where the next instruction goes.
    int m_depth = 0;
    int m_nesting = 0;
    bool m_inAggregate = false;
};

} // namespace

TQRExpressionParser::TQRExpressionParser(QList<const TQRNameResolver*> resolvers)
    : m_resolvers(std::move(resolvers))
{
}

// Returns the program, or null with the reason in `error`, which is empty after a success. Only
// ParseError is caught; other exceptions pass through to the caller.
std::unique_ptr<TQRProgram> TQRExpressionParser::Compile(const QString& text, QString& error) const
{
    error.clear();
    // Refused before any parsing, so the work on one expression has a bound.
    if (text.size() > MaxLength) {
        error = QStringLiteral("Expression too long (more than %1 characters)").arg(MaxLength);
        return nullptr;
    }
    try {
        Parser parser(text, m_resolvers);
        return parser.Run();
    } catch (const ParseError& e) {
        error = e.message;
        return nullptr;
    }
}
