/*
 * Evaluates compiled postfix expressions on a stack of values and keeps the running totals behind
 * aggregate functions. Run walks the instructions and hands operators to QRUnaryOperation and
 * QRBinaryOperation, whose comparisons go through QRCompare, as do the minimum and maximum
 * aggregates. Failures are ordinary results of an error kind, which the operators pass on
 * unchanged. An aggregate owns a separate program for its argument: UpdateAggregates feeds it one
 * more value, PushAggregate reads the total so far, and ResetAggregates starts again. A record
 * must therefore be fed in before a Run that is to include it.
 */
#include "exprprogram.h"

#include "functions.h"

#include <cmath>

namespace {

using Kind = TQREvResultType;

QString kindPair(const TQREvResult& left, const TQREvResult& right)
{
    return TQREvResult::KindName(left.Kind()) + QStringLiteral(" and ") +
           TQREvResult::KindName(right.Kind());
}

// Two Ints stay an Int while the sum fits in 64 bits; on overflow or with a Double operand the sum
// is done in floating point. So 2 + 3 is Int 5, but 9223372036854775807 + 1 becomes a Double near
// 9.22E18 instead of wrapping. Subtraction and multiplication follow the same rule.
TQREvResult addNumbers(const TQREvResult& left, const TQREvResult& right)
{
    if (left.Kind() == Kind::resInt && right.Kind() == Kind::resInt) {
        qint64 sum;
        if (!__builtin_add_overflow(left.AsInt(), right.AsInt(), &sum))
            return TQREvResult::Int(sum);
    }
    return TQREvResult::Double(left.AsDouble() + right.AsDouble());
}

TQREvResult subtractNumbers(const TQREvResult& left, const TQREvResult& right)
{
    if (left.Kind() == Kind::resInt && right.Kind() == Kind::resInt) {
        qint64 difference;
        if (!__builtin_sub_overflow(left.AsInt(), right.AsInt(), &difference))
            return TQREvResult::Int(difference);
    }
    return TQREvResult::Double(left.AsDouble() - right.AsDouble());
}

TQREvResult multiplyNumbers(const TQREvResult& left, const TQREvResult& right)
{
    if (left.Kind() == Kind::resInt && right.Kind() == Kind::resInt) {
        qint64 product;
        if (!__builtin_mul_overflow(left.AsInt(), right.AsInt(), &product))
            return TQREvResult::Int(product);
    }
    return TQREvResult::Double(left.AsDouble() * right.AsDouble());
}

// Reduces a difference of any size to -1, 0 or 1. NaN fails both tests and gives 0, so callers
// must deal with it first.
int sign(double value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// Applies NOT or a minus sign; any op other than Not is taken as negation. An error operand comes
// back as it is, so the first cause is what gets reported.
TQREvResult QRUnaryOperation(TQROpCode op, const TQREvResult& operand)
{
    if (operand.IsError())
        return operand;
    if (op == TQROpCode::Not) {
        if (operand.Kind() != Kind::resBool)
            return TQREvResult::Error(QStringLiteral("NOT needs a Boolean value, not ") +
                                      TQREvResult::KindName(operand.Kind()));
        return TQREvResult::Bool(!operand.AsBool());
    }
    if (operand.Kind() == Kind::resInt) {
        // The lowest 64-bit integer has no positive counterpart, and negating it as an integer
        // would be undefined behaviour, so this one value becomes a Double.
        if (operand.AsInt() == std::numeric_limits<qint64>::min())
            return TQREvResult::Double(-operand.AsDouble());
        return TQREvResult::Int(-operand.AsInt());
    }
    if (operand.Kind() == Kind::resDouble)
        return TQREvResult::Double(-operand.AsDouble());
    return TQREvResult::Error(QStringLiteral("Cannot negate a ") +
                              TQREvResult::KindName(operand.Kind()) + QStringLiteral(" value"));
}

// Orders two values. On true, `order` is -1, 0 or 1 for left below, equal to or above right; on
// false only `error` is set and `order` must not be used.
bool QRCompare(const TQREvResult& left, const TQREvResult& right, const QLocale& locale, int& order,
               TQREvResult& error)
{
    const Kind l = left.Kind();
    const Kind r = right.Kind();
    if (left.IsNumber() && right.IsNumber()) {
        // Ints are compared as integers because a double cannot tell large neighbours apart:
        // 9007199254740993 and 9007199254740992 would come out equal.
        if (l == Kind::resInt && r == Kind::resInt) {
            order = left.AsInt() < right.AsInt() ? -1 : (left.AsInt() > right.AsInt() ? 1 : 0);
            return true;
        }
        const double a = left.AsDouble();
        const double b = right.AsDouble();
        // NaN is neither below, above nor equal to anything, so no value of `order` could describe
        // it.
        if (std::isnan(a) || std::isnan(b)) {
            error = TQREvResult::Error(QStringLiteral("Cannot compare NAN"));
            return false;
        }
        order = sign(a - b);
        // Infinity minus infinity is NaN, so infinite operands are ordered directly rather than by
        // their difference.
        if (std::isinf(a) || std::isinf(b))
            order = a < b ? -1 : (a > b ? 1 : 0);
        return true;
    }
    if (l == r) {
        switch (l) {
        case Kind::resString:
            // QString::compare may return any positive or negative number, hence the sign call.
            // The comparison is case sensitive and ignores the locale: 'B' sorts before 'a'.
            order = sign(QString::compare(left.AsString(), right.AsString()));
            return true;
        case Kind::resBool:
            order = int(left.AsBool()) - int(right.AsBool());
            return true;
        case Kind::resDate: {
            const double a = left.AsDate();
            const double b = right.AsDate();
            order = a < b ? -1 : (a > b ? 1 : 0);
            return true;
        }
        default:
            break;
        }
    }
    // A text against a number or a date is compared as what it reads as.
    const bool leftText = l == Kind::resString;
    const TQREvResult& text = leftText ? left : right;
    const TQREvResult& other = leftText ? right : left;
    // If neither side is text, `text` is simply the right operand and this test fails, which leads
    // to the general error at the end. Two texts were already compared above.
    if (text.Kind() == Kind::resString && (other.IsNumber() || other.Kind() == Kind::resDate)) {
        TQREvResult converted;
        bool ok = false;
        if (other.IsNumber()) {
            ok = TextToNumber(text.AsString(), locale, converted);
        } else {
            double dt = 0;
            ok = TextToDateTime(text.AsString(), locale, dt);
            converted = TQREvResult::Date(dt);
        }
        // The converted value goes back in on the side it came from, so the order is not mirrored:
        // with '5' read as 5, '5' against 7 gives -1 and 7 against '5' gives 1.
        if (ok)
            return leftText ? QRCompare(converted, right, locale, order, error)
                            : QRCompare(left, converted, locale, order, error);
        error = TQREvResult::Error(QStringLiteral("Cannot compare ") +
                                   TQREvResult::KindName(other.Kind()) + QStringLiteral(" with '") +
                                   text.AsString() + QStringLiteral("'"));
        return false;
    }
    error = TQREvResult::Error(QStringLiteral("Cannot compare ") + kindPair(left, right));
    return false;
}

// Applies an arithmetic or comparison operator. Errors are passed on before any kind is checked,
// the left one first when both sides failed.
TQREvResult QRBinaryOperation(TQROpCode op, const TQREvResult& left, const TQREvResult& right,
                              const QLocale& locale)
{
    if (left.IsError())
        return left;
    if (right.IsError())
        return right;
    const Kind l = left.Kind();
    const Kind r = right.Kind();
    switch (op) {
    case TQROpCode::Add:
        if (left.IsNumber() && right.IsNumber())
            return addNumbers(left, right);
        // One text operand is enough to turn + into joining, whatever the other kind is. Unlike in
        // comparisons, the text is not read as a number: '1' + 2 gives the text 12, not 3.
        if (l == Kind::resString || r == Kind::resString)
            return TQREvResult::String(left.AsString(locale) + right.AsString(locale));
        if (l == Kind::resDate && right.IsNumber())
            return TQREvResult::Date(left.AsDate() + right.AsDouble());
        if (left.IsNumber() && r == Kind::resDate)
            return TQREvResult::Date(left.AsDouble() + right.AsDate());
        return TQREvResult::Error(QStringLiteral("Cannot add ") + kindPair(left, right));
    case TQROpCode::Sub:
        if (left.IsNumber() && right.IsNumber())
            return subtractNumbers(left, right);
        // Only a date on the left can have a number taken from it; a number minus a date ends in
        // the error below. Two dates give their distance as a plain Double.
        if (l == Kind::resDate && right.IsNumber())
            return TQREvResult::Date(left.AsDate() - right.AsDouble());
        if (l == Kind::resDate && r == Kind::resDate)
            return TQREvResult::Double(left.AsDate() - right.AsDate());
        return TQREvResult::Error(QStringLiteral("Cannot subtract ") + kindPair(left, right));
    case TQROpCode::Mul:
        if (left.IsNumber() && right.IsNumber())
            return multiplyNumbers(left, right);
        return TQREvResult::Error(QStringLiteral("Cannot multiply ") + kindPair(left, right));
    case TQROpCode::Div:
        if (left.IsNumber() && right.IsNumber()) {
            if (right.AsDouble() == 0)
                return TQREvResult::Error(QStringLiteral("Division by zero"));
            // Division gives a Double even for two Ints, so 1 / 2 is 0.5 and 6 / 3 is a Double 2.
            return TQREvResult::Double(left.AsDouble() / right.AsDouble());
        }
        return TQREvResult::Error(QStringLiteral("Cannot divide ") + kindPair(left, right));
    case TQROpCode::Eq:
    case TQROpCode::Ne:
    case TQROpCode::Lt:
    case TQROpCode::Le:
    case TQROpCode::Gt:
    case TQROpCode::Ge: {
        // All six comparisons rest on the one ordering from QRCompare, so they cannot disagree
        // with each other; the inner default stands for Ge.
        int order = 0;
        TQREvResult error;
        if (!QRCompare(left, right, locale, order, error))
            return error;
        switch (op) {
        case TQROpCode::Eq:
            return TQREvResult::Bool(order == 0);
        case TQROpCode::Ne:
            return TQREvResult::Bool(order != 0);
        case TQROpCode::Lt:
            return TQREvResult::Bool(order < 0);
        case TQROpCode::Le:
            return TQREvResult::Bool(order <= 0);
        case TQROpCode::Gt:
            return TQREvResult::Bool(order > 0);
        default:
            return TQREvResult::Bool(order >= 0);
        }
    }
    // AND and OR do not arrive here: Run handles them with jumps, because the right side may have
    // to be skipped.
    default:
        return TQREvResult::Error(QStringLiteral("Unknown operator"));
    }
}

TQRAggregate::TQRAggregate(TQRAggregateKind kind, std::unique_ptr<TQRProgram> argument)
    : m_kind(kind), m_argument(std::move(argument))
{
    Reset();
}

// These are defaulted here because unique_ptr needs the complete TQRProgram to delete it, while
// TQRProgram itself holds aggregates.
TQRAggregate::TQRAggregate(TQRAggregate&&) noexcept = default;
TQRAggregate& TQRAggregate::operator=(TQRAggregate&&) noexcept = default;
TQRAggregate::~TQRAggregate() = default;

// Returns to the state before any value. With an Int 0 and m_intSum set, a sum over nothing is Int
// 0. Clearing m_error matters too, since Update does no more work for a failed aggregate.
void TQRAggregate::Reset()
{
    m_count = 0;
    m_value = TQREvResult::Int(0);
    m_doubleSum = 0;
    m_intSum = true;
    m_error = TQREvResult();
}

// Adds one more value to the total. Count, or an aggregate without an argument, counts the call
// itself and does not run the argument.
void TQRAggregate::Update(const TQRRunInfo& info)
{
    if (m_kind == TQRAggregateKind::Count || !m_argument) {
        ++m_count;
        return;
    }
    // The first error sticks until Reset, and later values are not even evaluated.
    if (m_error.IsError())
        return;
    const TQREvResult v = m_argument->Run(info);
    if (v.IsError()) {
        m_error = v;
        return;
    }
    if (v.IsNull())
        return; // empty fields do not count, as in SQL
    switch (m_kind) {
    case TQRAggregateKind::Sum:
    case TQRAggregateKind::Average:
        if (!v.IsNumber()) {
            m_error = TQREvResult::Error(
                QString::fromLatin1(m_kind == TQRAggregateKind::Sum ? "SUM" : "AVERAGE") +
                QStringLiteral(" needs numbers, not ") + TQREvResult::KindName(v.Kind()));
            return;
        }
        // The double sum runs alongside the integer one from the start, so switching over loses no
        // earlier values. For 1, 2, 2.5 the integer sum stops at 3, m_intSum turns false and the
        // result is 5.5.
        m_doubleSum += v.AsDouble();
        if (m_intSum && v.Kind() == TQREvResultType::resInt) {
            qint64 sum;
            if (__builtin_add_overflow(m_value.AsInt(), v.AsInt(), &sum))
                m_intSum = false;
            else
                m_value = TQREvResult::Int(sum);
        } else {
            m_intSum = false;
        }
        break;
    case TQRAggregateKind::Min:
    case TQRAggregateKind::Max:
        // The first value that is not null is taken as it is, because the Int 0 left by Reset
        // would otherwise compete as a real value.
        if (m_count == 0) {
            m_value = v;
        } else {
            int order = 0;
            TQREvResult error;
            // The new value is the left operand, so order < 0 means it is smaller. On a tie the
            // earlier value stays.
            if (!QRCompare(v, m_value, info.Locale, order, error)) {
                m_error = error;
                return;
            }
            if ((m_kind == TQRAggregateKind::Min && order < 0) ||
                (m_kind == TQRAggregateKind::Max && order > 0))
                m_value = v;
        }
        break;
    case TQRAggregateKind::Count:
        break;
    }
    // Reached only by values that were accepted, which makes this the divisor for the average: 1,
    // null and 2 average to 3 / 2 = 1.5.
    ++m_count;
}

// Reads the total without changing it, so it can be called between updates. With no values,
// Average, Min and Max give a null while Sum gives 0.
TQREvResult TQRAggregate::Result() const
{
    if (m_error.IsError())
        return m_error;
    switch (m_kind) {
    case TQRAggregateKind::Count:
        return TQREvResult::Int(m_count);
    case TQRAggregateKind::Sum:
        return m_intSum ? m_value : TQREvResult::Double(m_doubleSum);
    case TQRAggregateKind::Average:
        if (m_count == 0)
            return TQREvResult::Null(TQREvResultType::resDouble);
        return TQREvResult::Double(m_doubleSum / double(m_count));
    case TQRAggregateKind::Min:
    case TQRAggregateKind::Max:
        return m_count == 0 ? TQREvResult::Null(TQREvResultType::resInt) : m_value;
    }
    return TQREvResult();
}

// Runs the program and returns the value left in the bottom slot. The stack belongs to the program
// and is reused between runs, so two runs of the same program must not overlap.
TQREvResult TQRProgram::Run(const TQRRunInfo& info) const
{
    if (code.empty())
        return TQREvResult::Error(QStringLiteral("Empty expression"));
    // The pushes below do not check bounds, so maxDepth must cover the deepest point the code can
    // reach. The extra slot keeps stack[0] valid even when maxDepth is 0.
    if (m_stack.size() < size_t(maxDepth) + 1)
        m_stack.resize(size_t(maxDepth) + 1);
    TQREvResult* stack = m_stack.data();
    int sp = 0;
    const size_t end = code.size();
    for (size_t pc = 0; pc < end;) {
        // pc already points at the next instruction while this one executes, so jumps simply
        // overwrite it with an absolute index. A target equal to code.size() ends the run.
        const TQRInstruction& ins = code[pc++];
        switch (ins.op) {
        case TQROpCode::PushConst:
            stack[sp++] = constants[size_t(ins.a)];
            break;
        case TQROpCode::PushValue:
            // Values are callables invoked at each push, so a run sees what they return at that
            // moment.
            stack[sp++] = values[size_t(ins.a)]();
            break;
        case TQROpCode::PushAggregate:
            stack[sp++] = aggregates[size_t(ins.a)].Result();
            break;
        case TQROpCode::Negate:
        case TQROpCode::Not:
            stack[sp - 1] = QRUnaryOperation(ins.op, stack[sp - 1]);
            break;
        case TQROpCode::Add:
        case TQROpCode::Sub:
        case TQROpCode::Mul:
        case TQROpCode::Div:
        case TQROpCode::Eq:
        case TQROpCode::Ne:
        case TQROpCode::Lt:
        case TQROpCode::Le:
        case TQROpCode::Gt:
        case TQROpCode::Ge:
            // The right operand was pushed last and lies on top. The result replaces the left one:
            // for 8 - 3 the stack goes from 8, 3 to 5.
            stack[sp - 2] = QRBinaryOperation(ins.op, stack[sp - 2], stack[sp - 1], info.Locale);
            --sp;
            break;
        case TQROpCode::AndJump:
        case TQROpCode::OrJump: {
            // The left side is on top. An error, a wrong kind or a deciding value stays there as
            // the result and the right side is skipped. Otherwise it is popped: TRUE AND x is
            // whatever x gives, while FALSE AND x never evaluates x.
            TQREvResult& top = stack[sp - 1];
            const bool isAnd = ins.op == TQROpCode::AndJump;
            if (top.IsError()) {
                pc = size_t(ins.a);
            } else if (top.Kind() != TQREvResultType::resBool) {
                top = TQREvResult::Error(QString::fromLatin1(isAnd ? "AND" : "OR") +
                                         QStringLiteral(" needs Boolean values, not ") +
                                         TQREvResult::KindName(top.Kind()));
                pc = size_t(ins.a);
            } else if (top.AsBool() != isAnd) {
                pc = size_t(ins.a); // decided by the left side
            } else {
                --sp;
            }
            break;
        }
        // When the left side did not decide, the right side's value becomes the result of AND or
        // OR, so its kind still has to be checked.
        case TQROpCode::BoolCheck: {
            TQREvResult& top = stack[sp - 1];
            if (!top.IsError() && top.Kind() != TQREvResultType::resBool)
                top = TQREvResult::Error(QStringLiteral("AND and OR need Boolean values, not ") +
                                         TQREvResult::KindName(top.Kind()));
            break;
        }
        case TQROpCode::IfJump: {
            // The condition is popped, as a chosen branch pushes its own value. A false condition
            // jumps to ins.a. A failed one puts an error in the slot of the IF's result, so ins.b
            // must lie beyond both branches or a second value would be pushed.
            TQREvResult condition = std::move(stack[--sp]);
            if (condition.IsError()) {
                stack[sp++] = std::move(condition);
                pc = size_t(ins.b);
            } else if (condition.Kind() != TQREvResultType::resBool) {
                stack[sp++] =
                    TQREvResult::Error(QStringLiteral("IF needs a Boolean condition, not ") +
                                       TQREvResult::KindName(condition.Kind()));
                pc = size_t(ins.b);
            } else if (!condition.AsBool()) {
                pc = size_t(ins.a);
            }
            break;
        }
        case TQROpCode::Jump:
            pc = size_t(ins.a);
            break;
        case TQROpCode::Call: {
            // Dropping the ins.b arguments leaves stack + sp pointing at the first of them, in the
            // order they were pushed. The result is held in a local until the call is over because
            // it then overwrites that first argument.
            sp -= ins.b;
            TQREvResult r = CallQRFunction(ins.a, stack + sp, info);
            stack[sp++] = std::move(r);
            break;
        }
        }
    }
    return std::move(stack[0]);
}

void TQRProgram::ResetAggregates()
{
    for (TQRAggregate& aggregate : aggregates)
        aggregate.Reset();
}

void TQRProgram::UpdateAggregates(const TQRRunInfo& info)
{
    for (TQRAggregate& aggregate : aggregates)
        aggregate.Update(info);
}

// True only for a single pushed constant. A program with operators is not constant by this test,
// even if all its operands are.
bool TQRProgram::IsConstant() const
{
    return code.size() == 1 && code.front().op == TQROpCode::PushConst;
}

// Aggregate arguments are separate programs whose calls do not appear in this code, so they are
// searched recursively. An aggregate may have no argument, hence the null check.
bool TQRProgram::Calls(int functionIndex) const
{
    for (const TQRInstruction& ins : code)
        if (ins.op == TQROpCode::Call && ins.a == functionIndex)
            return true;
    for (const TQRAggregate& aggregate : aggregates)
        if (aggregate.Argument() && aggregate.Argument()->Calls(functionIndex))
            return true;
    return false;
}
