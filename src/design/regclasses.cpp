/*
 * Fills the registry in one pass: category texts are looked up first, classes are registered under
 * them, then hint ids are attached by class name. The registry itself shows whether this was done,
 * so no separate flag is kept.
 */
#include "regclasses.h"

#include "classregistry.h"
#include "kelbasic.h"
#include "kelcomps.h"
#include "platform/db/datasource.h"
#include "platform/db/dbregister.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/report/qrimage.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/qrshape.h"
#include "platform/report/quickrep.h"
#include "platform/resources/stringtable.h"
#include "qrheader.h"
#include "qrname.h"

namespace {

// A non-empty entry in PaletteCategoryNames wins, otherwise the text with the given id is used.
// Callers pass 0 to 2, so the list needs at least three entries.
QString categoryName(int index, int id)
{
    const QString name = PaletteCategoryNames.at(index);
    return name.isEmpty() ? LoadText(id) : name;
}

// Classes are matched by name as text, so the compiler does not notice a renamed class. A class
// added to a palette page needs an entry here for its hint.
void SetClassHints()
{
    static const std::pair<const char*, int> hints[] = {
        {"TQRSubDetail", 32365},  {"TQRBand", 32366},    {"TQRChildBand", 32367},
        {"TQRGroup", 32368},      {"TQRLabel", 32369},   {"TQRExpr", 32370},
        {"TQRSysData", 32371},    {"TQRMemo", 32372},    {"TQRRichText", 32373},
        {"TQRShape", 32374},      {"TQRImage", 32375},   {"TQRDBText", 32376},
        {"TQRDBRichText", 32377}, {"TQRDBImage", 32378}, {"TQrHeader", 32379},
        {"TQrLine", 32380},       {"TQrFooter", 32381},  {"TKelQrDbText", 32376},
    };
    for (const auto& [className, id] : hints)
        SetClassHint(QString::fromLatin1(className), id);
}

} // namespace

void RegisterKelStartupClasses()
{
    // TQRLabel stands for the whole set: registering it elsewhere beforehand would skip everything
    // below.
    if (FindInfoRec(QStringLiteral("TQRLabel")))
        return;
    RegisterGraphicsTypes();
    const QString bands = categoryName(0, 32034);
    const QString controls = categoryName(1, 32033);
    const QString extra = categoryName(2, 32035);
    RegisterKelClasses<TQRSubDetail, TQRBand, TQRChildBand, TQRGroup>(bands);
    RegisterKelClasses<TQRLabel, TQRDBText, TQRExpr, TQRSysData, TQRMemo, TQRRichText>(controls);
    RegisterKelClasses<TQRDBRichText, TQRShape, TQRImage, TQRDBImage>(controls);
    RegisterKelClasses<TQrHeader, TQrLine, TQrFooter, TKelQrDbText>(extra);
    RegisterKelClasses<TQuickRep, TQRName>(QString());
    RegisterKelClasses<TTable, TQuery, TDataSource>(QString());
    SetClassHints();
    // Streaming only: the field classes and the rest of the data-access layer, and the bands
    // of other report tools that report files made elsewhere contain.
    RegisterDbClasses();
    // No category is passed here, and the hint table has no entry for these two.
    RegisterClasses<TQRLoopBand, TQRStringsBand>();
}
