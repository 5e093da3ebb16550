#include "kelcomps.h"

TKelQrDbText::TKelQrDbText(TComponent* owner) : TQRDBText(owner) {}

void TKelQrDbText::Prepare()
{
    TQRDBText::Prepare();
    m_lastValue.clear();
    if (m_prepared)
        return;
    m_prepared = true;
    m_savedOnPrint = OnPrint;
    OnPrint = [this](TQRPrintable* sender, QString& value) { PrintValue(sender, value); };
}

void TKelQrDbText::Unprepare()
{
    TQRDBText::Unprepare();
    m_lastValue.clear();
    if (!m_prepared)
        return;
    m_prepared = false;
    OnPrint = m_savedOnPrint;
    m_savedOnPrint = nullptr;
}

void TKelQrDbText::PrintValue(TQRPrintable* sender, QString& value)
{
    if (m_savedOnPrint)
        m_savedOnPrint(sender, value);
    // The whole value, with case: "Smith" after "SMITH" is a different value and prints, and
    // two long values that differ only after the 255th character both print.
    if (!m_printDuplicates && value == m_lastValue)
        value.clear();
    else
        m_lastValue = value;
}
