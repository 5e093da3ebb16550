// The shape, image and graphic-table panels through their widgets: the value lists, the pen
// and brush colours, picture files, auto-size against stretch, the database image's field, the
// header's colour dialogs and the line's header link.

#include "../panelfixture.h"

#include "design/colorswatch.h"
#include "design/qrheader.h"
#include "editors/imagepanels.h"
#include "editors/tablepanels.h"
#include "platform/db/table.h"
#include "platform/report/qrpicture.h"

#include <QBuffer>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// A detail band with two shapes, two images, two database images and a graphic table (a
// header on the column header band, a line and a footer on the detail band).
struct TGraphicFixture : TPanelTestFixture
{
    // The controls are created with the form as constructor argument; the fixture keeps plain
    // pointers and deletes nothing itself.
    TQRBand* columns = nullptr;
    TQRBand* detail = nullptr;
    QList<TQRShape*> shapes;
    QList<TQRImage*> images;
    QList<TQRDBImage*> dbImages;
    QList<TQrHeader*> headers;
    TQrLine* line = nullptr;
    TQrFooter* footer = nullptr;

    // The base constructor has already opened the form, so the bands and controls can be added
    // straight to it. Bands come first because each control needs its parent.
    TGraphicFixture()
    {
        columns = AddBand(QStringLiteral("ColumnHeaderBand1"), rbColumnHeader);
        detail = AddBand(QStringLiteral("DetailBand1"), rbDetail);
        // Counting from 1 matches the names, while the position uses i - 1. Controls 40 wide stand
        // 50 apart: the shapes start at 10 and 60, the images at 120 and 170, the database images
        // at 230 and 280, so none overlap.
        for (int i = 1; i <= 2; ++i) {
            shapes.append(Add<TQRShape>(detail, QStringLiteral("QRShape%1").arg(i),
                                        QRect(10 + (i - 1) * 50, 2, 40, 30)));
            images.append(Add<TQRImage>(detail, QStringLiteral("QRImage%1").arg(i),
                                        QRect(120 + (i - 1) * 50, 2, 40, 30)));
            dbImages.append(Add<TQRDBImage>(detail, QStringLiteral("QRDBImage%1").arg(i),
                                            QRect(230 + (i - 1) * 50, 2, 40, 30)));
        }
        // Three headers 100 wide at x 10, 120 and 230. Tests need three to tell "the first", "the
        // linked one" and "the others" apart.
        for (int i = 1; i <= 3; ++i)
            headers.append(Add<TQrHeader>(columns, QStringLiteral("QrHeader%1").arg(i),
                                          QRect(10 + (i - 1) * 110, 5, 100, 20)));
        // Neither the line nor the footer is linked to a header here; each test that needs a link
        // makes it.
        line = Add<TQrLine>(detail, QStringLiteral("QrLine1"), QRect(340, 2, 100, 20));
        footer = Add<TQrFooter>(detail, QStringLiteral("QrFooter1"), QRect(450, 2, 100, 20));
        // Cleared last, so that nothing done while building the window counts as an edit. Tests
        // that compare Modified then see the effect of the panel alone.
        form->Modified = false;
    }

    // Control stops the program with qFatal when the panel or the button is missing, so callers
    // can use the result without a null check.
    static TKelButton* Button(const char* panel, const char* name)
    {
        return Control<TKelButton>(panel, name);
    }
    static TDropDown* List(const char* panel, const char* name)
    {
        return Control<TDropDown>(panel, name);
    }
    // Select wants a QList<TControl*>, and a list of a derived pointer type does not convert to
    // it, so the pointers are copied one by one. The order is kept because the first control
    // decides which panel is docked.
    template <class T> static QList<TControl*> Controls(const QList<T*>& list)
    {
        QList<TControl*> controls;
        for (T* control : list)
            controls.append(control);
        return controls;
    }
};

// Encodes a plain picture in memory. The buffer writes into bytes, which is declared before it and
// so outlives it. Different sizes and colours give different bytes, which pictureFile relies on to
// tell the old picture from the new one.
QByteArray Png(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestGraphicPanels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before each data row. The shell
    // palette is registered first, then the four classes that these panels also need.
    void init()
    {
        RegisterShellTestPalette();
        RegisterKelClasses<TQRDBImage, TQrHeader, TQrLine, TQrFooter>(PaletteCategoryNames[2]);
    }

    void panelsAreRegistered_data();
    void panelsAreRegistered();
    void shapeListsAndColours();
    void imageSizingIsExclusive_data();
    void imageSizingIsExclusive();
    void pictureFile_data();
    void pictureFile();
    void fieldGoesToTheFirstDatabaseImageOnly();
    void threeHeadersGiveThreeColourDialogs();
    void headerStyleColourAndToggles();
    void lineHeaderLinkAndAutoColumns();
    void screenshots_data();
    void screenshots();
};

