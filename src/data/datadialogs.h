#pragma once

// The dialogs the data window's panels open: each is created on the application, run modally
// and freed before its function returns. The data window calls only these functions, so the
// dialogs themselves live in their own files.

#include <QString>

class TDataSet;
class TQuery;
class TTable;

// The parameter editor of `query`; it writes every change into the query's parameters at once.
void ExecuteQueryParams(TQuery* query);
// Pairs the index fields of `detail` with fields of `master`; writes MasterFields and IndexName
// on OK.
void ExecuteMasterDetail(TDataSet* master, TTable* detail);
// Turns the fields of `dataSet` into field objects of its owner and edits their formats.
void ExecuteFieldDefs(TDataSet* dataSet);
// Shows the records of the open `dataSet` in a grid, captioned `caption`.
void ExecuteDataView(TDataSet* dataSet, const QString& caption);
