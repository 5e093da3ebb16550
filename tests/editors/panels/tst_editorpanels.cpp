// The editor panel framework through the real widgets: docking the label panel for the
// selection, the fill that writes nothing, the walk over the selection with its lock, the
// first-only code and the class test, the colour and frame sequences, font sizes, and a walk
// an exception stops.

#include "../../shell/shellfixture.h"

#include "design/kelbutton.h"
#include "design/panelmanager.h"
#include "design/regclasses.h"
#include "design/selection.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanel.h"
#include "editors/framepicker.h"
#include "platform/report/qrframe.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

namespace {

// A design window with a detail band holding QRLabel1 to QRLabel3 and a shape.
struct TPanelFixture : TShellFixture
{
    TfrmKelDesign* form = nullptr;
    TQRBand* band = nullptr;
    // Tests usually select some of the labels and leave at least one out, to show that a write
    // stays within the selection.
    QList<TQRLabel*> labels;
    // A control of another class, which the label panel must pass over during a write.
    TQRShape* shape = nullptr;

    // Builds the report anew for each fixture, so no test sees the captions, fonts or selection of
    // another.
    TPanelFixture()
    {
        form = NewDesignWindow();
        band = AddBand(form);
        for (int i = 1; i <= 3; ++i) {
            auto* label = new TQRLabel(form);
            label->SetName(QStringLiteral("QRLabel%1").arg(i));
            // Keeps the bounds set below, and gives the "auto size" toggle row a start that
            // differs from its expected true.
            label->SetAutoSize(false);
            label->SetParent(band);
            // The labels start at x 10, 100 and 190 and are 80 wide, so the last ends at 270,
            // clear of the shape at 300. The mouse clicks need each one uncovered.
            label->SetBounds(10 + (i - 1) * 90, 8, 80, 17);
            SetDesignMode(label);
            labels.append(label);
        }
        shape = new TQRShape(form);
        shape->SetName(QStringLiteral("QRShape1"));
        shape->SetParent(band);
        shape->SetBounds(300, 5, 40, 20);
        SetDesignMode(shape);
        // Cleared after the last control is in place, so that the build does not count as an edit.
        form->Modified = false;
    }

    TKelEditorPanel* LabelPanel() const { return frmKelEditors->Panel("edQrLabel"); }
    // Looks the control up by type and name on each call. A missing one ends the whole program by
    // qFatal, so callers need no null check, but a wrong name also stops the tests after it.
    template <class T> T* Control(const char* name) const
    {
        T* control = LabelPanel()->findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    TKelButton* Button(const char* name) const { return Control<TKelButton>(name); }
    QLineEdit* Caption() const { return Control<QLineEdit>("QrLabelCaption"); }
    TDropDown* List(const char* name) const { return Control<TDropDown>(name); }

    // Selects the controls in this order as the user's clicks would, and docks the panel.
    void Select(const QList<TControl*>& controls)
    {
        // The old selection goes first, then the controls are added in the given order, because
        // the first one chooses the panel and fills it. UpdateEditor comes last: it has to see the
        // finished selection.
        form->Selection->Clear();
        for (TControl* control : controls)
            form->Selection->Append(control);
        form->RefreshHandles();
        main->UpdateEditor();
    }
};

// Puts all captions in one list, so a single comparison covers the written and the untouched
// labels.
QList<QString> Captions(const QList<TQRLabel*>& labels)
{
    QList<QString> captions;
    for (const TQRLabel* label : labels)
        captions.append(label->Caption());
    return captions;
}

} // namespace

class TestEditorPanels : public QObject
{
    Q_OBJECT

private slots:
    void init() { RegisterShellTestPalette(); }

