#pragma once

// Length edits (paper size, margins, column space) of the report setup and the wizard: they
// take digits, backspace and the decimal separator only, and show their value as "##0.00"
// after Enter or on leaving. Numbers follow the user's locale.

#include "platform/report/qrtypes.h"

#include <QObject>
#include <QString>
#include <optional>

class QLineEdit;

// The number a length or count text holds, or 0 when it holds none.
double StrToFloatOrZero(const QString& text);
int StrToIntOrZero(const QString& text);
// A length as the edits show it: two decimals, the locale's separator.
QString FormatLengthText(double value);

// The unit of a unit name, without regard to case; an empty name is MM; nothing for a text
// that names no unit.
std::optional<TQRUnit> ReportUnitFromName(const QString& name);
QString ReportUnitName(TQRUnit unit);

// Gives the edits it is installed on their key filter and their formatting on Enter and on
// leaving. A text that is no number stays as typed, with a beep.
class TLengthEditFilter : public QObject
{
    Q_OBJECT

public:
    explicit TLengthEditFilter(QObject* parent = nullptr) : QObject(parent) {}

    void Attach(QLineEdit* edit);
    // The edit's text formatted, when it is not empty.
    static void EditExit(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
