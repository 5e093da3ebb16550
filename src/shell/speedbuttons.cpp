// The 25 speed buttons of the main window: made with the window, set up in two rows in the
// hidden SpeedDummy panel, and moved onto the speed bar by the stored or the default layout.

#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "shell/hintswitch.h"
#include "shell/mainwindow.h"

#include <QSplitter>
#include <QTabWidget>

namespace {

using Handler = void (TfrmKelmar::*)();

struct TSpeedRow
{
    const char* name;
    int category; // index into SpeedCategoryNames: File, Edit, View, Tools
    Handler click;
};

// In setup order: the first fourteen form the first row of SpeedDummy, the rest the second.
const TSpeedRow SpeedRows[] = {
    {"sbNew", 0, &TfrmKelmar::KelNewClick},
    {"sbNewDm", 0, &TfrmKelmar::KelNewDmClick},
    {"sbWizard", 0, &TfrmKelmar::KelWizardClick},
    {"sbOpen", 0, &TfrmKelmar::KelOpenClick},
    {"sbClose", 0, &TfrmKelmar::KelCloseClick},
    {"sbCloseAll", 0, &TfrmKelmar::KelCloseAllClick},
    {"sbSave", 0, &TfrmKelmar::KelSaveClick},
    {"sbSaveAs", 0, &TfrmKelmar::KelSaveAsClick},
    {"sbPrtSetup", 0, &TfrmKelmar::KelPrtSetupClick},
    {"sbCut", 1, &TfrmKelmar::miCutClick},
    {"sbCopy", 1, &TfrmKelmar::miCopyClick},
    {"sbPaste", 1, &TfrmKelmar::miPasteClick},
    {"sbDelete", 1, &TfrmKelmar::miDeleteClick},
    {"sbZoomIn", 2, &TfrmKelmar::miZoomInClick},
    {"sbReopen", 0, &TfrmKelmar::KelReOpenReport},
    {"sbPrint", 0, &TfrmKelmar::KelPrintClick},
    {"sbPreview", 0, &TfrmKelmar::KelPreviewClick},
    {"sbTables", 0, &TfrmKelmar::KelDbFilesClick},
    {"sbExit", 0, &TfrmKelmar::ExitKelmar},
    {"sbZoomOut", 2, &TfrmKelmar::miZoomOutClick},
    {"sbAlign", 2, &TfrmKelmar::miAlignClick},
    {"sbWList", 2, &TfrmKelmar::miWListClick},
    {"sbRptSetup", 3, &TfrmKelmar::miRptSetupClick},
    {"sbNewReport", 3, &TfrmKelmar::miNewReportClick},
    {"sbSetup", 3, &TfrmKelmar::KelConfigurationClick},
};

constexpr int FirstRowCount = 14;
constexpr int SpeedButtonSize = 25;
} // namespace

void TfrmKelmar::CreateSpeedButtons()
{
    for (const TSpeedRow& row : SpeedRows) {
        auto* button = new TKelButton(this, SpeedDummy);
        button->SetName(QLatin1String(row.name));
    }
    // The edit commands start disabled; the edit flags of the selection set them.
    for (const char* name : {"sbCut", "sbCopy", "sbPaste", "sbDelete"})
        SpeedButton(QLatin1String(name))->setEnabled(false);
}

void TfrmKelmar::SetupSpeedButtons()
{
    m_speedX = 0;
    m_speedY = 2;
    m_speedCount = 0;
    for (const TSpeedRow& row : SpeedRows)
        SetupSpeedButton(SpeedCategoryNames.at(row.category), QLatin1String(row.name), row.click);
}

void TfrmKelmar::SetupSpeedButton(const QString& category, const QString& name, Handler click)
{
    TKelButton* button = SpeedButton(name);
    if (!button)
        return;
    button->SetBounds(m_speedX, m_speedY, SpeedButtonSize, SpeedButtonSize);
    button->SetFlat(true);
    button->setIconSize(QSize(20, 20));
    // "sbNew" shows the glyph "BNew".
    button->LoadGlyph(QStringLiteral("B") + name.mid(2));
    button->setParent(SpeedDummy);
    m_speedX += SpeedButtonSize;
    if (++m_speedCount == FirstRowCount) {
        m_speedX = 0;
        m_speedY = 27;
    }
    connect(button, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
    AddToCategory(category, button);
}

void TfrmKelmar::AddToCategory(const QString& category, TKelButton* button)
{
    auto it = std::find_if(SpeedCategories.begin(), SpeedCategories.end(),
                           [&](const TSpeedCategory& entry) { return entry.Name == category; });
    if (it == SpeedCategories.end()) {
        SpeedCategories.append(TSpeedCategory{category, {}});
        it = SpeedCategories.end() - 1;
    }
    it->Buttons.append({button->toolTip(), button});
}

void TfrmKelmar::MoveSpeedButton(const QString& name, int x, int y)
{
    TKelButton* button = SpeedButton(name);
    if (!button)
        return;
    // A button already on the bar only moves: it keeps its place in the bar's order.
    if (button->parentWidget() != SpeedBar)
        button->setParent(SpeedBar);
    // Division truncates toward zero, as the stored layouts expect.
    button->move((x / 5) * 5, y <= 16 ? 3 : 28);
    button->show();
    m_hints->Watch(button);
}

void TfrmKelmar::HideSpeedButton(const QString& name)
{
    if (TKelButton* button = SpeedButton(name))
        button->setParent(SpeedDummy);
}
