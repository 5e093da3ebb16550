// The main window's settings: read once when it is made, written once when it goes. Design
// settings, recent files, the speed-bar layout and the component-bar order live in sections
// of "Config"; every value is a string.

#include "design/classregistry.h"
#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "platform/components/application.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/reginifile.h"
#include "shell/configdialog.h"
#include "shell/hintswitch.h"
#include "shell/mainwindow.h"
#include "shell/settingsentries.h"

#include <QAction>
#include <QSplitter>
#include <QTabWidget>

namespace {

const QString ConfigSection = QStringLiteral("Config");
const QString SpeedBarSection = QStringLiteral("Config\\SpeedBar");
const QString VCLBarSection = QStringLiteral("Config\\VCLBar");
// Indexed by kind: 0 for reports, 1 for projects, 2 for data modules. The list arrays in
// LoadSettings and SaveSettings must keep this same order, or files would move from one list to
// another.
const QString RecentSections[] = {QStringLiteral("Config\\ReportFiles"),
                                  QStringLiteral("Config\\ProjectFiles"),
                                  QStringLiteral("Config\\DataModuleFiles")};

// Used when the section holds no width.
constexpr int DefaultSpeedBarWidth = 124;
constexpr int DefaultGrid = 10;

// The layout of a first start. The entry at (96, 28) names no button and places nothing.
const struct
{
    const char* name;
    int x, y;
} DefaultLayout[] = {
    {"sbNew", 0, 4},      {"sbOpen", 24, 4},   {"sbClose", 48, 4},
    {"sbExit", 96, 4},    {"", 96, 28},        {"sbSave", 0, 28},
    {"sbSaveAs", 24, 28}, {"sbPrint", 48, 28}, {"sbPreview", 72, 28},
};

// The grid steps divide when controls snap: a step below 1 reads as the default.
int ReadGrid(const TRegIniFile& ini, const QString& ident)
{
    const int value = ini.ReadInteger(ConfigSection, ident, DefaultGrid);
    return value < 1 ? DefaultGrid : value;
}

// A stored count is taken only as far as entries can exist; a damaged one reads as none.
int ReadCount(const TRegIniFile& ini, const QString& section, int most)
{
    // With 20 possible entries, a stored 500 becomes 20 and a stored -3 becomes 0. The limit
    // itself must not be negative, as clamp needs an ordered range.
    return std::clamp(ini.ReadInteger(section, QStringLiteral("Count"), 0), 0, most);
}

// Entries count from 1, so the first is "Button1". Both bars use the same names, and only their
// sections keep them apart.
QString Entry(int i)
{
    return QStringLiteral("Button") + QString::number(i);
}

// Also counted from 1, while the lists in memory count from 0.
QString FileEntry(int i)
{
    return QStringLiteral("File") + QString::number(i);
}

} // namespace

void TfrmKelmar::LoadSettings()
{
    const TRegIniFile ini;

    AutoHide = StrToBool(ini.ReadString(ConfigSection, QStringLiteral("AutoHide"), "false"));
    KeepInParent =
        StrToBool(ini.ReadString(ConfigSection, QStringLiteral("KeepInParent"), "false"));
    GridOn = StrToBool(ini.ReadString(ConfigSection, QStringLiteral("GridOn"), "false"));
    GridX = ReadGrid(ini, QStringLiteral("GridX"));
    GridY = ReadGrid(ini, QStringLiteral("GridY"));
    ShowBandNames =
        StrToBool(ini.ReadString(ConfigSection, QStringLiteral("ShowBandNames"), "false"));
    DefCharSet = ini.ReadString(ConfigSection, QStringLiteral("DefCharSet"),
                                QStringLiteral("DEFAULT_CHARSET"));

    QStringList* lists[] = {&ReportFiles, &ProjectFiles, &DataModuleFiles};
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 1; i <= MaxRecentFiles; ++i) {
            const QString file = ini.ReadString(RecentSections[kind], FileEntry(i), QString());
            if (!file.isEmpty())
                lists[kind]->append(file);
        }

    int speedButtons = 0;
    for (const TSpeedCategory& category : std::as_const(SpeedCategories))
        speedButtons += int(category.Buttons.size());
    const int count = ReadCount(ini, SpeedBarSection, speedButtons);
    // Stored sizes and places are outside input: each is kept where the window can show it,
    // each side of the splitter at least as wide as it may get.
    const int room = std::max(0, width() - Splitter1->handleWidth());
    const int narrowestBar = SpeedBar->minimumWidth();
    const int widestBar = std::max(narrowestBar, room - Panel2->minimumWidth());
    const int barWidth =
        std::clamp(ini.ReadInteger(SpeedBarSection, QStringLiteral("Width"), DefaultSpeedBarWidth),
                   narrowestBar, widestBar);
    Splitter1->setSizes({barWidth, std::max(Panel2->minimumWidth(), room - barWidth)});
    const bool speedHints = ini.ReadBool(SpeedBarSection, QStringLiteral("ShowHint"), true);
    m_hints->SetShowHint(SpeedBar, speedHints);
    MenuItem(QStringLiteral("miSpdHints"))->setChecked(speedHints);
    for (int i = 1; i <= count; ++i) {
        QString entry = ini.ReadString(SpeedBarSection, Entry(i), QString());
        int x = 0;
        int y = 0;
        ParseButtonEntry(entry, x, y);
        if (const TKelButton* button = entry.isEmpty() ? nullptr : SpeedButton(entry))
            MoveSpeedButton(entry, std::clamp(x, 0, std::max(0, widestBar - button->width())), y);
    }
    if (count == 0)
        for (const auto& entry : DefaultLayout)
            MoveSpeedButton(QLatin1String(entry.name), entry.x, entry.y);

    const int classes = ReadCount(ini, VCLBarSection, int(ClassInfoList().size()));
    const bool paletteHints = ini.ReadBool(VCLBarSection, QStringLiteral("ShowHint"), true);
    m_hints->SetShowHint(VCLPages, paletteHints);
    MenuItem(QStringLiteral("miVCLHints"))->setChecked(paletteHints);
    for (int i = 1; i <= classes; ++i) {
        QString entry = ini.ReadString(VCLBarSection, Entry(i), QString());
        if (entry.isEmpty())
            continue;
        QString category;
        SplitFirstItem(entry, category);
        MoveClassToCategory(category, entry);
    }
}

