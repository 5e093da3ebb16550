#include "platform/components/form.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/qtdialoghandler.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include "../../modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// A form of our own with the modal result property the seam reads.
class TResultForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    int ModalResult() const { return m_result; }
    void SetModalResult(int value)
    {
        // The result is stored before the form hides, so code that reacts to the hiding already
        // finds it. Setting mrNone leaves the form open.
        m_result = value;
        if (value != mrNone)
            hide();
    }

private:
    int m_result = mrNone;
};

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void buttonsAndResults_data();
    void buttonsAndResults();
    void captionsOfMessageBoxes_data();
    void captionsOfMessageBoxes();
    void scriptAnswersInOrder();
    void scriptNotesWhatDoesNotFit();
    void scriptedHandlerInstallsItselfWhileItLives();
    void nameFilters_data();
    void nameFilters();
    void defaultExtension_data();
    void defaultExtension();
    void qtMessageBox_data();
    void qtMessageBox();
    void qtFileDialog();
    void qtOpenDialogCarriesTheReadOnlyBox_data();
    void qtOpenDialogCarriesTheReadOnlyBox();
    void qtColorDialog();
    void scriptAnswersTheFormsShowModal();
    void qtShowModalOfForm();
    void qtShowModalOfOwnForm();
    void qtShowModalOfDialog();
    void qtShowModalOfFormDestroyedWhileOpen();
};

void TestDialogs::buttonsAndResults_data()
{
    // The flags and results travel through the table as int, and the test casts them back to their
    // own type.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("offered");
    QTest::newRow("yes of yes/no/cancel") << int(mbYesNoCancel) << mrYes << true;
    QTest::newRow("no of yes/no/cancel") << int(mbYesNoCancel) << mrNo << true;
    QTest::newRow("ok is not among yes/no") << int(mbYesNo) << mrOk << false;
    // Closing the box answers Cancel whatever buttons it has.
    QTest::newRow("cancel of a plain OK box") << int(mbOK) << mrCancel << true;
    QTest::newRow("ok of ok/cancel") << int(mbOKCancel) << mrOk << true;
    QTest::newRow("retry of abort/retry/ignore") << int(mbAbortRetryIgnore) << mrRetry << true;
    QTest::newRow("all") << int(mbYes | mbAll) << mrAll << true;
    // Help is a button without a modal result, so mrNone does not count as offered.
    QTest::newRow("help gives no result") << int(mbHelp) << mrNone << false;
}

void TestDialogs::buttonsAndResults()
{
    QFETCH(int, buttons);
    QFETCH(int, result);
    QFETCH(bool, offered);
    QCOMPARE(ButtonsOffer(TMsgDlgButtons(buttons), result), offered);
}

void TestDialogs::captionsOfMessageBoxes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("warning") << int(mtWarning) << QStringLiteral("Warning");
    QTest::newRow("error") << int(mtError) << QStringLiteral("Error");
    QTest::newRow("information") << int(mtInformation) << QStringLiteral("Information");
    QTest::newRow("confirmation") << int(mtConfirmation) << QStringLiteral("Confirm");
    QTest::newRow("custom: the application")
        << int(mtCustom) << QCoreApplication::applicationName();
}

void TestDialogs::captionsOfMessageBoxes()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    // Constructing the handler installs it, so the MessageDlg call below goes to the script and
    // opens no window.
    TScriptedDialogHandler dialogs;
    dialogs.AnswerMessage(mrOk);
    QCOMPARE(MessageDlg(QStringLiteral("text"), TMsgDlgType(type), mbOK), mrOk);
    QCOMPARE(dialogs.Requests().at(0).message.caption, caption);
    QCOMPARE(dialogs.Requests().at(0).message.type, TMsgDlgType(type));
}