// An empty firstFocus means that the panel has no active control; panelsAreRegistered turns a null
// ActiveControl into an empty string to compare the two.
void TestGraphicPanels::panelsAreRegistered_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("firstFocus");

    QTest::newRow("shape") << "TQRShape"
                           << "edQrShape"
                           << "Shape" << QSize(617, 33) << "QrShapeShape";
    QTest::newRow("image") << "TQRImage"
                           << "edQrImage"
                           << "Image" << QSize(137, 33) << "";
    QTest::newRow("database image")
        << "TQRDBImage"
        << "edQrDbImage"
        << "Image from a database" << QSize(225, 33) << "QrDbImageField";
    QTest::newRow("table header: the panel spells the class with a capital R")
        << "TQrHeader"
        << "edQRHeader"
        << "Header of a graphictable" << QSize(377, 33) << "";
    QTest::newRow("table line") << "TQrLine"
                                << "edQRLine"
                                << "Line for graphictable" << QSize(193, 33) << "QrLineHeader";
    QTest::newRow("table footer") << "TQrFooter"
                                  << "edQrFooter"
                                  << "Footer for graphictable" << QSize(161, 33) << "";
}

void TestGraphicPanels::panelsAreRegistered()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, firstFocus);
    // The variable is not read below, but the fixture has to exist before frmKelEditors is asked
    // for a panel.
    TGraphicFixture f;
    TKelEditorPanel* editor = frmKelEditors->Panel(panel);
    QVERIFY(editor);
    // The panel found by its own name must be the very object registered for the class, so
    // selecting such a control docks this panel.
    QCOMPARE(GetClassEditor(className), editor);
    QCOMPARE(editor->toolTip(), title);
    QCOMPARE(editor->size(), size);
    QCOMPARE(editor->ActiveControl() ? editor->ActiveControl()->objectName() : QString(),
             firstFocus);
    // findChildren walks all levels, so it also returns inner widgets such as the line edit Qt
    // builds into a spin box. The prefix test passes over those, and it ignores case because
    // edQRHeader holds controls whose names start with QrHeader.
    for (QWidget* control : editor->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (!name.startsWith(editor->Prefix(), Qt::CaseInsensitive))
            continue;
        QVERIFY2(editor->rect().contains(control->geometry()), qPrintable(name));
        // The colour swatches carry no text.
        if (!qobject_cast<TColorSwatch*>(control))
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(name));
        if (auto* button = qobject_cast<TKelButton*>(control))
            QVERIFY2(!button->Glyph().isNull(), qPrintable(name));
    }
}