// Changes are collected in the ini object and handed over by UpdateFile at the end. Key names,
// sections and numbering must match what LoadSettings reads.
void TfrmKelmar::SaveSettings()
{
    TRegIniFile ini;

    ini.WriteString(ConfigSection, QStringLiteral("AutoHide"), BoolToStr(AutoHide));
    ini.WriteString(ConfigSection, QStringLiteral("KeepInParent"), BoolToStr(KeepInParent));
    ini.WriteString(ConfigSection, QStringLiteral("ShowBandNames"), BoolToStr(ShowBandNames));
    ini.WriteString(ConfigSection, QStringLiteral("DefCharSet"), DefCharSet);
    ini.WriteString(ConfigSection, QStringLiteral("GridOn"), BoolToStr(GridOn));
    ini.WriteInteger(ConfigSection, QStringLiteral("GridX"), GridX);
    ini.WriteInteger(ConfigSection, QStringLiteral("GridY"), GridY);

    const QStringList* lists[] = {&ReportFiles, &ProjectFiles, &DataModuleFiles};
    // All the slots are written each time. Past the end of a list, value returns an empty string,
    // which overwrites an old name and is skipped on the next load.
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 1; i <= MaxRecentFiles; ++i)
            ini.WriteString(RecentSections[kind], FileEntry(i), lists[kind]->value(i - 1));

    // Rewritten from scratch: a layout that shrank leaves no stale entries.
    ini.EraseSection(SpeedBarSection);
    int n = 0;
    // The bar has other children too, such as SpeedDummy; only the buttons are counted and stored.
    for (QObject* child : SpeedBar->children()) {
        auto* button = qobject_cast<TKelButton*>(child);
        if (!button)
            continue;
        ini.WriteString(
            SpeedBarSection, Entry(++n),
            QStringLiteral("%1,%2,%3").arg(button->Name()).arg(button->x()).arg(button->y()));
    }
    // Written after the loop, when n is the number of entries really stored; LoadSettings reads no
    // further than this.
    ini.WriteInteger(SpeedBarSection, QStringLiteral("Count"), n);
    ini.WriteInteger(SpeedBarSection, QStringLiteral("Width"), SpeedBar->width());
    ini.WriteBool(SpeedBarSection, QStringLiteral("ShowHint"), m_hints->ShowHint(SpeedBar));

    // Each page's classes last to first: reading each back to the front restores the order.
    ini.EraseSection(VCLBarSection);
    // The component bar has its own numbering, which starts at Button1 again.
    n = 0;
    // For classes A, B, C the entries are C, B, A. Loading moves C to the front, then B, then A,
    // which gives A, B, C again. An entry without a class takes no number.
    for (const TKelCategory& category : std::as_const(ClassCategories()))
        for (auto it = category.Classes.crbegin(); it != category.Classes.crend(); ++it)
            if (it->second)
                ini.WriteString(VCLBarSection, Entry(++n),
                                category.Name + QLatin1Char(',') + it->second->ClassName());
    ini.WriteInteger(VCLBarSection, QStringLiteral("Count"), n);
    ini.WriteBool(VCLBarSection, QStringLiteral("ShowHint"), m_hints->ShowHint(VCLPages));

    // A failed write is reported to the user and does not stop the window from going.
    if (!ini.UpdateFile())
        ShowMessage(ini.ErrorString());
}

void TfrmKelmar::KelConfigurationClick()
{
    // Lives on the stack, so the dialog is destroyed as soon as the modal call returns.
    TfrmConfig dialog(ApplicationOwner());
    dialog.ShowModal();
}
