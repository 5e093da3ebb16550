#pragma once

#include <QLocale>
#include <QString>

// The class library's number masks, as a field's DisplayFormat uses them:
//   0  a digit, always shown      #  a digit, shown when significant
//   .  the decimal separator      ,  thousands separators (anywhere in the section)
//   E+ E- e+ e-  scientific form, followed by the exponent's digits ("0.00E+00")
//   'x' "x"  literal text; any other character stands for itself
//   ";" separates the sections for positive, negative and zero values ("#,##0.00;(#,##0.00);Zero").
// A negative value without a negative section gets a leading "-". An empty mask, or a value of
// 1E18 or more, gives the general form. Separators come from `locale`.
QString FormatFloat(const QString& format, double value, const QLocale& locale = QLocale());

// The general form: up to `precision` significant digits, no trailing zeros, scientific
// ("1.5E-7", "1E20") when fixed notation would need more digits.
QString FloatToStrGeneral(double value, int precision = 15, const QLocale& locale = QLocale());

// The locale's currency form with `decimals` decimals.
QString FloatToStrCurrency(double value, int decimals = 2, const QLocale& locale = QLocale());