// Only the first shape is given special values. The fill can then be seen to come from it, and
// each later write to both shapes shows on the second one, which started out different.
void TestGraphicPanels::shapeListsAndColours()
{
    TGraphicFixture f;
    TQRShape* first = f.shapes[0];
    first->SetShape(qrsHorLine);
    first->Pen()->SetWidth(3);
    first->Pen()->SetColor(clNavy);
    first->Brush()->SetColor(clYellow);
    first->Brush()->SetStyle(TBrush::bsCross);
    f.Select(TGraphicFixture::Controls(f.shapes));

    TDropDown* shape = f.List("edQrShape", "QrShapeShape");
    // The whole list is compared, so the order of the names counts as well as their spelling.
    QCOMPARE(shape->Items(), (QStringList{"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine",
                                          "qrsTopAndBottom", "qrsRightAndLeft"}));
    QCOMPARE(shape->Text(), QStringLiteral("qrsHorLine"));
    QCOMPARE(f.List("edQrShape", "QrShapeBrushStyle")->Text(), QStringLiteral("bsCross"));
    QCOMPARE(f.List("edQrShape", "QrShapePenMode")->Items().size(), 16);
    QCOMPARE(f.List("edQrShape", "QrShapePenStyle")->Text(), QStringLiteral("psSolid"));
    QCOMPARE(f.Control<QSpinBox>("edQrShape", "QrShapePenWidth")->value(), 3);
    QCOMPARE(f.Control<QLabel>("edQrShape", "QrShapelbPen")->text(), QStringLiteral("Pen"));
    // Filling the lists and the spin box sets their values from code, which must not be taken for
    // an edit by the user.
    QVERIFY(!f.form->Modified);

    // The upper-case text must still find qrsCircle: names are matched without regard to case. The
    // three edits are checked together on both shapes.
    shape->SetText(QStringLiteral("QRSCIRCLE"));
    f.List("edQrShape", "QrShapePenMode")->SetText(QStringLiteral("pmXor"));
    f.Control<QSpinBox>("edQrShape", "QrShapePenWidth")->setValue(5);
    for (TQRShape* s : f.shapes) {
        QCOMPARE(s->Shape(), qrsCircle);
        QCOMPARE(s->Pen()->Mode(), TPen::pmXor);
        QCOMPARE(s->Pen()->Width(), 5);
    }
    // A name of no shape leaves the shapes as they are.
    shape->SetText(QStringLiteral("qrsTriangle"));
    QCOMPARE(f.shapes[1]->Shape(), qrsCircle);

    // Each colour button starts at its own colour and writes its own colour.
    f.dialogs.AnswerColor(Qt::red).AnswerColor(Qt::green);
    // The answers are queued before the clicks because each dialog takes the next one: red goes to
    // the pen, green to the brush. Two shapes are selected, yet each click asks once and writes
    // the answer to both, unlike the column colours of the headers, which ask once per header.
    f.Button("edQrShape", "QrShapePenColor")->click();
    f.Button("edQrShape", "QrShapeBrushColor")->click();
    // The requests keep the colour each dialog opened with: the navy pen and the yellow brush of
    // the first shape.
    QCOMPARE(f.dialogs.Requests().at(0).color, clNavy.ToQColor());
    QCOMPARE(f.dialogs.Requests().at(1).color, clYellow.ToQColor());
    for (TQRShape* s : f.shapes) {
        QCOMPARE(s->Pen()->Color(), TColor::FromQColor(Qt::red));
        QCOMPARE(s->Brush()->Color(), TColor::FromQColor(Qt::green));
    }
    QVERIFY(f.dialogs.Problems().isEmpty());
}

// The first two columns are the state before the click, given to both images. pressed is the end
// of the button's name, so "Stretch" means QrImageStretch.
void TestGraphicPanels::imageSizingIsExclusive_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("autoSizeAfter");
    QTest::addColumn<bool>("stretchAfter");

    QTest::newRow("stretch turns auto-size off") << true << false << "Stretch" << false << true;
    QTest::newRow("auto-size turns stretch off") << false << true << "AutoSize" << true << false;
    // The two release rows show that the buttons exclude each other without forcing a choice: from
    // auto-size off and stretch on, clicking Stretch leaves both off.
    QTest::newRow("releasing stretch leaves auto-size off")
        << false << true << "Stretch" << false << false;
    QTest::newRow("releasing auto-size leaves stretch off")
        << true << false << "AutoSize" << false << false;
}

void TestGraphicPanels::imageSizingIsExclusive()
{
    QFETCH(bool, autoSize);
    QFETCH(bool, stretch);
    QFETCH(QString, pressed);
    QFETCH(bool, autoSizeAfter);
    QFETCH(bool, stretchAfter);
    TGraphicFixture f;
    // The state is set before Select, since the panel reads the images when it is filled. The two
    // checks after it make sure the row really starts where it says.
    for (TQRImage* image : f.images) {
        image->SetAutoSize(autoSize);
        image->SetStretch(stretch);
    }
    f.Select(TGraphicFixture::Controls(f.images));
    QCOMPARE(f.Button("edQrImage", "QrImageAutoSize")->Down(), autoSize);
    QCOMPARE(f.Button("edQrImage", "QrImageStretch")->Down(), stretch);

    // The joined name is a temporary that lives until the end of this statement, so the pointer
    // from qPrintable stays valid during the lookup.
    f.Button("edQrImage", qPrintable("QrImage" + pressed))->click();
    for (TQRImage* image : f.images) {
        QCOMPARE(image->AutoSize(), autoSizeAfter);
        QCOMPARE(image->Stretch(), stretchAfter);
    }
    // The properties alone are not enough: the button that was not clicked must also change its
    // look to agree with the images.
    QCOMPARE(f.Button("edQrImage", "QrImageAutoSize")->Down(), autoSizeAfter);
    QCOMPARE(f.Button("edQrImage", "QrImageStretch")->Down(), stretchAfter);
}

