// The component settings dialog on its own, and the design popup's Properties command that runs
// it and spreads its settings over the selection.

#include "../../shell/shellfixture.h"

#include "design/kelbutton.h"
#include "design/selection.h"
#include "editors/componentsettingsdialog.h"
#include "editors/expressionbuilder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A design window with a detail band holding QRLabel1 to QRLabel3.
struct TReportFixture : TShellFixture
{
    // Set up by the constructor. The list is counted from 0 and the names from 1, so labels[0] is
    // QRLabel1 and labels[1] is QRLabel2.
    TfrmKelDesign* form = nullptr;
    TQRBand* band = nullptr;
    QList<TQRLabel*> labels;

    TReportFixture()
    {
        form = NewDesignWindow();
        band = AddBand(form);
        for (int i = 1; i <= 3; ++i) {
            // Being constructed with the form makes the label part of the design window; only
            // SetParentComponent() places it on the band.
            auto* label = new TQRLabel(form);
            label->SetName(QStringLiteral("QRLabel%1").arg(i));
            label->SetParentComponent(band);
            labels.append(label);
        }
        // Cleared after the last label, so that the tests can read the flag as the mark of the
        // dialog's own changes.
        form->Modified = false;
    }

    // The control a row names: "report", "band" or "label" (QRLabel1).
    TControl* Control(const QString& which) const
    {
        // Only "report" and "band" are compared; any other text gives QRLabel1. A new kind of
        // control in the data rows needs its own line here.
        if (which == QLatin1String("report"))
            return form->Report;
        if (which == QLatin1String("band"))
            return band;
        return labels.first();
    }

    // Bands and printables have their hint set through different classes, so the control is tried
    // as one and then as the other. The report is neither: for it the call does nothing, which is
    // why its row in opensOnTheControl_data expects an empty text.
    void SetHint(TControl* control, const QString& hint) const
    {
        if (auto* b = qobject_cast<TQRCustomBand*>(control))
            b->SetHint(hint);
        else if (auto* p = qobject_cast<TQRPrintable*>(control))
            p->SetHint(hint);
    }
};

// The dialog marks a refused name through the edit's palette, so the tests read the colours there
// and need no painted window.
QColor EditBase(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Base);
}

QColor EditText(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Text);
}

// The colour the edit must return to once its text is accepted. It is taken from the dialog and
// not written down here, so the tests hold under any palette.
QColor WindowBase(const QWidget* dialog)
{
    return dialog->palette().color(QPalette::Base);
}

} // namespace

// The dialog is tested in two ways. Most tests build a TfrmProperties and give it a control with
// SetComponent(); the changes then reach that control as they are made. The others set the main
// window's PopupComponent and run KelPropertiesClick(), with a scripted answer closing the dialog,
// because the spreading over the selection happens only there.
class TestComponentSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { RegisterShellTestPalette(); }

    void texts();
    void opensOnTheControl_data();
    void opensOnTheControl();
    void rename_data();
    void rename();
    void correctingADuplicateRenames();
    void expressionIsTheBandsCondition();
    void builderWritesTheBandsCondition_data();
    void builderWritesTheBandsCondition();
    void boxesChangeOnlyTheirBit_data();
    void boxesChangeOnlyTheirBit();
    void closedWithoutOkLocksOnlyThePopupControl();
    void okSpreadsBitsAndHintToTheSelection_data();
    void okSpreadsBitsAndHintToTheSelection();
    void withoutPopupControlNothingOpens();
    void propertiesItemIsEnabled();
    void screenshot();
};