void TestDialogs::scriptAnswersInOrder()
{
    TScriptedDialogHandler dialogs;
    QWidget form;
    form.setObjectName(QStringLiteral("frmConfig"));
    QLineEdit* edit = new QLineEdit(&form);
    // Queues nine answers for the nine calls below, used up in this order. The text given with a
    // message answer need only be part of the message shown: "Save report now" occurs within the
    // longer question. The name given with the modal answer is the object name of the form.
    dialogs.AnswerMessage(mrNo, QStringLiteral("Save report now"))
        .AnswerFile(QStringLiteral("/tmp/a.ktx"), 2)
        .CancelFile()
        .AnswerColor(Qt::red)
        .CancelColor()
        .AnswerFont(QFont(QStringLiteral("Serif"), 14))
        .AnswerPrinter(true)
        .AnswerModal(
            mrOk, [edit](QWidget*) { edit->setText(QStringLiteral("typed")); },
            QStringLiteral("frmConfig"))
        .AnswerMessage(mrOk);

    QCOMPARE(MessageDlg(QStringLiteral("Report has changed ! \nSave report now ?"), mtConfirmation,
                        mbYesNoCancel),
             mrNo);
    TFileRequest open;
    open.caption = QStringLiteral("Open");
    open.filter = QStringLiteral("Kelmar report|*.KRP;*.KTX");
    const TFileAnswer chosen = FileDialog(open);
    QVERIFY(chosen.accepted);
    QCOMPARE(chosen.fileName(), QStringLiteral("/tmp/a.ktx"));
    QCOMPARE(chosen.filterIndex, 2);
    QVERIFY(!FileDialog(open).accepted);
    // The start colour is blue, so red can only have come from the script.
    QCOMPARE(ColorDialog(Qt::blue), std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(ColorDialog(Qt::blue), std::nullopt);
    QCOMPARE(FontDialog(QFont()).value().pointSize(), 14);
    QPrinter printer;
    QVERIFY(PrinterDialog(printer, TPrinterDialogKind::Setup));
    // The scripted action runs before the call returns, standing in for a user who types into the
    // form. The form itself is not left visible.
    QCOMPARE(ShowModalForm(&form), mrOk);
    QCOMPARE(edit->text(), QStringLiteral("typed"));
    QVERIFY(!form.isVisible());
    ShowMessage(QStringLiteral("done"));

    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(u'\n')));
    // None left over and nine requests recorded: calls and answers matched one to one.
    QCOMPARE(dialogs.PendingAnswers(), 0);
    QCOMPARE(dialogs.Requests().size(), 9);
    // Requests are numbered from 0 in the order of the calls, cancelled dialogs included: 1 is the
    // first file dialog, 6 the printer dialog and 7 the form.
    QCOMPARE(dialogs.Requests().at(1).file.filter, open.filter);
    QCOMPARE(dialogs.Requests().at(6).printer, TPrinterDialogKind::Setup);
    QCOMPARE(dialogs.Requests().at(7).formName, QStringLiteral("frmConfig"));
    QCOMPARE(dialogs.MessageTexts().last(), QStringLiteral("done"));
}

void TestDialogs::scriptNotesWhatDoesNotFit()
{
    TScriptedDialogHandler dialogs;
    // Nothing scripted: the box is answered as closed.
    QCOMPARE(MessageDlg(QStringLiteral("surprise"), mtError, mbOK), mrCancel);
    // A colour dialog where a message box was expected: the answer stays for the next box.
    dialogs.AnswerMessage(mrYes);
    QCOMPARE(ColorDialog(Qt::white), std::nullopt);
    QCOMPARE(dialogs.PendingAnswers(), 1);
    // A result the box has no button for, and a text that does not match.
    dialogs.AnswerMessage(mrYes, QStringLiteral("other text"));
    QCOMPARE(MessageBox(QStringLiteral("Skip the error?"), QStringLiteral("???"), mbOKCancel),
             mrYes);
    QCOMPARE(MessageBox(QStringLiteral("Skip the error?"), QStringLiteral("???"), mbOKCancel),
             mrYes);
    QCOMPARE(dialogs.Requests().last().message.caption, QStringLiteral("???"));
    // A form of another name than scripted.
    QWidget form;
    form.setObjectName(QStringLiteral("frmAbout"));
    dialogs.AnswerModal(mrOk, {}, QStringLiteral("frmConfig"));
    QCOMPARE(ShowModalForm(&form), mrOk);
    // A read-only box ticked on a dialog that offers none: the file opens, not read-only.
    dialogs.AnswerFileReadOnly(QStringLiteral("/reports/a.KTX"));
    TFileRequest open;
    open.caption = QStringLiteral("Open report");
    const TFileAnswer opened = FileDialog(open);
    QVERIFY(opened.accepted);
    QVERIFY(!opened.readOnly);

    const QStringList problems = dialogs.Problems();
    QCOMPARE(problems.size(), 7);
    QVERIFY(problems.at(0).contains(QStringLiteral("surprise")));
    QVERIFY(problems.at(1).contains(QStringLiteral("colour dialog")));
    QVERIFY(problems.at(2).contains(QStringLiteral("no button")));
    QVERIFY(problems.at(3).contains(QStringLiteral("other text")));
    QVERIFY(problems.at(4).contains(QStringLiteral("no button")));
    QVERIFY(problems.at(5).contains(QStringLiteral("frmAbout")));
    QVERIFY(problems.at(6).contains(QStringLiteral("no read-only box")));
}