    void everyPanelIsRegisteredWithItsTexts();
    void everyControlOfEveryPanelHasItsHint();
    void everyControlLiesInsideItsPanel();
    void clickingALabelDocksItsPanelFilledAndWritesNothing();
    void typingACaptionWritesEveryUnlockedLabel();
    void firstOnlyCode_data();
    void firstOnlyCode();
    void mixedSelectionWritesOnlyTheFirstControlsClass();
    void toggleWritesItsOwnProperty_data();
    void toggleWritesItsOwnProperty();
    void fontSize_data();
    void fontSize();
    void colourButtonsStartAtTheirColour_data();
    void colourButtonsStartAtTheirColour();
    void frameButtonRunsThePicker();
    void walkStoppedByAnExceptionStillMarks();
    void screenshot();
};

void TestEditorPanels::everyPanelIsRegisteredWithItsTexts()
{
    TPanelFixture fixture;
    TKelEditorPanel* panel = fixture.LabelPanel();
    QVERIFY(panel);
    // The class is found whatever the case of its name, which the next line checks with all lower
    // case.
    QCOMPARE(GetClassEditor("TQRLabel"), panel);
    QCOMPARE(GetClassEditor("tqrlabel"), panel);
    QCOMPARE(panel->toolTip(), QStringLiteral("Textlabel"));
    QCOMPARE(NoneText, QStringLiteral("None"));
    QCOMPARE(panel->ActiveControl(), fixture.Caption());
    // Hints by role, glyphs by role, and the font lists filled once.
    QCOMPARE(fixture.Caption()->toolTip(), QStringLiteral("Caption"));
    QCOMPARE(fixture.Button("QrLabelFontBold")->toolTip(), QStringLiteral("Font bold property"));
    QCOMPARE(fixture.Button("QrLabelAlignmentR")->toolTip(), QStringLiteral("Aling right"));
    QCOMPARE(fixture.Button("QrLabelTransparent")->toolTip(), QStringLiteral("Traparent printing"));
    QCOMPARE(fixture.Button("QrLabelBckColor")->toolTip(), QStringLiteral("Backgroundcolor"));
    QCOMPARE(fixture.Button("QrLabelFrame")->GlyphName(), QStringLiteral("KEL_FRAME"));
    QVERIFY(!fixture.Button("QrLabelFontItalic")->Glyph().isNull());
    QCOMPARE(fixture.List("QrLabelFontSize")->Items().first(), QStringLiteral("8"));
    // The sizes are a fixed list and are counted, while the font names depend on the machine, so
    // for those only an empty list is an error.
    QCOMPARE(fixture.List("QrLabelFontSize")->Items().size(), 16);
    QVERIFY(!fixture.List("QrLabelFontName")->Items().isEmpty());
    // Every control of the panel has a hint.
    for (QWidget* control : panel->findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && control->objectName().startsWith("QrLabel"))
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
}

void TestEditorPanels::everyControlOfEveryPanelHasItsHint()
{
    // Every class the program registers, so that each panel finds its class.
    ClearClassRegistry();
    // The small test palette from init is replaced by the full set of startup classes before the
    // fixture is built; with the palette alone, some panels could be left without their class.
    RegisterKelStartupClasses();
    TPanelFixture fixture;
    // Misses are collected rather than checked one at a time, so one run reports them all.
    QStringList missing;
    for (TKelEditorPanel* panel : frmKelEditors->Panels()) {
        if (panel->toolTip().isEmpty())
            missing.append(panel->Name());
        // A panel's prefix is its class name without the leading T, so putting the T back must
        // lead from the class to this same panel. Differences in case do no harm, since the lookup
        // ignores them.
        if (GetClassEditor("T" + panel->Prefix()) != panel)
            missing.append(panel->Name() + " unregistered");
        // Only direct children are asked for a hint; widgets nested inside a control belong to
        // that control.
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString name = control->objectName();
            // The graphic table's colour swatches carry no text.
            if (!name.startsWith(panel->Prefix(), Qt::CaseInsensitive) ||
                QRegularExpression("^QrHeaderC[1-4]$").match(name).hasMatch())
                continue;
            if (control->toolTip().isEmpty())
                missing.append(name);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void TestEditorPanels::everyControlLiesInsideItsPanel()
{
    ClearClassRegistry();
    RegisterKelStartupClasses();
    TPanelFixture fixture;
    QStringList cut;
    // geometry() is given in the parent's coordinates, so comparing it with the panel's rect holds
    // for direct children only. There is no prefix filter here: unnamed children must lie inside
    // too.
    for (TKelEditorPanel* panel : frmKelEditors->Panels())
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!panel->rect().contains(control->geometry()))
                cut.append(panel->Name() + "." + control->objectName());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

void TestEditorPanels::clickingALabelDocksItsPanelFilledAndWritesNothing()
{
    TPanelFixture fixture;
    TQRLabel* first = fixture.labels[0];
    // Each value set here has a counterpart checked on the panel below. The second label gets only
    // a caption, so a value that strays from the first label to it would show.
    first->SetCaption("Invoice");
    first->Font()->SetStyle(fsBold | fsUnderline);
    first->Font()->SetSize(14);
    first->SetAlignment(taCenter);
    first->SetTransparent(true);
    first->Frame()->SetDrawLeft(true);
    fixture.labels[1]->SetCaption("Total");
    // The setup above is not an edit by the user; from here on only the clicks could set the flag.
    fixture.form->Modified = false;

    // A real click takes the way through the design window, where the fixture's Select would fill
    // the selection directly.
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    QCOMPARE(fixture.form->Selection->Count(), 1);
    QCOMPARE(fixture.main->EditorPanel.data(), fixture.LabelPanel());
    // Docking moves the panel out of its container: its parent is now the main window's editor
    // area.
    QCOMPARE(fixture.LabelPanel()->parentWidget(), static_cast<QWidget*>(fixture.main->pnlEditors));
    QCOMPARE(fixture.Caption()->text(), QStringLiteral("Invoice"));
    QVERIFY(fixture.Button("QrLabelFontBold")->Down());
    QVERIFY(fixture.Button("QrLabelFontUnderLine")->Down());
    QVERIFY(!fixture.Button("QrLabelFontItalic")->Down());
    QVERIFY(fixture.Button("QrLabelAlignmentC")->Down());
    QVERIFY(!fixture.Button("QrLabelAlignmentL")->Down());
    QVERIFY(fixture.Button("QrLabelTransparent")->Down());
    QCOMPARE(fixture.List("QrLabelFontSize")->Text(), QStringLiteral("14"));
    // The frame is read from the container's FFrame, which the fill loads from the first label:
    // left is drawn, top is not.
    QVERIFY(frmKelEditors->FFrame->DrawLeft());
    QVERIFY(!frmKelEditors->FFrame->DrawTop());

    // Adding the second label to the selection keeps showing the first.
    QTest::mouseClick(fixture.labels[1], Qt::LeftButton, Qt::ShiftModifier,
                      fixture.labels[1]->rect().center());
    QCOMPARE(fixture.form->Selection->Count(), 2);
    QCOMPARE(fixture.Caption()->text(), QStringLiteral("Invoice"));
    // The third label was never clicked and still has its empty caption; the second keeps its own
    // although the panel shows "Invoice".
    QCOMPARE(Captions(fixture.labels), (QList<QString>{"Invoice", "Total", ""}));
    // The bold and underline buttons are down for the first label, but setting them during the
    // fill must not pass these styles on to the second.
    QCOMPARE(fixture.labels[1]->Font()->Style(), TFontStyles());
    QVERIFY(!fixture.form->Modified);
    QVERIFY(!EditorApplying);
}

void TestEditorPanels::typingACaptionWritesEveryUnlockedLabel()
{
    TPanelFixture fixture;
    fixture.labels[1]->SetCaption("Locked");
    // The no-edit tag is what keeps the panel from writing; firstOnlyCode shows that it is enough
    // without the no-move tag. The locked label stays selected and is merely skipped.
    fixture.labels[1]->SetTag(TagNoEdit | TagNoMove);
    fixture.Select({fixture.labels[0], fixture.labels[1], fixture.labels[2]});
    QVERIFY(!fixture.form->Modified);

    // With the whole text selected the first key replaces it. The three letters then arrive as
    // separate key presses, so a refill between them that lost text or moved the cursor would
    // spoil the caption.
    fixture.Caption()->selectAll();
    QTest::keyClicks(fixture.Caption(), "Sum");
    QCOMPARE(Captions(fixture.labels), (QList<QString>{"Sum", "Locked", "Sum"}));
    QVERIFY(fixture.form->Modified);
    // The star in the title must follow the flag, so the user sees that there is something to
    // save.
    QVERIFY(fixture.form->windowTitle().endsWith('*'));
    // The panel was filled again from the first label and kept what was typed.
    QCOMPARE(fixture.Caption()->text(), QStringLiteral("Sum"));
    // After a write the panel is filled again, and the change code is left at the refill value
    // rather than at the caption's.
    QCOMPARE(frmKelEditors->FChange, ecRefill);
}

// written holds the names that the walk hands to the set procedure; an empty list means that it
// was called for no control.
void TestEditorPanels::firstOnlyCode_data()
{
    QTest::addColumn<bool>("firstLocked");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("code 2 reaches the first selected control only")
        << false << QStringList{"QRLabel1"};
    // "First" means the first selected control, not the first unlocked one: with label 1 locked
    // the walk does not move on to label 2.
    QTest::newRow("a locked first control: code 2 reaches none") << true << QStringList{};
}

void TestEditorPanels::firstOnlyCode()
{
    QFETCH(bool, firstLocked);
    QFETCH(QStringList, written);
    TPanelFixture fixture;
    fixture.labels[0]->SetTag(firstLocked ? TagNoEdit : 0);
    fixture.Select({fixture.labels[0], fixture.labels[1], fixture.labels[2]});

    QStringList seen;
    frmKelEditors->FChange = ecDataField;
    // The recorder stands in for a panel's own set procedure. The null test is needed because the
    // walk may also call it without a control.
    frmKelEditors->FSetProc = [&seen](TControl* control) {
        if (control)
            seen.append(control->Name());
    };
    // Called directly, so the walk is tested with a chosen code and without any panel button.
    // ecDataField is the code that stops after the first control.
    frmKelEditors->ApplyToSelection();
    QCOMPARE(seen, written);
    // The form is marked in both rows, even where the locked first control kept anything from
    // being written.
    QVERIFY(fixture.form->Modified);
    // The procedure holds a reference to the local list, and must not stay in the container once
    // the list is gone.
    frmKelEditors->FSetProc = nullptr;
}

void TestEditorPanels::mixedSelectionWritesOnlyTheFirstControlsClass()
{
    TPanelFixture fixture;
    // The shape stands between the two labels, so the write to the third label proves that the
    // walk passes over another class and goes on.
    fixture.Select({fixture.labels[0], fixture.shape, fixture.labels[2]});
    QCOMPARE(fixture.main->EditorPanel.data(), fixture.LabelPanel());

    QTest::mouseClick(fixture.Button("QrLabelFontItalic"), Qt::LeftButton);
    QVERIFY(fixture.labels[0]->Font()->Style().testFlag(fsItalic));
    QVERIFY(fixture.labels[2]->Font()->Style().testFlag(fsItalic));
    // The second label is of the right class but not selected, so it stays as it was.
    QVERIFY(!fixture.labels[1]->Font()->Style().testFlag(fsItalic));
    QVERIFY(!fixture.shape->Font()->Style().testFlag(fsItalic));

    // A shape first: the label panel is not docked and stays as it was.
    fixture.Select({fixture.shape, fixture.labels[0]});
    QVERIFY(fixture.main->EditorPanel.data() != fixture.LabelPanel());
}

// The expected value is a QVariant so that flags and the alignment can share one column.
void TestEditorPanels::toggleWritesItsOwnProperty_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("after");

    QTest::newRow("align to band") << "QrLabelAlignToBand"
                                   << "AlignToBand" << QVariant(true);
    QTest::newRow("transparent") << "QrLabelTransparent"
                                 << "Transparent" << QVariant(true);
    QTest::newRow("auto size") << "QrLabelAutoSize"
                               << "AutoSize" << QVariant(true);
    QTest::newRow("auto stretch") << "QrLabelAutoStretch"
                                  << "AutoStretch" << QVariant(true);
    // This row expects false: the button starts pressed, as the labels use the parent's font, and
    // the click releases it.
    QTest::newRow("parent font up again") << "QrLabelParentFont"
                                          << "ParentFont" << QVariant(false);
    QTest::newRow("right alignment") << "QrLabelAlignmentR"
                                     << "Alignment" << QVariant::fromValue(taRightJustify);
}

void TestEditorPanels::toggleWritesItsOwnProperty()
{
    QFETCH(QString, button);
    QFETCH(QString, property);
    QFETCH(QVariant, after);
    TPanelFixture fixture;
    fixture.Select({fixture.labels[0], fixture.labels[1]});

    QTest::mouseClick(fixture.Button(qPrintable(button)), Qt::LeftButton);
    // The property is read by name through Qt's meta-object system. A misspelt name gives an
    // invalid QVariant, which does not equal the expected value, so the row fails instead of
    // passing unnoticed.
    for (TQRLabel* label : {fixture.labels[0], fixture.labels[1]})
        QCOMPARE(label->property(qPrintable(property)), after);
    // The unselected third label must still differ from the expected value. This also catches a
    // row whose value was there from the start, where the click would prove nothing.
    QCOMPARE(fixture.labels[2]->property(qPrintable(property)) == after, false);
    QVERIFY(fixture.form->Modified);
}

void TestEditorPanels::fontSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("beeped");

    QTest::newRow("a listed size") << "12" << 12 << false;
    // The number at the start counts and the rest is dropped: "12pt" gives 12.
    QTest::newRow("digits then a unit") << "12pt" << 12 << false;
    QTest::newRow("leading blanks and a sign") << "  +16" << 16 << false;
    QTest::newRow("no digit: refused, size kept") << "pt" << 8 << true;
    // Text with no number, zero and negative numbers are refused; the expected 8 is the size that
    // the labels had before.
    QTest::newRow("zero: refused, size kept") << "0" << 8 << true;
    QTest::newRow("negative: refused, size kept") << "-4" << 8 << true;
}

void TestEditorPanels::fontSize()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    TPanelFixture fixture;
    for (TQRLabel* label : fixture.labels)
        label->Font()->SetSize(8);
    // The first and third labels are selected and the second, between them, is not, so it has to
    // stay at 8 in every row.
    fixture.Select({fixture.labels[0], fixture.labels[2]});