void TestComponentSettings::texts()
{
    TReportFixture fixture;
    TfrmProperties dialog(ApplicationOwner());
    // The texts are compared letter for letter, and the blank at the end of the title belongs to
    // it.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Component settings "));
    QCOMPARE(dialog.size(), QSize(365, 223));
    QCOMPARE(dialog.lbName->text(), QStringLiteral("Name"));
    QCOMPARE(dialog.lbHint->text(), QStringLiteral("Expression"));
    QCOMPARE(dialog.btnExpression->toolTip(), QStringLiteral("Expressionbuilder"));
    QCOMPARE(dialog.cbCantDelete->text(), QStringLiteral("Can't delete this control"));
    QCOMPARE(dialog.cbCantDelete->toolTip(),
             QStringLiteral("This control can't be deleted from the report"));
    QCOMPARE(dialog.cbCantEdit->text(), QStringLiteral("Can't be edited"));
    QCOMPARE(dialog.cbCantEdit->toolTip(),
             QStringLiteral("This control can't be edited all new settings wil be disgarded"));
    QCOMPARE(dialog.cbCantMove->text(), QStringLiteral("Can't be moved"));
    QCOMPARE(dialog.cbCantMove->toolTip(),
             QStringLiteral("This control can't be moved on the report"));
    QCOMPARE(dialog.btnOk->text(), QStringLiteral("&Ok"));
    QCOMPARE(dialog.btnOk->toolTip(), QStringLiteral("Accept these settings"));
    // These are object names, and other tests find the boxes by them, so a renamed widget would
    // break those lookups as well.
    for (const char* name : {"lbName", "Edit1", "lbHint", "Expression", "btnExpression",
                             "cbCantDelete", "cbCantEdit", "cbCantMove", "btnOk"})
        QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name)), name);
}

// Tag holds one lock in each of its low bits: 1 for delete, 2 for edit, 4 for move, in the order
// of the boxes column. So 4 ticks only the last box, and 8 | 2 = 10 ticks only the middle one, as
// 8 has no box.
void TestComponentSettings::opensOnTheControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qint32>("tag");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("expressionLine");
    QTest::addColumn<QList<bool>>("boxes"); // delete, edit, move

    QTest::newRow("label: expression line off")
        << "label" << 0 << "a note" << false << QList<bool>{false, false, false};
    QTest::newRow("band: expression line on, showing its condition")
        << "band" << 4 << "Customers.Country = 'NL'" << true << QList<bool>{false, false, true};
    QTest::newRow("report: bit 8 ticks no box")
        << "report" << (8 | 2) << "" << false << QList<bool>{false, true, false};
}

// The dialog is never shown here. The builder button is therefore asked with isHidden(), which
// tells whether it was hidden on purpose; isVisible() would be false for any control of an unshown
// dialog.
void TestComponentSettings::opensOnTheControl()
{
    QFETCH(QString, control);
    QFETCH(qint32, tag);
    QFETCH(QString, hint);
    QFETCH(bool, expressionLine);
    QFETCH(QList<bool>, boxes);
    TReportFixture fixture;
    TControl* target = fixture.Control(control);
    // Tag and hint have to be in place first, since SetComponent() reads them into the dialog.
    target->SetTag(tag);
    fixture.SetHint(target, hint);

    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(target);
    QCOMPARE(dialog.Edit1->text(), target->Name());
    QCOMPARE(dialog.lbHint->isEnabled(), expressionLine);
    QCOMPARE(dialog.Expression->isEnabled(), expressionLine);
    // The hint is shown even where the line is disabled: the label's "a note" can be read but not
    // changed.
    QCOMPARE(dialog.Expression->text(), hint);
    // The builder serves band conditions only.
    QVERIFY(!dialog.btnExpression->isHidden());
    QCOMPARE(dialog.btnExpression->isEnabled(), expressionLine);
    QCOMPARE(dialog.cbCantDelete->isChecked(), boxes[0]);
    QCOMPARE(dialog.cbCantEdit->isChecked(), boxes[1]);
    QCOMPARE(dialog.cbCantMove->isChecked(), boxes[2]);
    // Filling the dialog changed nothing.
    QCOMPARE(target->Tag(), tag);
    QVERIFY(!fixture.form->Modified);
}

