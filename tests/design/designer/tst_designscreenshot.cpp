// A picture of the main road of designing: the main window strip above a design window with a
// few controls, two of them selected with their grab handles. Written under the build folder.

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

#include <QDir>
#include <QPainter>
#include <QTest>

// Drives the real windows to make one picture: the main strip is shown, its new-report click opens
// a design window, bands and labels are put on that window's report, and two labels are selected
// by mouse. Both windows are then grabbed and painted one below the other into a PNG. The test
// fails if the design window is not there or not exposed, if the selection is not two controls, or
// if the file cannot be saved; the pixels themselves are compared with nothing.
class tst_DesignScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void mainStripAboveADesignWindow()
    {
        InitializeUnits();
        TScriptedDialogHandler dialogs;
        auto application = std::make_unique<TApplication>();
        // This has to come before frmKelmar is read, because the pointer is used at once.
        CreateLongLivedForms(*application);
        TfrmKelmar* main = frmKelmar;
        main->show();
        main->KelNewClick();
        auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
        QVERIFY(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        TQuickRep* report = form->Report;
        TQRBand* title = report->CreateBand(QRTypes::rbTitle);
        title->SetName("TitleBand1");
        TQRBand* detail = report->CreateBand(QRTypes::rbDetail);
        detail->SetName("DetailBand1");
        // AutoSize goes off before the caption and the bounds are set, so the label keeps the
        // rectangle passed in instead of shrinking to its text.
        auto label = [&](TQRBand* band, const QString& name, const QString& caption, QRect r) {
            auto* l = new TQRLabel(form);
            l->SetName(name);
            l->SetAutoSize(false);
            l->SetCaption(caption);
            l->SetParent(band);
            l->SetBounds(r.x(), r.y(), r.width(), r.height());
            SetDesignMode(l);
            return l;
        };
        label(title, "Heading", "Customer list", {250, 10, 180, 20});
        TQRLabel* name = label(detail, "CustName", "Name", {20, 10, 120, 16});
        label(detail, "CustCity", "City", {170, 10, 100, 16});
        TQRLabel* phone = label(detail, "CustPhone", "Phone", {300, 10, 100, 16});
        SetDesignMode(title);
        SetDesignMode(detail);
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        // Shift adds to the selection that the plain click began; the count of 2 proves that the
        // first label stayed selected.
        QTest::mouseClick(phone, Qt::LeftButton, Qt::ShiftModifier, phone->rect().center());
        QCOMPARE(form->Selection->Count(), 2);

        form->resize(main->width(), 330);
        QCoreApplication::processEvents();
        const QPixmap strip = main->grab();
        const QPixmap window = form->grab();
        // As wide as the wider part and as high as both together; the grey fill shows where one
        // part is narrower.
        QPixmap picture(std::max(strip.width(), window.width()), strip.height() + window.height());
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, strip);
        painter.drawPixmap(0, strip.height(), window);
        painter.end();
        const QString dir = QStringLiteral(KEL_BUILD_DIR) + "/screenshots";
        QDir().mkpath(dir);
        QVERIFY(picture.save(dir + "/main-and-design-window.png"));
    }
};

QTEST_MAIN(tst_DesignScreenshot)
#include "tst_designscreenshot.moc"