void TestGraphicPanels::pictureFile_data()
{
    QTest::addColumn<QString>("file"); // "" cancels the dialog
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("message"); // part of the message shown, "" for none

    QTest::newRow("cancelled: nothing written, nothing marked")
        << "" << QByteArray() << false << "";
    QTest::newRow("a picture: every selected image takes it")
        << "logo.png" << Png(QSize(30, 20), Qt::blue) << true << "";
    // The name ends in .png but the content is plain text, so the content decides the failure. The
    // expected message names broken.png directly after "The picture", without the temporary
    // folder.
    QTest::newRow("unreadable: the file and the reason, nothing marked")
        << "broken.png" << QByteArray("no picture") << false
        << "The picture broken.png cannot be read: The file holds no readable picture";
}

void TestGraphicPanels::pictureFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, applied);
    QFETCH(QString, message);
    TGraphicFixture f;
    // Both images start with a small red picture rather than none, so "left as it was" can be told
    // from "emptied".
    const QByteArray before = Png(QSize(4, 4), Qt::red);
    for (TQRImage* image : f.images)
        image->Picture()->SetImage(QStringLiteral("TPngImage"), before);
    f.Select(TGraphicFixture::Controls(f.images));

    // The folder is removed when this object goes out of scope, so it has to live past the click
    // that reads the file.
    QTemporaryDir dir;
    if (file.isEmpty()) {
        f.dialogs.CancelFile();
    } else {
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closing writes out what is still buffered; the panel opens the file by name and must
        // find all of it.
        out.close();
        f.dialogs.AnswerFile(out.fileName());
        // A message answer is queued only for the row that expects one. Queued for the others, it
        // would be left over and fail the PendingAnswers check.
        if (!message.isEmpty())
            f.dialogs.AnswerMessage(mrOk, message);
    }
    f.Button("edQrImage", "QrImagePicture")->click();

    // The file dialog is the first request in every row; in the unreadable row the message follows
    // it.
    const TFileRequest& request = f.dialogs.Requests().first().file;
    QCOMPARE(request.caption, QStringLiteral("Read picture"));
    for (const char* kind :
         {"*.bmp", "*.ico", "*.emf", "*.wmf", "*.png", "*.jpg", "*.gif", "*.svg"})
        QVERIFY2(request.filter.contains(QLatin1String(kind)), kind);
    QVERIFY(f.dialogs.Problems().isEmpty());
    // One file answer was queued for two selected images and none may be left: the file is asked
    // for once and then given to both.
    QCOMPARE(f.dialogs.PendingAnswers(), 0);
    // A cancelled file dialog leaves the form unmarked. The label panel's colour buttons differ,
    // as they mark the form even when cancelled.
    QCOMPARE(f.form->Modified, applied);
    // The bytes must equal those of the file exactly, so the picture is kept as read and not
    // encoded anew.
    for (TQRImage* image : f.images)
        QCOMPARE(image->Picture()->ImageBytes(), applied ? bytes : before);
}

void TestGraphicPanels::fieldGoesToTheFirstDatabaseImageOnly()
{
    TGraphicFixture f;
    auto* customers = new TTable(f.form);
    customers->SetName(QStringLiteral("Customers"));
    customers->SetDatabaseName(QStringLiteral("DEMO"));
    customers->SetTableName(QStringLiteral("Customers"));
    // The table was added after the form was made. Without this call the form could go on using a
    // field list that lacks Customers, and the drop-down filled by Select would not offer its
    // fields.
    f.form->InvalidateFieldList();
    f.Select(TGraphicFixture::Controls(f.dbImages));

    TDropDown* field = f.List("edQrDbImage", "QrDbImageField");
    QVERIFY(field->Items().contains(QStringLiteral("Customers.Notes")));
    // Neither image has a field yet, so the list offers choices but none is selected.
    QCOMPARE(field->ItemIndex(), -1);
    // The text is split at the dot: Customers becomes the data set and Notes the field. Both
    // images are selected, but only the first is written, while the shape lists write to the whole
    // selection.
    field->SetText(QStringLiteral("Customers.Notes"));
    // The cast gives both sides the same pointer type, as QCOMPARE needs.
    QCOMPARE(f.dbImages[0]->DataSet(), static_cast<TDataSet*>(customers));
    QCOMPARE(f.dbImages[0]->DataField(), QStringLiteral("Notes"));
    QCOMPARE(f.dbImages[1]->DataSet(), static_cast<TDataSet*>(nullptr));
    QCOMPARE(f.dbImages[1]->DataField(), QString());

    // The fill shows the first image's field; an image without one shows none.
    f.Select(TGraphicFixture::Controls(f.dbImages));
    QCOMPARE(field->Text(), QStringLiteral("Customers.Notes"));
    f.Select({f.dbImages[1]});
    QCOMPARE(field->Text(), QString());
    QVERIFY(f.dialogs.Problems().isEmpty());
}

