#pragma once

#include "evresult.h"
#include "exprprogram.h"

#include <QList>
#include <QString>

// How the parser treats a library entry: a plain call, the IF special form (only the chosen
// branch is evaluated), or an aggregate that collects over records.
enum class TQRFunctionForm { Plain, If, Aggregate };

using TQRFunctionImpl = TQREvResult (*)(const TQREvResult* args, const TQRRunInfo& info);

// One entry of the report function library. `Data` is the category digit followed by one
// character per argument: N number, S text (anything is turned into text), D date (or a
// text that reads as one), B Boolean, X any value.
struct TQRFunctionEntry
{
    const char* Name;
    const char* Description; // heading "|" text, the heading showing the call form
    const char* Data;
    TQRFunctionImpl Impl = nullptr;
    TQRFunctionForm Form = TQRFunctionForm::Plain;
    TQRAggregateKind Aggregate = TQRAggregateKind::Sum;
    bool TakesNull = false; // sees null arguments (ISNULL); others give null for null

    QString NameText() const { return QString::fromLatin1(Name); }
    QString DescriptionText() const { return QString::fromLatin1(Description); }
    QString DataText() const { return QString::fromLatin1(Data); }
    int Category() const { return Data[0] - '0'; }
    int ArgumentCount() const;
};

// The category names in the expression builder's order (index = category digit).
QStringList QRFunctionCategories();

// The library: the functions of the report expression language. None of them touches
// files, processes, SQL or the environment.
const QList<TQRFunctionEntry>& QRFunctionLibrary();
// Index into QRFunctionLibrary(), without regard to case; -1 when there is none.
int FindQRFunction(const QString& name);

// Checks the arguments against the entry's kinds (a text that reads as a date is turned into
// one for D) and calls the entry. An error argument is passed on as the result; a null
// argument gives a null result unless the entry takes nulls.
TQREvResult CallQRFunction(int index, TQREvResult* args, const TQRRunInfo& info);
