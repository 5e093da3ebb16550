// The defaults for new reports in the settings section "DefReport".

#include "data/lengthedit.h"
#include "data/reportsetup.h"
#include "design/colorswatch.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/quickrep.h"
#include "platform/settings/reginifile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

const QString kSection = QStringLiteral("DefReport");

// The unit name and top margin a new report starts with, each held in at most 10 characters.
struct TNewReportValues
{
    QString units;
    QString margin;
};

// Builds a report just to ask it, so the fallbacks follow what a fresh TQuickRep starts with and
// need no second set of constants here. The one top margin serves as the fallback for all four
// margins in LoadDefaults.
TNewReportValues newReportValues()
{
    TQuickRep report;
    return {ReportUnitName(report.Units()).left(10),
            FormatLengthText(report.Page()->TopMargin()).left(10)};
}

} // namespace

// A key that is not stored falls back to the value given beside it. The character set is not read
// here; Execute takes it from DefCharSet.
void TfrmReportSetUp::LoadDefaults()
{
    const TNewReportValues fresh = newReportValues();
    const TRegIniFile ini;
    auto text = [&](const char* name, const QString& def) {
        return ini.ReadString(kSection, QLatin1String(name), def);
    };
    auto flag = [&](const char* name, bool def) {
        return ini.ReadBool(kSection, QLatin1String(name), def);
    };
    // Texts go into the controls as typed: no list item is chosen by them, no unit converted.
    auto setText = [](QComboBox* combo, const QString& value) {
        // PUnits is connected to PUnitsChange, which would convert the lengths still in the edits
        // from the old unit; the blocker keeps that from running.
        const QSignalBlocker blocker(combo);
        combo->setEditText(value);
    };
    setText(pPaperSize, text("PaperSize", QStringLiteral("A4")));
    setText(pOrientation, text("Orientation", QStringLiteral("Portrait")));
    setText(PUnits, text("Units", fresh.units));
    // With its signal blocked, PUnits does not bring FOldUnits up to date. Left at the old name,
    // it would make the next change of unit convert from the wrong one.
    FOldUnits = PUnits->currentText();
    // The exact lengths kept so far belong to the texts about to be replaced; without them
    // LengthOf reads the loaded texts.
    m_shownLengths.clear();
    // Width and length fall back to an empty text, which ApplyToReport takes as keeping the page's
    // own size.
    pWidth->setText(text("Width", {}));
    pLength->setText(text("Length", {}));
    MTop->setText(text("Top", fresh.margin));
    MLeft->setText(text("Left", fresh.margin));
    MBottom->setText(text("Bottom", fresh.margin));
    MRight->setText(text("Right", fresh.margin));
    CColumns->setValue(ini.ReadInteger(kSection, QStringLiteral("Columns"), 1));
    CSpace->setText(text("Space", {}));
    setText(FontName, text("FontName", QStringLiteral("Arial")));
    setText(FontSize, text("FontSize", QStringLiteral("10")));
    fTop->setChecked(flag("FrameTop", false));
    fLeft->setChecked(flag("FrameLeft", false));
    fRight->setChecked(flag("FrameRight", false));
    fBottom->setChecked(flag("FrameBottom", false));
    FColor->SetColor(ini.ReadInteger(kSection, QStringLiteral("FrameColor"), 0));
    FirstHeader->setChecked(flag("FirstHeader", true));
    LastFooter->setChecked(flag("LastFooter", true));
}

// Writes the texts as they stand, with the unit name beside them, under the keys LoadDefaults
// reads; a key changed in one must change in the other.
void TfrmReportSetUp::SaveDefaults()
{
    TRegIniFile ini;
    auto text = [&](const char* name, const QString& value) {
        ini.WriteString(kSection, QLatin1String(name), value);
    };
    auto flag = [&](const char* name, const QCheckBox* box) {
        ini.WriteBool(kSection, QLatin1String(name), box->isChecked());
    };
    text("PaperSize", pPaperSize->currentText());
    text("Orientation", pOrientation->currentText());
    text("Units", PUnits->currentText());
    text("Width", pWidth->text());
    text("Length", pLength->text());
    text("Top", MTop->text());
    text("Left", MLeft->text());
    text("Bottom", MBottom->text());
    text("Right", MRight->text());
    ini.WriteInteger(kSection, QStringLiteral("Columns"), CColumns->value());
    text("Space", CSpace->text());
    text("FontName", FontName->currentText());
    text("FontSize", FontSize->currentText());
    flag("FrameTop", fTop);
    flag("FrameLeft", fLeft);
    flag("FrameRight", fRight);
    flag("FrameBottom", fBottom);
    // Stored as the plain number that LoadDefaults hands back to SetColor.
    ini.WriteInteger(kSection, QStringLiteral("FrameColor"), FColor->Color().Value());
    flag("FirstHeader", FirstHeader);
    flag("LastFooter", LastFooter);
    // A failed write is reported but not returned, so Execute still ends as accepted and the
    // controls keep the new values.
    if (!ini.UpdateFile())
        MessageDlg(QStringLiteral("The defaults for new reports could not be stored: %1")
                       .arg(ini.ErrorString()),
                   mtError, mbOK);
}