// The column name is what the label is called after the typing, and red tells whether the field
// shows the refusal. Names are compared without regard to case, so qrlabel3 collides with
// QRLabel3. An empty field renames nothing either but is not marked, so red is not simply the
// opposite of renamed.
void TestComponentSettings::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("red");

    QTest::newRow("a free name renames at once") << "Total"
                                                 << "Total" << false;
    QTest::newRow("another control's name: red, old name kept") << "QRLabel2"
                                                                << "QRLabel1" << true;
    QTest::newRow("another control's name in other case: red") << "qrlabel3"
                                                               << "QRLabel1" << true;
    QTest::newRow("no identifier: red, old name kept") << "1st label"
                                                       << "QRLabel1" << true;
    QTest::newRow("empty: nothing renamed, window colours") << ""
                                                            << "QRLabel1" << false;
}

void TestComponentSettings::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(bool, red);
    TReportFixture fixture;
    TQRLabel* label = fixture.labels.first();
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(label);

    // Acts as typing does: the change is handled at once, with no OK needed.
    dialog.Edit1->setText(typed);
    QCOMPARE(label->Name(), name);
    // A refused text stays in the field for the user to correct; it is not replaced by the old
    // name.
    QCOMPARE(dialog.Edit1->text(), typed);
    if (red) {
        QCOMPARE(EditBase(dialog.Edit1), QColor(Qt::red));
        QCOMPARE(EditText(dialog.Edit1), QColor(Qt::white));
    } else {
        QCOMPARE(EditBase(dialog.Edit1), WindowBase(&dialog));
        QVERIFY(EditText(dialog.Edit1) != QColor(Qt::white));
    }
    // Only a rename marks the form. Of the rows this is Total alone, since the others leave the
    // label as QRLabel1.
    QCOMPARE(fixture.form->Modified, name != QLatin1String("QRLabel1"));
}

// A refusal must not be final: the field has to be judged anew with each character, and its
// colours must go back.
void TestComponentSettings::correctingADuplicateRenames()
{
    TReportFixture fixture;
    TQRLabel* label = fixture.labels.first();
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(label);
    dialog.Edit1->setText(QStringLiteral("QRLabel2"));
    QCOMPARE(EditBase(dialog.Edit1), QColor(Qt::red));
    // Typing on, one character at a time: the first valid name renames the control.
    QTest::keyClicks(dialog.Edit1, QStringLiteral("b"));
    // setText() leaves the cursor at the end, so the typed b makes QRLabel2b, which is free and a
    // valid identifier.
    QCOMPARE(label->Name(), QStringLiteral("QRLabel2b"));
    QCOMPARE(EditBase(dialog.Edit1), WindowBase(&dialog));
    // The control whose name was in the field for a moment keeps it; only the dialog's own control
    // is renamed.
    QCOMPARE(fixture.labels[1]->Name(), QStringLiteral("QRLabel2"));
    QVERIFY(fixture.form->Modified);
}

void TestComponentSettings::expressionIsTheBandsCondition()
{
    TReportFixture fixture;
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(fixture.band);
    // Kept unchecked, as typed: a condition that does not parse lets the band print.
    dialog.Expression->setText(QStringLiteral("Orders.Total > ("));
    // The text has reached the band although the dialog was never confirmed.
    QCOMPARE(fixture.band->Hint(), QStringLiteral("Orders.Total > ("));
    QVERIFY(fixture.form->Modified);
}

// A cancelled builder leaves the form unmarked here. The group panel's builder button behaves
// differently and marks the report even then, so the two cannot share one expectation.
void TestComponentSettings::builderWritesTheBandsCondition_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("modified");

    QTest::newRow("OK: the built text is the condition")
        << int(mrOk) << "Paid AND Total > 0" << true;
    QTest::newRow("Cancel: the condition as it was") << int(mrCancel) << "Paid" << false;
}

