/*
 * Compiles one expression into a program and runs that program on demand. Data sets and resolvers
 * have to be set before Prepare, since names are bound there, and Prepare has to come before Value
 * and DoAggregate. A failed compile leaves no program, and Value then hands the message on as an
 * error result.
 */
#include "evaluator.h"

#include "datasetresolver.h"
#include "exprparser.h"
#include "functions.h"
#include "nameresolver.h"

// Defined here, where TQRDataSetResolver is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TQREvaluator::TQREvaluator() = default;
TQREvaluator::~TQREvaluator() = default;

void TQREvaluator::SetDataSets(const QList<TDataSet*>& dataSets)
{
    if (!m_dataSets)
        m_dataSets = std::make_unique<TQRDataSetResolver>();
    m_dataSets->SetDataSets(dataSets);
}

QList<TDataSet*> TQREvaluator::DataSets() const
{
    return m_dataSets ? m_dataSets->DataSets() : QList<TDataSet*>();
}

void TQREvaluator::AddResolver(const TQRNameResolver* resolver)
{
    if (resolver && !m_resolvers.contains(resolver))
        m_resolvers.append(resolver);
}

void TQREvaluator::ClearResolvers()
{
    m_resolvers.clear();
}

bool TQREvaluator::Prepare(const QString& expression)
{
    m_expression = expression;
    QList<const TQRNameResolver*> resolvers;
    // Goes first, so a field wins over the same name in an added resolver.
    if (m_dataSets)
        resolvers.append(m_dataSets.get());
    resolvers += m_resolvers;
    // Replaces the former program even when the compile fails, so Prepared is false afterwards.
    m_program = TQRExpressionParser(resolvers).Compile(expression, m_error);
    return m_program != nullptr;
}

void TQREvaluator::Unprepare()
{
    m_program.reset();
    m_expression.clear();
    m_error.clear();
}

TQREvResult TQREvaluator::Value()
{
    if (!m_program)
        return TQREvResult::Error(m_error.isEmpty() ? QStringLiteral("No expression prepared")
                                                    : m_error);
    return m_program->Run(RunInfo());
}

void TQREvaluator::DoAggregate()
{
    if (m_program)
        m_program->UpdateAggregates(RunInfo());
}

void TQREvaluator::Reset()
{
    if (m_program)
        m_program->ResetAggregates();
}

TQREvResult TQREvaluator::Calculate(const QString& expression)
{
    Prepare(expression);
    return Value();
}

bool TQREvaluator::UsesPageCount() const
{
    static const int pageCount = FindQRFunction(QStringLiteral("PAGECOUNT"));
    return m_program && m_program->Calls(pageCount);
}
