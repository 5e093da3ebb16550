#pragma once

// Opening and closing the data sets of a design window or data module for printing, and
// gathering the query parameters the user is asked for first.

#include "design/paramlist.h"

#include <functional>

class TComponent;
class TDataSet;
class TDataSource;

// Opens `dataSet` after its master (a table's MasterSource, a query's DataSource), however deep
// the chain; true when it is open. A failure shows one message naming the data set; a master's
// failure keeps its details closed without a message of their own. False for null.
bool OpenDataSet(TDataSet* dataSet);
// OpenDataSet for every owned data set in component order; true when all opened (or there are
// none). A failure does not stop the others. False for a null owner.
bool OpenDataSets(TComponent* owner);
// Closes every owned active data set; one that fails to close beeps and makes the result false,
// the others are still closed. False for a null owner.
bool CloseDataSets(TComponent* owner);

// The parameter prompt: shows the list and writes the values the user gives into the
// parameters; true on OK. Installed by the parameter dialog's unit; while none is installed the
// parameters keep the values they have.
extern std::function<bool(const TParamList& list)> ParamPrompt;

// Gathers the bound parameters of the owner's queries into `paramList` and asks for their
// values; true when there is nothing to ask or the user confirmed. A list left set from an
// earlier call is shown again as it is.
bool EditQueryParams(TComponent* owner, TParamList& paramList);
