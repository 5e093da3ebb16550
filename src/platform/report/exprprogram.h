#pragma once

#include "evresult.h"

#include <QDateTime>
#include <QLocale>
#include <functional>
#include <memory>
#include <vector>

// What an expression can know about the run in progress: the information functions and the
// date and time functions read it. The engine owns one per run and keeps it current.
struct TQRRunInfo
{
    int PageNumber = 0;
    // The number of pages of the report; while the pages are being made the engine holds a
    // stand-in here and puts the real count in once it is known.
    int PageCount = 0;
    int ColumnNumber = 0;
    int DetailNumber = 0;
    int DetailCount = 0; // records of the report's data set
    QString ReportTitle;
    // The moment the run started, so every page shows the same date and time; an invalid
    // value means "now".
    QDateTime Now;
    QLocale Locale;
};

// Reads one named value (a field of a data set, a report variable). Bound once when the
// expression is compiled, called each time it is evaluated.
using TQRValueGetter = std::function<TQREvResult()>;

enum class TQROpCode : quint8 {
    PushConst,     // a: constant index
    PushValue,     // a: value getter index
    PushAggregate, // a: aggregate index
    Negate,
    Not,
    Add,
    Sub,
    Mul,
    Div,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    AndJump,   // left operand of AND on top: false or an error jumps to a, true is popped
    OrJump,    // the same for OR with true
    BoolCheck, // the right operand of AND / OR must be Boolean
    IfJump,    // pops the condition: false jumps to a, not Boolean pushes an error and jumps to b
    Jump,      // a: target
    Call,      // a: function library index, b: argument count
};

struct TQRInstruction
{
    TQROpCode op;
    int a = 0;
    int b = 0;
};

enum class TQRAggregateKind { Sum, Count, Min, Max, Average };

class TQRProgram;

// One aggregate call site (SUM(x), COUNT ...): its argument program and what it has
// collected since the last reset.
class TQRAggregate
{
public:
    const TQRProgram* Argument() const { return m_argument.get(); }
    TQRAggregate(TQRAggregateKind kind, std::unique_ptr<TQRProgram> argument);
    TQRAggregate(TQRAggregate&&) noexcept;
    TQRAggregate& operator=(TQRAggregate&&) noexcept;
    ~TQRAggregate();

    void Reset();
    // Takes in the current record.
    void Update(const TQRRunInfo& info);
    TQREvResult Result() const;

private:
    TQRAggregateKind m_kind;
    std::unique_ptr<TQRProgram> m_argument;
    qint64 m_count = 0;  // values taken in (records for COUNT)
    TQREvResult m_value; // running sum, minimum or maximum
    double m_doubleSum = 0;
    bool m_intSum = true; // the sum still fits an integer
    TQREvResult m_error;
};

// The compiled form of one expression: postfix code over a value stack, run without
// recursion. Built by TQRExpressionParser.
class TQRProgram
{
public:
    TQREvResult Run(const TQRRunInfo& info) const;

    void ResetAggregates();
    void UpdateAggregates(const TQRRunInfo& info);
    bool HasAggregates() const { return !aggregates.empty(); }
    // True when the program is one constant (so the engine can print it once).
    bool IsConstant() const;
    // True when the program (or an aggregate's argument) calls the library entry `index`.
    bool Calls(int functionIndex) const;
    // True when the value depends on nothing but the run information (no fields, no
    // aggregates), so it can be worked out again later.
    bool RunInfoOnly() const { return values.empty() && aggregates.empty(); }

    std::vector<TQRInstruction> code;
    std::vector<TQREvResult> constants;
    std::vector<TQRValueGetter> values;
    std::vector<TQRAggregate> aggregates;
    int maxDepth = 0;

private:
    mutable std::vector<TQREvResult> m_stack;
};

// The operators, shared by the interpreter and by constant folding.
TQREvResult QRUnaryOperation(TQROpCode op, const TQREvResult& operand);
TQREvResult QRBinaryOperation(TQROpCode op, const TQREvResult& left, const TQREvResult& right,
                              const QLocale& locale);
// -1, 0, 1 for ordered comparison; an error result when the two cannot be compared.
bool QRCompare(const TQREvResult& left, const TQREvResult& right, const QLocale& locale, int& order,
               TQREvResult& error);
