// Dragging many selected labels through the real designer: 500 labels on a detail band are
// selected, pressed on and moved by 100 mouse steps. Each step is timed from the mouse event
// until the window has repainted; prints the median and the worst step, and the first one,
// then the press before the steps and the release that moves the labels.
//
//   bench_drag [labels] [steps]     (default 500 100)

#include "benchsupport.h"
#include "design/designer.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/selection.h"
#include "platform/components/application.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

// Builds the designer inside the process, opens a new report through the main window, fills a
// detail band with labels and selects them all. Synthetic mouse events then go to the first label
// alone, so the rest of the selection can move only through the designer's own handling. One timer
// is restarted for the press, each move and the release, and each reading includes the event
// processing that follows. Setup failures return 1 before anything is measured.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchSupport::UseOwnEnvironment(home);
    QApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 1, so labels.first() and times.front()
    // below have an element.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int steps = argc > 2 ? std::max(1, atoi(argv[2])) : 100;

    InitializeUnits();
    TScriptedDialogHandler dialogs;
    auto application = std::make_unique<TApplication>();
    CreateLongLivedForms(*application);
    TfrmKelmar* main = frmKelmar;
    main->show();
    main->KelNewClick();
    auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
    if (!form)
        return 1;
    form->resize(1100, 800);
    form->show();
    // A window that is not yet exposed does not paint, and the steps would then be timed without
    // their repaint.
    if (!QTest::qWaitForWindowExposed(form))
        return 1;

    TQuickRep* report = form->Report;
    TQRBand* detail = report->CreateBand(QRTypes::rbDetail);
    detail->SetName(QStringLiteral("DetailBand1"));
    constexpr int columns = 20;
    // Rounds up, so a partly filled row counts: 500 labels give 25 rows, 501 give 26. With 25 rows
    // the band is 470 high and the last row ends at 6 + 24 * 18 + 12 = 450.
    const int rows = (count + columns - 1) / columns;
    detail->SetBounds(detail->Left(), detail->Top(), detail->Width(), rows * 18 + 20);
    SetDesignMode(detail);
    QList<TQRLabel*> labels;
    for (int i = 0; i < count; ++i) {
        auto* l = new TQRLabel(form);
        l->SetName(QStringLiteral("Label%1").arg(i + 1));
        l->SetAutoSize(false);
        l->SetCaption(QStringLiteral("L%1").arg(i + 1));
        l->SetParent(detail);
        l->SetBounds(10 + (i % columns) * 34, 6 + (i / columns) * 18, 30, 12);
        SetDesignMode(l);
        labels.append(l);
    }
    form->Selection->Clear();
    for (TQRLabel* l : labels)
        form->Selection->Append(l);
    // Works off the events left by the setup, which would otherwise be counted in the press.
    QCoreApplication::processEvents();

    TQRLabel* grip = labels.first();
    const QPoint start = grip->rect().center();
    QElapsedTimer timer;
    timer.start();
    QTest::mousePress(grip, Qt::LeftButton, {}, start);
    QCoreApplication::processEvents();
    const double press = timer.nsecsElapsed() / 1e6;
    std::vector<double> times;
    for (int i = 1; i <= steps; ++i) {
        timer.start();
        // The offset is taken from the press point and differs at every step: step 39 is at (39,
        // 9), step 40 back at (0, 10).
        QTest::mouseMove(grip, start + QPoint(i % 40, i / 4));
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    timer.start();
    // Releases where the last step left the mouse, (20, 25) after 100 steps.
    QTest::mouseRelease(grip, Qt::LeftButton, {}, start + QPoint(steps % 40, steps / 4));
    QCoreApplication::processEvents();
    const double release = timer.nsecsElapsed() / 1e6;
    // Read before the sort, which loses the order of the steps.
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("%d labels, %d steps: median %.2f ms  worst %.2f ms  first %.2f ms  (moved %s)"
                "  press %.2f ms  release %.2f ms\n",
                count, steps, times[times.size() / 2], times.back(), first,
                grip->x() != 10 || grip->y() != 6 ? "yes" : "no", press, release);
    return 0;
}