    fixture.List("QrLabelFontSize")->SetText(text);
    QCOMPARE(fixture.labels[0]->Font()->Size(), size);
    QCOMPARE(fixture.labels[2]->Font()->Size(), size);
    QCOMPARE(fixture.labels[1]->Font()->Size(), 8);
}

// fontColor and color are the values expected afterwards. In each row the one that the button does
// not serve keeps its starting value, navy or yellow.
void TestEditorPanels::colourButtonsStartAtTheirColour_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<TColor>("fontColor");
    QTest::addColumn<TColor>("color");

    // The first label has navy text on yellow; the dialog answers red.
    QTest::newRow("text colour confirmed")
        << "QrLabelTxtColor" << true << TColor(clRed) << TColor(clYellow);
    QTest::newRow("background confirmed")
        << "QrLabelBckColor" << true << TColor(clNavy) << TColor(clRed);
    QTest::newRow("text colour cancelled: nothing written, yet marked")
        << "QrLabelTxtColor" << false << TColor(clNavy) << TColor(clYellow);
}

void TestEditorPanels::colourButtonsStartAtTheirColour()
{
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    QFETCH(TColor, fontColor);
    QFETCH(TColor, color);
    TPanelFixture fixture;
    for (TQRLabel* label : {fixture.labels[0], fixture.labels[1]}) {
        label->Font()->SetColor(clNavy);
        label->SetColor(clYellow);
    }
    fixture.form->Modified = false;
    fixture.Select({fixture.labels[0], fixture.labels[1]});
    // A single answer is queued for two selected labels: this panel asks once and writes the
    // colour to both.
    if (confirm)
        fixture.dialogs.AnswerColor(QColor(Qt::red));
    else
        fixture.dialogs.CancelColor();

    QTest::mouseClick(fixture.Button(qPrintable(button)), Qt::LeftButton);
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    // The dialog has to open at the colour of its own button: navy for the text, yellow for the
    // background.
    const QColor started = fixture.dialogs.Requests().last().color;
    QCOMPARE(started,
             button.contains("Txt") ? TColor(clNavy).ToQColor() : TColor(clYellow).ToQColor());
    for (TQRLabel* label : {fixture.labels[0], fixture.labels[1]}) {
        QCOMPARE(label->Font()->Color(), fontColor);
        QCOMPARE(label->Color(), color);
    }
    // This holds in the cancelled row too: the walk marks the form although no colour was written.
    QVERIFY(fixture.form->Modified);
}

