#pragma once

#include "database.h"

#include <QVariant>

// A value as the database compares it: SQLite keeps dates and times as ISO text with a blank
// between date and time, so a bound date must be that text to match.
QVariant ToDatabaseValue(const QVariant& value, TDatabase::TDriverKind kind);