void TestGraphicPanels::threeHeadersGiveThreeColourDialogs()
{
    TGraphicFixture f;
    // Silver on the first and lime on the others shows where colours come from: lime never appears
    // as a starting colour below.
    f.headers[0]->SetColumnColor1(clSilver);
    for (TQrHeader* header : f.headers.mid(1))
        header->SetColumnColor1(clLime);
    f.Select(TGraphicFixture::Controls(f.headers));
    auto* swatch = f.Control<TColorSwatch>("edQRHeader", "QrHeaderC1");
    QCOMPARE(swatch->Color(), clSilver);

    // One dialog per header; each starts where the one before left the swatch.
    f.dialogs.AnswerColor(Qt::red).CancelColor().AnswerColor(Qt::blue);
    // Traced through: the first dialog opens at silver and answers red, so header 1 turns red. The
    // second opens at red and is cancelled, yet header 2 still gets red. The third opens at red
    // and answers blue for header 3.
    f.Button("edQRHeader", "QrHeaderColumnColor1")->click();
    QCOMPARE(f.dialogs.Requests().size(), 3);
    QCOMPARE(f.dialogs.Requests().at(0).color, clSilver.ToQColor());
    QCOMPARE(f.dialogs.Requests().at(1).color, QColor(Qt::red));
    QCOMPARE(f.dialogs.Requests().at(2).color, QColor(Qt::red));
    QCOMPARE(f.headers[0]->ColumnColor1(), TColor::FromQColor(Qt::red));
    QCOMPARE(f.headers[1]->ColumnColor1(), TColor::FromQColor(Qt::red));
    QCOMPARE(f.headers[2]->ColumnColor1(), TColor::FromQColor(Qt::blue));

    // Cancelling them all writes the swatch's colour, unchanged, to all three.
    f.dialogs.CancelColor().CancelColor().CancelColor();
    // Three cancels are queued because this button also asks once per header. The headers are
    // compared with the first one, as no starting line colour is set here.
    f.Button("edQRHeader", "QrHeaderLineColor2")->click();
    for (TQrHeader* header : f.headers)
        QCOMPARE(header->LineColor2(), f.headers[0]->LineColor2());
    QVERIFY(f.dialogs.Problems().isEmpty());
}

void TestGraphicPanels::headerStyleColourAndToggles()
{
    TGraphicFixture f;
    TQrHeader* header = f.headers[0];
    header->SetHeaderColor(clTeal);
    f.Select({header});
    QVERIFY(!f.Button("edQRHeader", "QrHeaderColumnColors")->Down());
    QVERIFY(!f.Button("edQRHeader", "QrHeaderLineColors")->Down());
    QCOMPARE(f.List("edQRHeader", "QrHeaderHeaderStyle")->Text(), QStringLiteral("hsDefault"));

    // The lower-case text still finds hsColor, as with the shape names.
    f.List("edQRHeader", "QrHeaderHeaderStyle")->SetText(QStringLiteral("hscolor"));
    QCOMPARE(header->HeaderStyle(), TQrHeader::hsColor);
    f.dialogs.AnswerColor(Qt::magenta);
    f.Button("edQRHeader", "QrHeaderHeaderColor")->click();
    QCOMPARE(f.dialogs.Requests().last().color, clTeal.ToQColor());
    QCOMPARE(header->HeaderColor(), TColor::FromQColor(Qt::magenta));

    // Column and line colours: pressing one releases the other; the pressed one stays.
    f.Button("edQRHeader", "QrHeaderColumnColors")->click();
    QVERIFY(header->ColumnColors());
    // Column colours are on at this point, so the click must turn that property off and also
    // release its button.
    f.Button("edQRHeader", "QrHeaderLineColors")->click();
    QVERIFY(header->LineColors());
    QVERIFY(!header->ColumnColors());
    QVERIFY(!f.Button("edQRHeader", "QrHeaderColumnColors")->Down());
    // A second click on the pressed button changes nothing. This pair differs from auto-size and
    // stretch, where a second click turns the option off.
    f.Button("edQRHeader", "QrHeaderLineColors")->click();
    QVERIFY(header->LineColors());
    QVERIFY(f.Button("edQRHeader", "QrHeaderLineColors")->Down());
}

