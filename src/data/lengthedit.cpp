/*
 * Turns the text of length edits into numbers and back and filters what is typed into them. The
 * filter sees key presses and focus losses before the edit does: Enter or leaving sends the text
 * through the number parser and writes it back formatted, while a printable key other than a digit
 * or the decimal separator is swallowed. The plain conversion helpers turn unreadable text into 0
 * instead of reporting it.
 */
#include "data/lengthedit.h"

#include "platform/db/numberformat.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrunits.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace {

std::optional<double> parseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    // The user's locale comes first, so a text that both can read takes its meaning there; the C
    // locale then still accepts a point as decimal separator.
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

double StrToFloatOrZero(const QString& text)
{
    return parseNumber(text).value_or(0.0);
}

int StrToIntOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString FormatLengthText(double value)
{
    return FormatFloat(QStringLiteral("##0.00"), value, QLocale());
}

std::optional<TQRUnit> ReportUnitFromName(const QString& name)
{
    if (name.isEmpty())
        return QRTypes::MM;
    // Relies on the unit values running without a gap from MM to Native.
    for (int unit = QRTypes::MM; unit <= QRTypes::Native; ++unit)
        if (name.compare(QRUnits::UnitIdent(TQRUnit(unit)), Qt::CaseInsensitive) == 0)
            return TQRUnit(unit);
    return std::nullopt;
}

QString ReportUnitName(TQRUnit unit)
{
    return QRUnits::UnitIdent(unit);
}

void TLengthEditFilter::Attach(QLineEdit* edit)
{
    edit->installEventFilter(this);
}

void TLengthEditFilter::EditExit(QLineEdit* edit)
{
    if (edit->text().isEmpty())
        return;
    if (const std::optional<double> value = parseNumber(edit->text()))
        edit->setText(FormatLengthText(*value));
    else
        MessageBeep();
}

bool TLengthEditFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        EditExit(edit);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EditExit(edit);
            return false; // the dialog's default button still sees Enter
        }
        // Typing a minus sign is blocked here, but pasted text is not checked, so EditExit still
        // has to cope with text that is no number.
        const QString text = key->text();
        // Keys without a printable character (backspace, arrows, shortcuts) pass.
        if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit() &&
            text != QLocale().decimalPoint())
            return true;
    }
    return QObject::eventFilter(watched, event);
}
