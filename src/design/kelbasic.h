#pragma once

#include "platform/components/graphics.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

class QComboBox;
class TComponent;
class TDatabase;

// The design settings: plain globals with fixed defaults, read from and written to the
// settings by the main window, changed by the configuration dialog, read in place by the
// designer and the design windows.
inline qint32 GridX = 10;          // horizontal snap step in pixels
inline qint32 GridY = 10;          // vertical snap step in pixels
inline bool GridOn = false;        // moved controls snap to the grid
inline bool KeepInParent = false;  // a moved control stays inside its parent
inline bool AutoHide = false;      // the main window slides out of the screen while designing
inline bool ShowBandNames = false; // bands show their name label at design time
inline QString DefCharSet = QStringLiteral("DEFAULT_CHARSET"); // charset of new reports' font

// Puts the seven design settings back to their defaults.
void ResetDesignSettings();

// The application title: string 32000, two blanks, string 32001 (set by InitKelBasic).
inline QString AppTitle;
// Appended to design-window captions: "" when unmodified, "*" when modified.
inline const std::array<QString, 2> ModifiedMark = {QString(), QStringLiteral("*")};
// The offered font sizes, in this order.
inline constexpr std::array<qint32, 16> FontSizes = {8,  9,  10, 11, 12, 14, 16, 18,
                                                     20, 22, 24, 26, 28, 36, 48, 72};

// Application-wide texts, loaded once by InitKelBasic.
inline QString PrimaryText;             // 32028 "Primary": primary-index entry of index lists
inline QString FilesRootText;           // 32029 "Files": tree root of a report's own data sets
inline QString DataModuleFilesRootText; // 32030 "DataModule files": tree root of a data module
inline QString NoneEntryText;           // 32031 "None": the "none" entry of data-set lists
inline QString UntitledText;            // 32032 "Untitled": caption of an unnamed design window
// Component-bar categories: bands (32034), printables (32033), own printables (32035).
inline std::array<QString, 3> PaletteCategoryNames;
inline QString ReportFilterText;     // 32036 "Report": report filter of the Open dialog
inline QString DataModuleFilterText; // 32037 "Kelmar datamodule": its data-module filter
// Speed-bar categories without their accelerator marks: "File", "Edit", "View", "Tools".
inline std::array<QString, 4> SpeedCategoryNames;

// Sets AppTitle and loads the texts above from the string table. Runs at start-up, before any
// form is created.
void InitKelBasic();

// The 18 character-set identifiers offered for reports, in the platform's order
// ("ANSI_CHARSET", "DEFAULT_CHARSET", ..., "OEM_CHARSET").
QStringList DesignCharsetIdents();
// The character set one of those identifiers names, without regard to case; DEFAULT_CHARSET
// for any other text.
TFontCharset CharsetFromIdent(const QString& ident);

// The database of that name in the default session, opened when it is not yet: an alias's shared
// connection, its reference count one higher. Throws EDatabaseError as the session does (an
// unknown alias, a failed login).
TDatabase* OpenSessionDatabase(const QString& name);

// Names `component` after its class without the leading "T" plus the first number from 1 that
// no component of its owner has (without regard to case): QRLabel1, QRLabel2, ...
// Throws EComponentError when the component has no owner.
void SetUniqueName(TComponent* component);
// The name SetUniqueName would give a component of `className` in `owner`: its class name
// without the T and the lowest free number above `after`. A caller that names many in turn, none
// of them freed between, passes the number it was given last.
QString UniqueComponentName(const TComponent* owner, const QString& className, int after = 0);
// The name of a field object: the data set's name, "_", and the field name with blanks (and
// any other character a name cannot hold) as underscores: Table1_Cust_No.
QString FieldComponentName(const QString& dataSetName, const QString& fieldName);
// Names a new field object FieldComponentName(...), or that followed by 1, 2, ... when its
// owner already has a component of that name.
void SetUniqueFieldName(TComponent* field, const QString& dataSetName, const QString& fieldName);

// Clears the list and adds the 16 FontSizes as decimal texts, in order.
void FillFontSizes(QStringList& items);
void FillFontSizes(QComboBox* list);
// Any list with an Items string list (TDropDown).
template <class TList, class = decltype(std::declval<TList*>()->SetItems(QStringList()))>
void FillFontSizes(TList* list)
{
    QStringList items;
    FillFontSizes(items);
    list->SetItems(items);
}

// The integer a font-size text begins with: leading blanks and a sign allowed, 0 when it begins
// with no digit ("12pt" is 12).
int LeadingInteger(const QString& text);

// True exactly for "true" without regard to case; no blanks are trimmed.
bool StrToBool(const QString& s);
// "true" or "false".
QString BoolToStr(bool b);

// Whether the Shift or Ctrl key is down now.
bool IsShiftDown();
bool IsCtrlDown();
