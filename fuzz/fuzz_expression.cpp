// The expression parser and evaluator, and the number and date masks: the first line is an
// expression, the rest a mask.

#include "fuzzsupport.h"

#include "platform/db/dateformat.h"
#include "platform/db/numberformat.h"
#include "platform/report/evaluator.h"

#include <QDateTime>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    // Only the first line feed splits the input; later ones stay in the mask. "A+1\n0.00" gives
    // expression "A+1" and mask "0.00"; without a line feed the whole input is the expression and
    // the mask is empty.
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString expression = cut < 0 ? text : text.left(cut);
    const QString mask = cut < 0 ? QString() : text.mid(cut + 1);
    TQRRunInfo info;
    info.PageNumber = 3;
    info.DetailNumber = 7;
    info.ReportTitle = QStringLiteral("Fuzz");
    // A fixed moment and the C locale keep a replayed input from depending on the clock or the
    // machine's settings.
    info.Now = QDateTime(QDate(2024, 2, 29), QTime(13, 5, 6, 7));
    info.Locale = QLocale::c();
    TQREvaluator evaluator;
    evaluator.SetRunInfo(&info);
    if (evaluator.Prepare(expression)) {
        (void)evaluator.Value();
        evaluator.DoAggregate();
        evaluator.DoAggregate();
        (void)evaluator.Value();
        evaluator.Reset();
    }
    // Zero, both signs, a value past 2^53 and one that rounds to zero in short masks.
    for (double value : {0.0, -1.5, 1234.5678, 1e17, -9.99e-10})
        (void)FormatFloat(mask, value, QLocale::c());
    (void)FormatDateTime(mask, info.Now, QLocale::c());
    return 0;
}
