#pragma once

// Typed parameter values from the text of an edit, as the parameter editor and the parameter
// prompt take them: numbers, dates and times in the user's locale, checked against the range of
// the parameter's type. The value goes into the parameter only; the query binds it when it
// runs, so nothing typed here ever becomes part of an SQL text.

#include <QLocale>
#include <QString>

class QLineEdit;
class TParam;

// Stores `text` into `param` by the parameter's DataType, read in `locale`. An empty text
// changes nothing; a type without a text form (binary, blobs, ftUnknown) keeps its value. False
// when the text does not convert or its value does not fit the type; the parameter then keeps
// its value.
bool ParamFromText(const QString& text, TParam& param, const QLocale& locale = QLocale());

// The parameter's value as the user would type it in `locale`, so that taking the shown text
// back gives the same value (a four-digit year, the locale's decimal separator); "" when null.
QString ParamDisplayText(const TParam& param, const QLocale& locale = QLocale());

// The edits' form of ParamFromText: an empty edit is cleared and the parameter kept; a text that
// is refused beeps and gives the focus back to the edit. True unless refused.
bool SetParamFromText(QLineEdit* edit, TParam* param);
