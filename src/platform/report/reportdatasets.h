#pragma once

#include <QList>

class TDataSet;
class TQuickRep;

// The data sets a report's expressions and print conditions can name, each once: those owned
// by the report's owner (its design window) in component order, then those of every data
// module a band or printable of the report uses, then those of the application's other data
// modules.
QList<TDataSet*> QRReportDataSets(const TQuickRep* report);

// The data sets whose records drive the report's bands: the report's own and its
// sub-details', in band order.
QList<TDataSet*> QRDrivingDataSets(const TQuickRep* report);