void TestComponentSettings::builderWritesTheBandsCondition()
{
    QFETCH(int, result);
    QFETCH(QString, hint);
    QFETCH(bool, modified);
    TReportFixture fixture;
    fixture.band->SetHint(QStringLiteral("Paid"));
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(fixture.band);
    // Cleared just before the builder runs, so that the flag tells about the builder alone.
    fixture.form->Modified = false;
    QString caption;
    QString start;
    fixture.dialogs.AnswerModal(
        TModalResult(result),
        [&](QWidget* form) {
            auto* builder = static_cast<TKelExprBuilder*>(form);
            caption = builder->CurrentExpr->text();
            // Read before the text is overwritten: the builder has to open with the condition the
            // band already has.
            start = builder->Text();
            builder->SetText(QStringLiteral("Paid AND Total > 0"));
        },
        QStringLiteral("KelExprBuilder"));

    // click() does nothing on a disabled button. Without this check such a failure would show only
    // later, as a builder that never ran.
    QVERIFY(dialog.btnExpression->isEnabled());
    dialog.btnExpression->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    QCOMPARE(caption, QStringLiteral("Create an expression"));
    QCOMPARE(start, QStringLiteral("Paid"));
    QCOMPARE(fixture.band->Hint(), hint);
    // The band and the dialog's own line must agree afterwards; a line still showing the old text
    // could mislead the user about what is set.
    QCOMPARE(dialog.Expression->text(), hint);
    QCOMPARE(fixture.form->Modified, modified);
}

// One click on the named box leads from tag to after. A ticked box sets its bit and an unticked
// one clears it: 8 becomes 9 with delete ticked, and 7 becomes 5 with edit unticked. The other
// bits are carried along, even those the dialog does not know, as 0x100 becomes 0x101.
void TestComponentSettings::boxesChangeOnlyTheirBit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qint32>("tag");
    QTest::addColumn<QString>("box");
    QTest::addColumn<qint32>("after");

    QTest::newRow("can't delete on a report keeps its bit 8")
        << "report" << 8 << "cbCantDelete" << (8 | 1);
    QTest::newRow("unticking can't edit on a report keeps its bit 8")
        << "report" << (8 | 2) << "cbCantEdit" << 8;
    QTest::newRow("can't move beside can't edit") << "label" << 2 << "cbCantMove" << (2 | 4);
    QTest::newRow("unticking can't edit leaves delete and move")
        << "band" << (1 | 2 | 4) << "cbCantEdit" << (1 | 4);
    QTest::newRow("bits above the lock bits stay")
        << "label" << 0x100 << "cbCantDelete" << (0x100 | 1);
}

void TestComponentSettings::boxesChangeOnlyTheirBit()
{
    QFETCH(QString, control);
    QFETCH(qint32, tag);
    QFETCH(QString, box);
    QFETCH(qint32, after);
    TReportFixture fixture;
    TControl* target = fixture.Control(control);
    target->SetTag(tag);
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(target);
    auto* check = dialog.findChild<QCheckBox*>(box);
    QVERIFY(check);
    // click() flips the box from the state SetComponent() gave it, so the same line ticks in some
    // rows and unticks in others.
    check->click();
    QCOMPARE(target->Tag(), after);
    QVERIFY(fixture.form->Modified);
    // The second click has to bring back the full starting value, as in 7, 5, 7. A dialog that
    // rebuilt Tag from its three boxes would lose 8 or 0x100 on the way.
    check->click();
    QCOMPARE(target->Tag(), tag);
}