void TestEditorPanels::frameButtonRunsThePicker()
{
    TPanelFixture fixture;
    for (TQRLabel* label : {fixture.labels[0], fixture.labels[1]}) {
        label->Frame()->SetDrawTop(true);
        label->Frame()->SetWidth(3);
        label->Frame()->SetColor(clGreen);
    }
    // The second label differs from the first only in its bottom side, so the result shows whose
    // frame was the starting point.
    fixture.labels[1]->Frame()->SetDrawBottom(true);
    fixture.Select({fixture.labels[0], fixture.labels[1]});
    // "All sides" flips the first label's top-only frame into the other three sides.
    fixture.dialogs.AnswerModal(
        mrOk, [](QWidget* picker) { static_cast<TfrmFrame*>(picker)->FrameButton(1)->click(); },
        "frmFrame");

    QTest::mouseClick(fixture.Button("QrLabelFrame"), Qt::LeftButton);
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    // The first label had only its top drawn, which flips to bottom, left and right. The second
    // had top and bottom; flipped by itself it would lose the bottom, but it gets the first
    // label's result, so both read false, true, true, true.
    for (TQRLabel* label : {fixture.labels[0], fixture.labels[1]}) {
        const TQRFrame* frame = label->Frame();
        QCOMPARE((QList<bool>{frame->DrawTop(), frame->DrawBottom(), frame->DrawLeft(),
                              frame->DrawRight()}),
                 (QList<bool>{false, true, true, true}));
        // Width and colour were not touched in the picker and must come through unchanged.
        QCOMPARE(frame->Width(), 3);
        QCOMPARE(frame->Color(), TColor(clGreen));
    }
}

