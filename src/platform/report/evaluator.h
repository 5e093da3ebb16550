#pragma once

#include "evresult.h"
#include "exprprogram.h"

#include <QList>
#include <QString>
#include <memory>

class TDataSet;
class TQRDataSetResolver;
class TQRNameResolver;

// The report expression evaluator: compiles an expression once (Prepare) and evaluates it
// from its compiled form as often as needed (Value). Names are looked up through the
// resolvers at Prepare time, in the order they were added. Aggregates (SUM, COUNT, MIN, MAX,
// AVERAGE) collect a value each time DoAggregate is called and start again on Reset.
class TQREvaluator
{
public:
    TQREvaluator();
    ~TQREvaluator();
    TQREvaluator(const TQREvaluator&) = delete;
    TQREvaluator& operator=(const TQREvaluator&) = delete;

    // The data sets whose fields expressions name; looked in before any added resolver.
    void SetDataSets(const QList<TDataSet*>& dataSets);
    QList<TDataSet*> DataSets() const;

    // Resolvers are not owned and must outlive the prepared expression.
    void AddResolver(const TQRNameResolver* resolver);
    void ClearResolvers();

    // Not owned; when unset the evaluator uses its own (page 0, the current time).
    void SetRunInfo(const TQRRunInfo* info) { m_runInfo = info; }
    const TQRRunInfo& RunInfo() const { return m_runInfo ? *m_runInfo : m_ownInfo; }

    // Compiles `expression`; false (and ErrorText) when it does not compile.
    bool Prepare(const QString& expression);
    void Unprepare();
    bool Prepared() const { return m_program != nullptr; }
    const QString& Expression() const { return m_expression; }
    const QString& ErrorText() const { return m_error; }

    // The value of the prepared expression; an error result when it did not compile.
    TQREvResult Value();
    // Takes the current record into the aggregates.
    void DoAggregate();
    // Starts the aggregates again.
    void Reset();
    bool IsAggregate() const { return m_program && m_program->HasAggregates(); }
    bool IsConstant() const { return m_program && m_program->IsConstant(); }
    // The expression asks for the report's page count (known only when all pages are made).
    bool UsesPageCount() const;
    // The value depends on the run information alone, so it can be worked out again later.
    bool RunInfoOnly() const { return m_program && m_program->RunInfoOnly(); }

    // Prepare and Value in one step.
    TQREvResult Calculate(const QString& expression);

private:
    std::unique_ptr<TQRDataSetResolver> m_dataSets;
    QList<const TQRNameResolver*> m_resolvers;
    const TQRRunInfo* m_runInfo = nullptr;
    TQRRunInfo m_ownInfo;
    QString m_expression;
    QString m_error;
    std::unique_ptr<TQRProgram> m_program;
};
