#pragma once

#include "exprprogram.h"

#include <QList>
#include <QString>
#include <memory>

class TQRNameResolver;

// Compiles the text of a report expression into its postfix program.
//
// Precedence, loosest first: OR; AND; NOT; comparisons (= <> < > <= >=); + -; * /; unary
// minus and plus. Constants are numbers (12, 1.5, 2E3), strings in single quotes with a
// doubled quote for a quote, TRUE and FALSE. A name is a function of the library (called with
// parentheses, or bare when it takes no arguments), else whatever the resolvers know it as:
// DataSet.Field, Module.DataSet.Field, a report variable. A name part with blanks or other
// characters is written in brackets: Orders.[Unit Price].
//
// Input is bounded: at most MaxLength characters and MaxNesting levels of parentheses,
// calls and unary operators, so hostile text cannot exhaust the stack.
class TQRExpressionParser
{
public:
    static constexpr int MaxLength = 65536;
    static constexpr int MaxNesting = 100;

    explicit TQRExpressionParser(QList<const TQRNameResolver*> resolvers);

    // Null with `error` set when the text does not compile.
    std::unique_ptr<TQRProgram> Compile(const QString& text, QString& error) const;

private:
    QList<const TQRNameResolver*> m_resolvers;
};
