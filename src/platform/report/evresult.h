#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// Kinds of value an expression yields. Dates are kept as the class library's date-time number:
// days since 30 December 1899, the time as the fraction, so date arithmetic is plain arithmetic.
enum class TQREvResultType { resBool, resInt, resDouble, resString, resDate, resError };

// One typed value of the expression language. Field values that are null keep the kind of
// their field and carry the null mark, so that ISNULL can tell and aggregates can skip them.
class TQREvResult
{
public:
    TQREvResult() = default;

    static TQREvResult Bool(bool value);
    static TQREvResult Int(qint64 value);
    static TQREvResult Double(double value);
    static TQREvResult String(QString value);
    static TQREvResult Date(double dateTime);
    static TQREvResult Error(QString message);
    // A null value of the given kind (an empty field).
    static TQREvResult Null(TQREvResultType kind);
    // From a field or parameter value: the QVariant's type picks the kind.
    static TQREvResult FromVariant(const QVariant& value);

    TQREvResultType Kind() const { return m_kind; }
    bool IsNull() const { return m_null; }
    bool IsError() const { return m_kind == TQREvResultType::resError; }
    bool IsNumber() const
    {
        return m_kind == TQREvResultType::resInt || m_kind == TQREvResultType::resDouble;
    }

    bool AsBool() const { return m_kind == TQREvResultType::resBool && m_bool; }
    qint64 AsInt() const;
    // Numbers and dates as a double; anything else is 0.
    double AsDouble() const;
    double AsDate() const { return m_kind == TQREvResultType::resDate ? m_double : AsDouble(); }
    // The printed form: numbers without grouping, dates in the locale's short form (a date
    // without a time part prints the date only, a time without a date the time only), the
    // message of an error, "" for a null value.
    QString AsString(const QLocale& locale = QLocale()) const;
    const QString& ErrorText() const { return m_string; }
    QVariant ToVariant() const;

    // "Boolean", "Integer", "Float", "String", "Date", "Error".
    static QString KindName(TQREvResultType kind);

private:
    TQREvResultType m_kind = TQREvResultType::resInt;
    bool m_null = false;
    bool m_bool = false;
    qint64 m_int = 0;
    double m_double = 0;
    QString m_string;
};

// The class library's date-time number and Qt's date-time, both ways. Out-of-range numbers
// give an invalid QDateTime.
QDateTime DateTimeFromNumber(double value);
double DateTimeToNumber(const QDateTime& value);
double DateToNumber(QDate value);

// Reads a date (and optional time) typed as text: ISO form first, then the locale's short
// and long forms. False when the text is no date.
bool TextToDateTime(const QString& text, const QLocale& locale, double& result);
// Reads a number written with a point or with the locale's decimal separator; the whole
// text (blanks around it aside) must be the number.
bool TextToNumber(const QString& text, const QLocale& locale, TQREvResult& result);
