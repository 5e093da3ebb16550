#include "kelbasic.h"

#include "platform/components/component.h"
#include "platform/db/session.h"
#include "platform/resources/stringtable.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QSignalBlocker>

namespace {

// The platform's table has one identifier more (VIETNAMESE_CHARSET) than reports are offered.
const char* const kDesignCharsets[] = {
    "ANSI_CHARSET",        "DEFAULT_CHARSET", "SYMBOL_CHARSET",  "MAC_CHARSET",
    "SHIFTJIS_CHARSET",    "HANGEUL_CHARSET", "JOHAB_CHARSET",   "GB2312_CHARSET",
    "CHINESEBIG5_CHARSET", "GREEK_CHARSET",   "TURKISH_CHARSET", "HEBREW_CHARSET",
    "ARABIC_CHARSET",      "BALTIC_CHARSET",  "RUSSIAN_CHARSET", "THAI_CHARSET",
    "EASTEUROPE_CHARSET",  "OEM_CHARSET",
};

} // namespace

void ResetDesignSettings()
{
    // These values repeat the initializers in the header; a default changed in one place must be
    // changed in the other.
    GridX = 10;
    GridY = 10;
    GridOn = false;
    KeepInParent = false;
    AutoHide = false;
    ShowBandNames = false;
    DefCharSet = QStringLiteral("DEFAULT_CHARSET");
}

void InitKelBasic()
{
    AppTitle = LoadText(32000) + QStringLiteral("  ") + LoadText(32001);
    PrimaryText = LoadText(32028);
    NoneEntryText = LoadText(32031);
    FilesRootText = LoadText(32029);
    DataModuleFilesRootText = LoadText(32030);
    ReportFilterText = LoadText(32036);
    DataModuleFilterText = LoadText(32037);
    SpeedCategoryNames = {LoadMessageText(32038), LoadMessageText(32066), LoadMessageText(32090),
                          LoadMessageText(32102)};
    UntitledText = LoadText(32032);
    // Callers see bands first, so the string numbers do not run in order here.
    PaletteCategoryNames = {LoadText(32034), LoadText(32033), LoadText(32035)};
}

QStringList DesignCharsetIdents()
{
    QStringList names;
    for (const char* name : kDesignCharsets)
        names.append(QString::fromLatin1(name));
    return names;
}

TFontCharset CharsetFromIdent(const QString& ident)
{
    // Only offered names reach the platform's lookup, so VIETNAMESE_CHARSET gives DEFAULT_CHARSET
    // although the platform knows it.
    for (const char* name : kDesignCharsets)
        if (ident.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return IdentToCharset(ident).value_or(TFontCharset(DEFAULT_CHARSET));
    return DEFAULT_CHARSET;
}

TDatabase* OpenSessionDatabase(const QString& name)
{
    return Session().OpenDatabase(name);
}

QString UniqueComponentName(const TComponent* owner, const QString& className, int after)
{
    const QString base = className.mid(1);
    // Of ComponentCount() + 1 numbers at least one is free, so this ends.
    for (int i = std::max(0, after) + 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!owner || !owner->FindComponent(name))
            return name;
    }
}

void SetUniqueName(TComponent* component)
{
    if (!component->Owner())
        throw EComponentError(
            QStringLiteral("%1 has no owner to be named in").arg(component->ClassName()));
    component->SetName(UniqueComponentName(component->Owner(), component->ClassName()));
}

QString FieldComponentName(const QString& dataSetName, const QString& fieldName)
{
    QString name = dataSetName + u'_' + fieldName;
    for (QChar& c : name) {
        // Only ASCII letters and digits pass, so an accented letter becomes an underscore too.
        // Different fields can end up alike: "Cust No" and "Cust-No" both give Cust_No, which
        // SetUniqueFieldName tells apart by number.
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'_';
        if (!allowed)
            c = u'_';
    }
    return name;
}

void SetUniqueFieldName(TComponent* field, const QString& dataSetName, const QString& fieldName)
{
    const QString base = FieldComponentName(dataSetName, fieldName);
    const TComponent* owner = field->Owner();
    QString name = base;
    for (int i = 1; owner; ++i) {
        const TComponent* other = owner->FindComponent(name);
        // The field itself may already hold the name, which counts as free, so naming it again
        // does not add a number.
        if (!other || other == field)
            break;
        name = base + QString::number(i);
    }
    field->SetName(name);
}

void FillFontSizes(QStringList& items)
{
    items.clear();
    for (qint32 size : FontSizes)
        items.append(QString::number(size));
}

void FillFontSizes(QComboBox* list)
{
    QStringList items;
    FillFontSizes(items);
    list->clear();
    list->addItems(items);
}

bool StrToBool(const QString& s)
{
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString BoolToStr(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

bool IsShiftDown()
{
    // Asks the window system for the present key state, where keyboardModifiers() would give the
    // state as of the last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool IsCtrlDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

int LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 result = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        // " -12pt" skips the blank, notes the sign, builds 1 and then 12, stops at "p" and returns
        // -12. The cap is applied after each digit, so the result stays within a million either
        // way however long the text is.
        result = result * 10 + (text.at(i).unicode() - '0');
        // A size past any real one stops growing instead of wrapping.
        if (result > 1000000)
            result = 1000000;
    }
    return int(negative ? -result : result);
}