void TestEditorPanels::walkStoppedByAnExceptionStillMarks()
{
    TPanelFixture fixture;
    fixture.Select({fixture.labels[0], fixture.labels[1], fixture.labels[2]});
    int calls = 0;
    // A code that is not first-only, so the walk gets as far as the second label, where the
    // exception is thrown.
    frmKelEditors->FChange = ecCaption;
    frmKelEditors->FSetProc = [&calls](TControl* control) {
        if (!control)
            return;
        // Calls without a control return before this count, so 2 is the second label: the first
        // has been written and the third is not reached.
        if (++calls == 2)
            throw Exception("cannot write");
        static_cast<TQRLabel*>(control)->SetCaption("Written");
    };
    bool thrown = false;
    // ApplyToSelection must let the exception out to its caller and yet finish its own clean-up,
    // so both are checked.
    try {
        frmKelEditors->ApplyToSelection();
    } catch (const Exception&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(fixture.labels[0]->Caption(), QStringLiteral("Written"));
    // The first label was already changed, so the form has to be marked although the walk broke
    // off.
    QVERIFY(fixture.form->Modified);
    // The flag must be lowered on the way out of the exception as well; left up, it would claim
    // that a write is still running.
    QVERIFY(!EditorApplying);
    // Removed because the procedure refers to the local counter.
    frmKelEditors->FSetProc = nullptr;
}

void TestEditorPanels::screenshot()
{
    TPanelFixture fixture;
    fixture.labels[0]->SetCaption("Customer");
    fixture.labels[0]->Font()->SetStyle(fsBold);
    fixture.labels[1]->SetCaption("City");
    fixture.form->resize(700, 260);
    fixture.Select({fixture.labels[0], fixture.labels[1]});
    // Lets the pending resize and paint events run, so that the pictures show the finished layout.
    QApplication::processEvents();

    const QPixmap top = fixture.main->grab();
    const QPixmap bottom = fixture.form->grab();
    // As wide as the wider window and as high as both plus a gap of 6; the grey fill shows in the
    // gap and beside the narrower one.
    QPixmap picture(std::max(top.width(), bottom.width()), top.height() + bottom.height() + 6);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, top);
    painter.drawPixmap(0, top.height() + 6, bottom);
    // The painter has to finish before the pixmap it draws on is saved.
    painter.end();
    const QString path = ShellScreenshotPath("editor-label-panel.png");
    // Saving returns false when the file cannot be written, which fails the test.
    QVERIFY(picture.save(path));
    qInfo("label panel docked: %s", qPrintable(path));
}

QTEST_MAIN(TestEditorPanels)
#include "tst_editorpanels.moc"