void TestDialogs::scriptedHandlerInstallsItselfWhileItLives()
{
    // The handler in place before any script, which must be back at the end.
    TDialogHandler* before = &DialogHandler();
    {
        TScriptedDialogHandler outer;
        QCOMPARE(&DialogHandler(), static_cast<TDialogHandler*>(&outer));
        {
            TScriptedDialogHandler inner;
            QCOMPARE(&DialogHandler(), static_cast<TDialogHandler*>(&inner));
        }
        // The destroyed inner handler has given way to the one installed before it.
        QCOMPARE(&DialogHandler(), static_cast<TDialogHandler*>(&outer));
        TScriptedDialogHandler other;
        // The other handler was installed last, yet the scope brings the outer one back to the
        // front. At the closing brace the objects go in reverse order: scope, other, outer.
        TDialogHandlerScope scope(outer);
        QCOMPARE(&DialogHandler(), static_cast<TDialogHandler*>(&outer));
    }
    QCOMPARE(&DialogHandler(), before);
    QVERIFY(dynamic_cast<TQtDialogHandler*>(before));
}

void TestDialogs::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // Patterns are listed in both cases, so a file system that tells cases apart still shows
    // report.krp for *.KRP.
    QTest::newRow("two patterns") << QStringLiteral("Kelmar report|*.KRP;*.KTX")
                                  << QStringList{
                                         QStringLiteral("Kelmar report (*.KRP *.krp *.KTX *.ktx)")};
    QTest::newRow("two filters")
        << QStringLiteral("Kelmar report as Text|*.KTX|Kelmar report as binary|*.KRP")
        << QStringList{QStringLiteral("Kelmar report as Text (*.KTX *.ktx)"),
                       QStringLiteral("Kelmar report as binary (*.KRP *.krp)")};
    // Outside Windows, "*.*" would leave out names without a dot, so it becomes "*".
    QTest::newRow("every file") << QStringLiteral("All files|*.*")
                                << QStringList{QStringLiteral("All files (*)")};
    // A mixed-case pattern yields three forms: as written, lower and upper. With *.KRP two of them
    // coincide, and the duplicate is dropped.
    QTest::newRow("mixed case pattern")
        << QStringLiteral("Pictures|*.Bmp")
        << QStringList{QStringLiteral("Pictures (*.Bmp *.bmp *.BMP)")};
    QTest::newRow("empty") << QString() << QStringList();
    // A label with no pattern gives no filter at all, not one that matches nothing.
    QTest::newRow("label without patterns") << QStringLiteral("Report|") << QStringList();
    QTest::newRow("odd count: last label dropped")
        << QStringLiteral("A|*.a|B") << QStringList{QStringLiteral("A (*.a *.A)")};
}

void TestDialogs::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(TQtDialogHandler::NameFilters(filter), expected);
}

void TestDialogs::defaultExtension_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("save: added") << int(TFileRequest::Save) << QStringLiteral("report")
                                 << QStringLiteral("report.KTX");
    QTest::newRow("save: own extension kept")
        << int(TFileRequest::Save) << QStringLiteral("report.txt") << QStringLiteral("report.txt");
    // Both plain and plain.KTX exist in the test directory. The name as typed wins, so the
    // extension is not added.
    QTest::newRow("open: existing file without extension")
        << int(TFileRequest::Open) << QStringLiteral("plain") << QStringLiteral("plain");
    // No file is called only, but only.KTX exists, so the extension is added.
    QTest::newRow("open: the file with the extension")
        << int(TFileRequest::Open) << QStringLiteral("only") << QStringLiteral("only.KTX");
    // With neither file present the typed name stays unchanged, unlike when saving.
    QTest::newRow("open: neither exists")
        << int(TFileRequest::Open) << QStringLiteral("none") << QStringLiteral("none");
}