// Without OK nothing is spread, but nothing is taken back either: the box writes to the popup
// control as it is clicked, and closing the dialog does not undo it.
void TestComponentSettings::closedWithoutOkLocksOnlyThePopupControl()
{
    TReportFixture fixture;
    for (TQRLabel* label : fixture.labels)
        fixture.form->Selection->AddControl(label);
    // The popup control is the middle one of three selected labels, so a change to the first
    // selected control or to all of them would be seen.
    fixture.main->PopupComponent = fixture.labels[1];
    fixture.dialogs.AnswerModal(
        mrCancel, [](QWidget* form) { static_cast<TfrmProperties*>(form)->cbCantEdit->click(); },
        QStringLiteral("TfrmProperties"));
    fixture.main->KelPropertiesClick();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join('\n')));
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    // Only QRLabel2 has the edit lock, bit 2; the other two were selected but are unchanged.
    QCOMPARE(fixture.labels[0]->Tag(), 0);
    QCOMPARE(fixture.labels[1]->Tag(), 2);
    QCOMPARE(fixture.labels[2]->Tag(), 0);
    QVERIFY(fixture.form->Modified);
}

// The popup control opens the dialog and need not be in the selection that receives the settings.
// The column bits is the value expected in the three lock bits of each selected control. The
// column hint is compared only where the band is selected, so in the other rows its empty text
// means nothing.
void TestComponentSettings::okSpreadsBitsAndHintToTheSelection_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QStringList>("selection"); // label1 .. label3, band, report
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("expression"); // typed into the dialog; empty: untouched
    QTest::addColumn<qint32>("bits");
    QTest::addColumn<QString>("hint"); // the selected band's; printables keep theirs

    const QStringList labels{"label1", "label2", "label3"};
    QTest::newRow("three labels get the popup label's bits and keep their hints")
        << "label" << labels << QStringList{"cbCantDelete", "cbCantMove"} << "" << (1 | 4) << "";
    QTest::newRow("a band's typed condition goes to no selected label")
        << "band" << labels << QStringList{"cbCantEdit"} << "Orders.Total > 100" << 2 << "";
    QTest::newRow("a selected band gets its typed condition")
        << "band" << QStringList{"band"} << QStringList{} << "Orders.Total > 100" << 0
        << "Orders.Total > 100";
    QTest::newRow("a report's lock bits change, its bit 8 stays")
        << "report" << QStringList{"report"} << QStringList{"cbCantDelete"} << "" << 1 << "";
    // Opened on a label or the report, the condition box holds no band's condition.
    QTest::newRow("a label's OK leaves the selected band's condition")
        << "label" << QStringList{"band"} << QStringList{} << "" << 0 << "band's condition";
    QTest::newRow("the report's OK leaves the selected band's condition")
        << "report" << QStringList{"band"} << QStringList{"cbCantMove"} << "" << 4
        << "band's condition";
}

