#pragma once

// A report file of many labels, for the reading benchmark and the tests of how many controls a
// report may hold.

#include <QByteArray>
#include <QList>

namespace BenchSupport {

// The text of a report file: a report with one detail band per entry of `perBand`, each holding
// that many labels. The labels stand in two rows of twenty across the band, so that every one is
// in view where the band is and paints with it.
inline QByteArray ManyLabelsReport(const QList<int>& perBand)
{
    QByteArray text = "object frmKelDesign: TfrmKelDesign\n  object QuickRep: TQuickRep\n";
    int label = 0;
    for (qsizetype band = 0; band < perBand.size(); ++band) {
        text += "    object DetailBand" + QByteArray::number(band + 1) +
                ": TQRBand\n      BandType = rbDetail\n";
        for (int i = 0; i < perBand.at(band); ++i) {
            const QByteArray number = QByteArray::number(++label);
            text += "      object QRLabel" + number + ": TQRLabel\n        Left = " +
                    QByteArray::number(i % 20 * 34) + "\n        Top = " +
                    QByteArray::number(i / 20 % 2 * 18) + "\n        Caption = 'L" + number +
                    "'\n      end\n";
        }
        text += "    end\n";
    }
    return text + "  end\nend\n";
}

} // namespace BenchSupport