void TestDialogs::defaultExtension()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Opening for writing creates the empty file, and the QFile closes it when it goes out of
    // scope.
    for (const char* name : {"plain", "plain.KTX", "only.KTX"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TFileRequest request;
    request.kind = TFileRequest::TKind(kind);
    request.defaultExt = QStringLiteral("KTX");
    QCOMPARE(TQtDialogHandler::WithDefaultExt(dir.filePath(typed), request),
             dir.filePath(expected));
}

void TestDialogs::qtMessageBox_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("press"); // a button text, or "escape"
    QTest::addColumn<int>("expected");
    QTest::newRow("no") << int(mbYesNoCancel) << QStringLiteral("&No") << mrNo;
    QTest::newRow("escape means cancel")
        << int(mbYesNoCancel) << QStringLiteral("escape") << mrCancel;
    // A box without a Cancel button must still answer Escape; Yes/No gives No.
    QTest::newRow("escape without cancel means no")
        << int(mbYesNo) << QStringLiteral("escape") << mrNo;
    QTest::newRow("ok of ok/cancel") << int(mbOKCancel) << QStringLiteral("&OK") << mrOk;
    QTest::newRow("all") << int(mbYes | mbAll) << QStringLiteral("&All") << mrAll;
}

void TestDialogs::qtMessageBox()
{
    QFETCH(int, buttons);
    QFETCH(QString, press);
    QFETCH(int, expected);
    QString shownText;
    auto driver = WhenModal<QMessageBox>(QStringLiteral("the message box"), [&](QMessageBox* box) {
        shownText = box->text();
        if (press == QLatin1String("escape"))
            return QTest::keyClick(box, Qt::Key_Escape);
        for (QAbstractButton* button : box->buttons())
            if (QString(button->text()).remove(u'&') == QString(press).remove(u'&'))
                return button->click();
        QFAIL(qPrintable(QStringLiteral("the box has no button ") + press));
    });
    QCOMPARE(MessageDlg(QStringLiteral("Question?"), mtConfirmation, TMsgDlgButtons(buttons)),
             expected);
    QCOMPARE(shownText, QStringLiteral("Question?"));
}

void TestDialogs::qtFileDialog()
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("report.KTX")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.caption = QStringLiteral("Save report");
    request.filter = QStringLiteral("Kelmar report as Text|*.KTX|Kelmar report as binary|*.KRP");
    request.filterIndex = 2;
    request.defaultExt = QStringLiteral("KRP");
    request.initialDir = dir.path();
    QString shownFilter;
    {
        // The name is typed where the user types it: in the box that has the focus once the
        // dialog is active. (Selecting a file from code is ignored while that box has it.)
        auto driver =
            WhenModal<QFileDialog>(QStringLiteral("the save dialog"), [&](QFileDialog* dialog) {
                shownFilter = dialog->selectedNameFilter();
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY2(name, "the file name box has no focus");
                name->setText(QStringLiteral("new"));
                static_cast<QDialog*>(dialog)->accept();
            });
        const TFileAnswer answer = FileDialog(request);
        QVERIFY(answer.accepted);
        QCOMPARE(shownFilter, QStringLiteral("Kelmar report as binary (*.KRP *.krp)"));
        QCOMPARE(answer.filterIndex, 2);
        QCOMPARE(answer.fileName(), dir.filePath(QStringLiteral("new.KRP")));
    }
    auto cancel = WhenModal<QFileDialog>(QStringLiteral("the save dialog"), &QFileDialog::reject);
    QVERIFY(!FileDialog(request).accepted);
}

void TestDialogs::qtOpenDialogCarriesTheReadOnlyBox_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked: the file opens read-only") << true << true;
    QTest::newRow("left as it is: unticked") << true << false;
    QTest::newRow("not offered: no box") << false << false;
}

