// Opening a report of many labels as File Open opens it: a report file of the given number of
// labels, on bands of at most 1,000, is read into a new design window through the main window,
// several times over. Prints the median, fastest and slowest open, and the medians of the
// window's first paint and of its closing.
//
//   bench_open [runs] [labels...]     (default 5 runs of 5000, 10000 and 19979 labels)

#include "benchsupport.h"
#include "manylabels.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "platform/components/application.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchSupport::UseOwnEnvironment(home);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(0, atoi(argv[i])));
    if (sizes.empty())
        sizes = {5000, 10000, 19979};

    InitializeUnits();
    TScriptedDialogHandler dialogs;
    auto application = std::make_unique<TApplication>();
    CreateLongLivedForms(*application);
    TfrmKelmar* main = frmKelmar;
    main->show();

    for (const int labels : sizes) {
        QList<int> perBand(labels / 1000, 1000);
        if (labels % 1000 || perBand.isEmpty())
            perBand.append(labels % 1000);
        const QString fileName = home.filePath(QStringLiteral("many%1.KTX").arg(labels));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.write(BenchSupport::ManyLabelsReport(perBand)) || !file.flush())
            return 1;
        file.close();
        std::vector<double> opens;
        std::vector<double> closes;
        std::vector<double> paints;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const bool opened = main->KelOpenFile(fileName);
            opens.push_back(Ms(timer));
            auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
            if (!opened || !form || form->FileName.isEmpty()) {
                std::printf("%d labels: not opened: %s\n", labels,
                            qPrintable(dialogs.MessageTexts().join(QLatin1Char(' '))));
                return 1;
            }
            // Shown as the event loop shows it, before it is closed.
            timer.start();
            QCoreApplication::processEvents();
            form->grab();
            paints.push_back(Ms(timer));
            timer.start();
            delete form;
            QCoreApplication::processEvents();
            closes.push_back(Ms(timer));
        }
        std::printf("%d labels, %lld bands, %d runs: open median %.1f ms  fastest %.1f ms  "
                    "slowest %.1f ms  first paint median %.1f ms  close median %.1f ms\n",
                    labels, qlonglong(perBand.size()), runs, Median(opens),
                    *std::min_element(opens.begin(), opens.end()),
                    *std::max_element(opens.begin(), opens.end()), Median(paints), Median(closes));
        std::fflush(stdout);
    }
    return 0;
}