void TestGraphicPanels::lineHeaderLinkAndAutoColumns()
{
    TGraphicFixture f;
    f.line->SetHeader(f.headers[1]);
    f.Select({f.line});
    TDropDown* list = f.List("edQRLine", "QrLineHeader");
    // The list offers only headers, in the order they were created; the bands and the other
    // controls on the form are left out.
    QCOMPARE(list->Items(), (QStringList{"QrHeader1", "QrHeader2", "QrHeader3"}));
    QCOMPARE(list->Text(), QStringLiteral("QrHeader2"));

    list->SetText(QStringLiteral("qrheader3"));
    QCOMPARE(f.line->Header(), f.headers[2]);
    // An empty name, or a name of no header, unlinks the line.
    list->SetText(QString());
    QCOMPARE(f.line->Header(), static_cast<TQrHeader*>(nullptr));
    // The line is linked again first, so that the next text has a link to remove. DetailBand1 does
    // exist on the form, but as a band, so it counts as no header.
    list->SetText(QStringLiteral("QrHeader1"));
    list->SetText(QStringLiteral("DetailBand1"));
    QCOMPARE(f.line->Header(), static_cast<TQrHeader*>(nullptr));

    // Automatic columns: the header's columns follow the printables on the line's band.
    f.line->SetHeader(f.headers[0]);
    // The columns are emptied so that anything found after the click was put there by it.
    f.headers[0]->SetColumns(QString());
    // The link was changed from code, not through the panel, so selecting again fills the panel
    // from the new state.
    f.Select({f.line});
    f.Button("edQRLine", "QrLineAutoColumns")->click();
    QVERIFY(!f.headers[0]->Columns().isEmpty());

    // The footer's list names the same headers.
    f.Select({f.footer});
    f.List("edQrFooter", "QrFooterHeader")->SetText(QStringLiteral("QrHeader2"));
    QCOMPARE(f.footer->Header(), f.headers[1]);
}

void TestGraphicPanels::screenshots_data()
{
    QTest::addColumn<QString>("which");
    // Qt Test turns a streamed C string into a QString, so the same text serves as row name and
    // value.
    for (const char* which : {"shape", "image", "dbimage", "header", "line", "footer"})
        QTest::newRow(which) << which;
}

void TestGraphicPanels::screenshots()
{
    QFETCH(QString, which);
    TGraphicFixture f;
    // Every row builds the same report, linked and coloured; only the selection, and with it the
    // docked panel, differs between the pictures.
    f.headers[0]->SetColumnColors(true);
    f.headers[0]->SetColumnColor1(clSilver);
    f.headers[0]->SetColumnColor2(clCream);
    f.headers[0]->SetLineColor1(clMoneyGreen);
    f.line->SetHeader(f.headers[0]);
    f.footer->SetHeader(f.headers[0]);
    f.images[0]->Picture()->SetImage(QStringLiteral("TPngImage"), Png(QSize(40, 30), Qt::darkCyan));
    // The shape is the default, so the "shape" row needs no branch of its own.
    TControl* selected = f.shapes[0];
    if (which == "image")
        selected = f.images[0];
    else if (which == "dbimage")
        selected = f.dbImages[0];
    else if (which == "header")
        selected = f.headers[0];
    else if (which == "line")
        selected = f.line;
    else if (which == "footer")
        selected = f.footer;
    f.Select({selected});
    // Checked first because the next line uses the docked panel's name, which gives each panel its
    // own picture file.
    QVERIFY(f.main->EditorPanel);
    QVERIFY(f.SaveScreenshot(QStringLiteral("panel-%1.png").arg(f.main->EditorPanel->Name())));
}

// Supplies main with the application object. The moc output is included below it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestGraphicPanels)
#include "tst_graphicpanels.moc"