void TestComponentSettings::okSpreadsBitsAndHintToTheSelection()
{
    QFETCH(QString, popup);
    QFETCH(QStringList, selection);
    QFETCH(QStringList, boxes);
    QFETCH(QString, expression);
    QFETCH(qint32, bits);
    QFETCH(QString, hint);
    TReportFixture fixture;
    // The keys are the names used in the selection column; selected and unselected controls are
    // both walked through this map at the end.
    const QMap<QString, TControl*> controls{{"label1", fixture.labels[0]},
                                            {"label2", fixture.labels[1]},
                                            {"label3", fixture.labels[2]},
                                            {"band", fixture.band},
                                            {"report", fixture.form->Report}};
    // The popup label has a hint of its own, so it would be noticed if OK copied it to the other
    // labels or to the band.
    fixture.SetHint(fixture.labels[0], QStringLiteral("popup label's hint"));
    fixture.SetHint(fixture.band, QStringLiteral("band's condition"));
    QMap<TControl*, QString> hintsBefore;
    for (TControl* control : controls)
        hintsBefore[control] = control->property("Hint").toString();
    fixture.labels[1]->SetTag(2 | 4); // locks the dialog did not tick are cleared
    fixture.labels[2]->SetTag(0x100); // a bit beyond the locks stays
    fixture.band->SetTag(2 | 4);
    fixture.form->Report->SetTag(8);
    // Taken after the tags are prepared and before the dialog runs; these values are what the
    // later comparisons start from.
    QMap<TControl*, qint32> tagsBefore;
    for (TControl* control : controls)
        tagsBefore[control] = control->Tag();
    for (const QString& name : selection)
        fixture.form->Selection->AddControl(controls[name]);
    // Makes sure that every named control really entered the selection, the band and the report
    // included.
    QCOMPARE(fixture.form->Selection->Count(), selection.size());
    fixture.main->PopupComponent = fixture.Control(popup);
    fixture.dialogs.AnswerModal(mrOk, [&](QWidget* form) {
        auto* dialog = static_cast<TfrmProperties*>(form);
        // The popup control's own locks start from its Tag: untick what it had.
        for (QCheckBox* box : {dialog->cbCantDelete, dialog->cbCantEdit, dialog->cbCantMove})
            if (box->isChecked())
                box->click();
        // With all boxes cleared first, the boxes named in the row are exactly the ones ticked
        // when OK closes the dialog.
        for (const QString& box : boxes)
            dialog->findChild<QCheckBox*>(box)->click();
        if (!expression.isEmpty())
            dialog->Expression->setText(expression);
    });
    fixture.main->KelPropertiesClick();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join('\n')));

    for (auto it = controls.begin(); it != controls.end(); ++it) {
        TControl* control = it.value();
        if (!selection.contains(it.key())) {
            // The popup control is left out of this check when it is not selected, because the
            // dialog writes to it directly while it is open.
            if (control != fixture.Control(popup))
                QVERIFY2(control->Tag() == tagsBefore[control], qPrintable(it.key()));
            continue;
        }
        // The expected value keeps the bits above the locks and replaces the locks. With delete
        // and move ticked the bits are 5: QRLabel3 goes from 0x100 to 0x105, and QRLabel2 from 6
        // to 5, losing its edit lock. The report with delete ticked goes from 8 to 9.
        const qint32 others = tagsBefore[control] & ~(1 | 2 | 4);
        QVERIFY2(control->Tag() == (others | bits), qPrintable(it.key()));
        if (control == fixture.band)
            QCOMPARE(fixture.band->Hint(), hint);
        else if (control != fixture.form->Report)
            QVERIFY2(control->property("Hint").toString() == hintsBefore[control],
                     qPrintable(it.key()));
    }
    // Checked in every row, whether the report was the popup control, selected or neither.
    QCOMPARE(fixture.form->Report->Tag() & 8, 8);
    QVERIFY(fixture.form->Modified);
}

void TestComponentSettings::withoutPopupControlNothingOpens()
{
    TReportFixture fixture;
    // A control is selected but no popup control is set, which shows that the command does not
    // fall back on the selection.
    fixture.form->Selection->AddControl(fixture.labels[0]);
    fixture.main->KelPropertiesClick();
    // No answer was queued, so a dialog that opened after all would be recorded here as a request.
    QVERIFY(fixture.dialogs.Requests().isEmpty());
    QCOMPARE(fixture.labels[0]->Tag(), 0);
    QVERIFY(!fixture.form->Modified);
}

void TestComponentSettings::propertiesItemIsEnabled()
{
    TReportFixture fixture;
    // The command is looked up in the menu by the name FirstElement, not by its caption.
    QAction* item = fixture.main->MenuItem(QStringLiteral("FirstElement"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());
}

void TestComponentSettings::screenshot()
{
    TReportFixture fixture;
    fixture.band->SetHint(QStringLiteral("Customers.Country = 'NL'"));
    fixture.band->SetTag(2);
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(fixture.band);
    dialog.show();
    // The name is already taken, so the picture shows the field in its refused colours, together
    // with the enabled condition line and the ticked edit lock.
    dialog.Edit1->setText(QStringLiteral("QRLabel1"));
    QVERIFY(dialog.grab().save(ShellScreenshotPath("componentsettings.png")));
    // The refused name must not have reached the band.
    QCOMPARE(fixture.band->Name(), QStringLiteral("DetailBand1"));
}

QTEST_MAIN(TestComponentSettings)
#include "tst_componentsettings.moc"
