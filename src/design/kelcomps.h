#pragma once

#include "platform/report/qrlabels.h"

// A data-field text that prints a value equal to the one it printed just before as empty, so
// that a repeated value in a column appears once.
class TKelQrDbText : public TQRDBText
{
    Q_OBJECT
    Q_PROPERTY(bool PrintDuplicates READ PrintDuplicates WRITE SetPrintDuplicates)

public:
    explicit TKelQrDbText(TComponent* owner = nullptr);

    bool PrintDuplicates() const { return m_printDuplicates; }
    void SetPrintDuplicates(bool value) { m_printDuplicates = value; }
    QString LastValue() const { return m_lastValue; }

    // Around a run: the last value is forgotten and the user's OnPrint is wrapped.
    void Prepare() override;
    void Unprepare() override;
    // The wrapped OnPrint: the user's handler first, then the comparison with the last value.
    void PrintValue(TQRPrintable* sender, QString& value);

private:
    bool m_printDuplicates = false;
    QString m_lastValue;
    std::function<void(TQRPrintable*, QString&)> m_savedOnPrint;
    bool m_prepared = false;
};
