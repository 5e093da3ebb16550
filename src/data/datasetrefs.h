#pragma once

// The references components hold to data sets and data sources (a report's DataSet, a
// printable's DataSet, a table's MasterSource, a query's DataSource), found through their
// published pointer properties, so every kind of control is covered without a list of classes.

#include <QList>

class TComponent;

// The components owned by any of `roots` that point to one of `targets` through a published
// property, in component order, each once. `targets` themselves are passed over.
QList<TComponent*> ComponentsReferring(const QList<TComponent*>& roots,
                                       const QList<TComponent*>& targets);
// Sets to null every published pointer property of the components owned by `root` that points
// to a component owned by `owner`. True when one was cleared.
bool ClearReferencesInto(TComponent* root, TComponent* owner);
