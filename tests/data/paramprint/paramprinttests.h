#pragma once

#include <QObject>
#include <QString>

// Values typed in the parameter prompt reach the printed report: the print run asks through
// the prompt, binds what was typed (read in the user's locale) and prints the rows it selects.
// Run on one database alias (the demo data, or the same data on a server).
class TParamPrintTests : public QObject
{
    Q_OBJECT

public:
    explicit TParamPrintTests(QString alias) : m_alias(std::move(alias)) {}

private slots:
    void init();
    void cleanup();
    void typedValuesReachThePrintedReport_data();
    void typedValuesReachThePrintedReport();
    void typedTextIsBoundNotSpliced();
    void cancelStopsTheRunAndGivesTheValuesBack();

private:
    QString m_alias;
};