void TestDialogs::qtOpenDialogCarriesTheReadOnlyBox()
{
    QFETCH(bool, offered);
    QFETCH(bool, ticked);
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("letter.rtf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    TFileRequest request;
    request.caption = QStringLiteral("Open");
    request.initialDir = dir.path();
    request.fileMustExist = true;
    request.offerReadOnly = offered;
    bool hadBox = false;
    auto driver =
        WhenModal<QFileDialog>(QStringLiteral("the open dialog"), [&](QFileDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("ReadOnlyBox"));
            hadBox = box && box->isVisible();
            if (box) {
                QVERIFY(!box->isChecked());
                QCOMPARE(box->text(), QStringLiteral("Open as &read-only"));
                if (ticked)
                    box->click();
                if (offered && !ticked) {
                    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
                    QDir().mkpath(folder);
                    QVERIFY(dialog->grab().save(folder + QStringLiteral("/open-read-only.png")));
                }
            }
            auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY2(name, "the file name box has no focus");
            name->setText(QStringLiteral("letter.rtf"));
            static_cast<QDialog*>(dialog)->accept();
        });
    const TFileAnswer answer = FileDialog(request);
    QVERIFY(answer.accepted);
    QCOMPARE(answer.fileName(), dir.filePath(QStringLiteral("letter.rtf")));
    QCOMPARE(hadBox, offered);
    QCOMPARE(answer.readOnly, ticked);
}

void TestDialogs::qtColorDialog()
{
    {
        auto driver =
            WhenModal<QColorDialog>(QStringLiteral("the colour dialog"), [](QColorDialog* dialog) {
                dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                static_cast<QDialog*>(dialog)->accept();
            });
        QCOMPARE(ColorDialog(Qt::white), std::optional<QColor>(QColor(0x12, 0x34, 0x56)));
    }
    auto cancel =
        WhenModal<QColorDialog>(QStringLiteral("the colour dialog"), &QColorDialog::reject);
    QCOMPARE(ColorDialog(Qt::white), std::nullopt);
}

void TestDialogs::scriptAnswersTheFormsShowModal()
{
    TForm form(nullptr);
    form.setObjectName(QStringLiteral("frmProperties"));
    {
        TScriptedDialogHandler dialogs;
        dialogs.AnswerModal(mrYes, {}, QStringLiteral("frmProperties"));
        QCOMPARE(form.ShowModal(), mrYes);
        QVERIFY(!form.isVisible());
        QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(u'\n')));
    }
    // Without the script the form runs its own loop again.
    auto driver =
        WhenModal(QStringLiteral("the form"), &form, [&](QWidget*) { form.SetModalResult(mrNo); });
    QCOMPARE(form.ShowModal(), mrNo);
}

void TestDialogs::qtShowModalOfForm()
{
    TForm form(nullptr);
    auto driver =
        WhenModal(QStringLiteral("the form"), &form, [&](QWidget*) { form.SetModalResult(mrAll); });
    QCOMPARE(ShowModalForm(&form), mrAll);
    QVERIFY(!form.isVisible());
}

void TestDialogs::qtShowModalOfOwnForm()
{
    {
        TResultForm form;
        auto driver = WhenModal(QStringLiteral("the form"), &form,
                                [&](QWidget*) { form.SetModalResult(mrYes); });
        QCOMPARE(ShowModalForm(&form), mrYes);
        QVERIFY(driver.Answered());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.windowModality(), Qt::NonModal);
    }
    // Closed without a result: Cancel, as a closed form gives.
    TResultForm closed;
    auto driver = WhenModal(QStringLiteral("the form"), &closed, [&](QWidget*) { closed.close(); });
    QCOMPARE(ShowModalForm(&closed), mrCancel);
}

void TestDialogs::qtShowModalOfDialog()
{
    QDialog dialog;
    {
        auto accept =
            WhenModal(QStringLiteral("the dialog"), &dialog, [&](QWidget*) { dialog.accept(); });
        QCOMPARE(ShowModalForm(&dialog), mrOk);
    }
    auto reject =
        WhenModal(QStringLiteral("the dialog"), &dialog, [&](QWidget*) { dialog.reject(); });
    QCOMPARE(ShowModalForm(&dialog), mrCancel);
}

void TestDialogs::qtShowModalOfFormDestroyedWhileOpen()
{
    QPointer<TResultForm> form = new TResultForm;
    auto driver =
        WhenModal(QStringLiteral("the form"), form, [&](QWidget*) { form->deleteLater(); });
    QCOMPARE(ShowModalForm(form), mrCancel);
    QVERIFY(form.isNull());
    QCOMPARE(ShowModalForm(nullptr), mrCancel);
}

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
