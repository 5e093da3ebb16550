/*
 * Checks the glyph set in the ":/glyphs" resource folder from both ends: names the program uses
 * must lead to a drawable picture, and stored files must keep the common style. Names come from
 * the fixed list below and from a scan of the sources under KEL_SOURCE_DIR; files come from
 * listing the resource folder. The slots share just constants and a pixel counter, so they can run
 * singly or in any order. The last one writes two contact sheets under KEL_BUILD_DIR, so it needs
 * a writable build folder.
 */
#include "platform/resources/glyphs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// Every glyph the program names: speed buttons ("B" + command), the component bar, the class
// registry (one per class, TKELMAR for the rest), editor panels, the alignment palette, the frame
// picker, the memo editor, and the data windows, dialogs and wizard.
const QStringList requiredGlyphs = {
    // speed buttons
    "BNEW", "BNEWDM", "BWIZARD", "BOPEN", "BCLOSE", "BCLOSEALL", "BSAVE", "BSAVEAS", "BPRTSETUP",
    "BCUT", "BCOPY", "BPASTE", "BDELETE", "BZOOMIN", "BREOPEN", "BPRINT", "BPREVIEW", "BTABLES",
    "BEXIT", "BZOOMOUT", "BALIGN", "BWLIST", "BRPTSETUP", "BNEWREPORT", "BSETUP",
    // component bar
    "BARROW", "BLEFT", "BRIGHT",
    // class registry
    "TQRSUBDETAIL", "TQRBAND", "TQRCHILDBAND", "TQRGROUP", "TQRLABEL", "TQRDBTEXT", "TQREXPR",
    "TQRSYSDATA", "TQRMEMO", "TQRRICHTEXT", "TQRDBRICHTEXT", "TQRSHAPE", "TQRIMAGE", "TQRDBIMAGE",
    "TQRHEADER", "TQRLINE", "TQRFOOTER", "TKELQRDBTEXT", "TQUICKREP", "TTABLE", "TQUERY", "TKELMAR",
    // editor panels
    "KEL_FONTB", "KEL_FONTI", "KEL_FONTU", "KEL_ALIGNL", "KEL_ALIGNC", "KEL_ALIGNR",
    "KEL_TRANSPARENT", "KEL_AUTOSIZE", "KEL_AUTOSTRETCH", "KEL_PARENTFONT", "KEL_ALIGNTOBAND",
    "KEL_FONTCOLOR", "KEL_COLOR", "KEL_NEWCOLUMN", "KEL_ALIGNTOBOTTOM", "KEL_NEWPAGE", "KEL_FRAME",
    "KEL_CHILD", "KEL_EDITOR", "KEL_FOOTER", "KEL_HEADER", "KEL_VERTLINES", "KEL_HORZLINES",
    "KEL_REPORTSETUP", "KEL_PICTURE", "KEL_WORDWRAP", "KEL_RESET",
    // alignment palette
    "ALLIGN1", "ALLIGN2", "ALLIGN3", "ALLIGN4", "ALLIGN5", "ALLIGN6", "ALLIGN7", "ALLIGN8",
    "ALLIGN9", "ALLIGN10", "ALLIGN11", "ALLIGN12",
    // frame picker and memo editor
    "FRAME1", "FRAME2", "FRAME3", "FRAME4", "FRAME5", "FRAME6", "FRAME7", "FRAME8", "FRAME9",
    "FRAME10", "BBOK", "BBABORT",
    // data windows, window list, question box, wizard
    "DBROOT", "BDATAVIEW", "BSQLEXEC", "WREPORT", "WDATAMODULE", "QUESTION", "BMOVEUP", "BMOVEDOWN",
    "BPORTRAIT", "BLANDSCAPE"};

// Entries stay in lower case: colours found in the files are lowered before the look-up, so an
// entry such as "#2B2F36" would match nothing.
const QSet<QString> palette = {"#2b2f36", "#2f6fd0", "#ffffff", "#dfe9f7", "#d03b3b"};

// Counts pixels more than half opaque, so faint edge smoothing does not pass for a drawn glyph. A
// null image has no rows and gives 0.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++count;
    return count;
}

} // namespace

class TestGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedGlyphExists();
    void everyGlyphTheCodeAsksForExists();
    // Qt Test pairs this with lookup() by the "_data" suffix and runs lookup() once per row, so
    // the two must be renamed together.
    void lookup_data();
    void lookup();
    void everyFileIsAWellFormedGlyph();
    void iconDrawsAtAnySize();
    void disabledIconIsGrey();
    void missingGlyphMessage();
    void renderSheet();
};

void TestGlyphs::everyNamedGlyphExists()
{
    // Names are gathered first and checked once, so a single run reports the whole list of gaps
    // instead of stopping at the first.
    QStringList missing;
    for (const QString& name : requiredGlyphs)
        if (!GlyphExists(name))
            missing << name;
    QVERIFY2(missing.isEmpty(), qPrintable("missing glyphs: " + missing.join(", ")));
}

// A glyph named by a literal anywhere in the program's sources must have its SVG. (Names built
// at run time, such as "B" + a command, are in the list above.)
void TestGlyphs::everyGlyphTheCodeAsksForExists()
{
    // Group 1 takes a name inside QStringLiteral(), group 2 a bare or u"" literal. The closing
    // [,)] demands that the literal is the whole argument: GlyphIcon("BOPEN") matches, while
    // GlyphIcon("B" + command) does not, because a plus sign follows the quote. The raw strings
    // need the "re" delimiter since the pattern itself contains a bracket followed by a quote.
    const QRegularExpression call(
        R"re((?:LoadGlyph|GlyphIcon|GlyphPixmap|GlyphExists|GlyphResourcePath)\s*\(\s*)re"
        R"re((?:QStringLiteral\s*\(\s*"([A-Za-z0-9_]+)"\s*\)|u?"([A-Za-z0-9_]+)")\s*[,)])re");
    QStringList missing;
    int found = 0;
    QDirIterator it(QStringLiteral(KEL_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            // One group takes part in a match and the other comes back empty; a matched name has
            // at least one character, so empty means the other form was used.
            const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            ++found;
            if (!GlyphExists(name))
                missing << QDir(KEL_SOURCE_DIR).relativeFilePath(path) + ": " + name;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable("glyphs asked for but missing: " + missing.join(", ")));
    // The count tells a scan that found names from one that matched nothing, as both leave the
    // missing list empty.
    qInfo("%d literal glyph names in the sources", found);
}

void TestGlyphs::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("stored spelling") << "BOPEN" << true;
    // Look-up must ignore case: the files are stored in upper case, yet callers pass names such as
    // "BOpen" or "TQRLabel".
    QTest::newRow("mixed case as the speed bar builds it") << "BOpen" << true;
    QTest::newRow("lower case with underscore") << "kel_fontb" << true;
    QTest::newRow("class name as a class reports it") << "TQRLabel" << true;
    QTest::newRow("number suffix") << "Allign12" << true;
    QTest::newRow("unknown name") << "BNOSUCHTHING" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("file name with extension") << "BOPEN.svg" << false;
    // Pasted unchecked between ":/glyphs/" and ".svg", this would lead back to an existing file,
    // so the row shows that names are checked and not just appended.
    QTest::newRow("path out of the glyph folder") << "../glyphs/BOPEN" << false;
    QTest::newRow("resource path") << ":/glyphs/BOPEN" << false;
    QTest::newRow("inner blank") << "B OPEN" << false;
}

void TestGlyphs::lookup()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(GlyphExists(name), exists);
    // The four functions must agree on a name: an unknown one gives an empty path, a null icon and
    // a null pixmap.
    QCOMPARE(GlyphResourcePath(name).isEmpty(), !exists);
    QCOMPARE(GlyphIcon(name).isNull(), !exists);
    const QPixmap pixmap = GlyphPixmap(name, QSize(20, 20));
    QCOMPARE(pixmap.isNull(), !exists);
    if (exists) {
        QCOMPARE(pixmap.size(), QSize(20, 20));
        // A fully transparent pixmap also has the right size, so something visible is asked for as
        // well.
        QVERIFY(opaquePixels(pixmap.toImage()) > 0);
    }
}

// Style and sanity of every file: upper-case name, 24-pixel grid, the shared palette only, and
// something visible when drawn at the smallest size a button uses.
void TestGlyphs::everyFileIsAWellFormedGlyph()
{
    const QStringList files = QDir(":/glyphs").entryList(QDir::Files, QDir::Name);
    // The folder may hold more glyphs than the list. This also stops an empty folder from passing
    // the loop below unchecked.
    QVERIFY(files.size() >= requiredGlyphs.size());
    // The \b keeps the pattern from taking the first six digits of a longer hexadecimal value.
    const QRegularExpression colour("#[0-9a-fA-F]{6}\\b");
    for (const QString& file : files) {
        QVERIFY2(file.endsWith(".svg"), qPrintable(file));
        const QString name = file.chopped(4);
        QVERIFY2(name == name.toUpper(), qPrintable(file + " is not stored in upper case"));
        QFile f(":/glyphs/" + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // A plain byte comparison: the attribute must be written with double quotes and single
        // blanks, exactly as here.
        QVERIFY2(data.contains("viewBox=\"0 0 24 24\""), qPrintable(file + " is off the grid"));
        for (auto m = colour.globalMatch(QString::fromLatin1(data)); m.hasNext();) {
            const QString c = m.next().captured().toLower();
            QVERIFY2(palette.contains(c), qPrintable(file + " uses " + c));
        }
        QSvgRenderer renderer(data);
        QVERIFY2(renderer.isValid(), qPrintable(file + " does not parse"));
        // At 16 by 16 there are 256 pixels, so 12 is just under five percent of the area.
        QVERIFY2(opaquePixels(GlyphPixmap(name, QSize(16, 16)).toImage()) >= 12,
                 qPrintable(file + " is almost invisible at 16 pixels"));
    }
    QCOMPARE(GlyphNames().size(), files.size());
}

void TestGlyphs::iconDrawsAtAnySize()
{
    const QIcon icon = GlyphIcon("BPRINT");
    for (int side : {16, 20, 25, 28, 64}) {
        const QPixmap pm = icon.pixmap(QSize(side, side));
        QCOMPARE(pm.size(), QSize(side, side));
    }
    // QPixmap::size() counts device pixels: 20 at a ratio of 2.0 gives 40.
    const QPixmap hiDpi = icon.pixmap(QSize(20, 20), 2.0);
    QCOMPARE(hiDpi.size(), QSize(40, 40));
    QCOMPARE(hiDpi.devicePixelRatio(), 2.0);
    // A wide request keeps the glyph square and centred.
    const QImage wide = GlyphPixmap("BLEFT", QSize(40, 20)).toImage();
    QCOMPARE(wide.size(), QSize(40, 20));
    // A 20-pixel square centred in 40 covers columns 10 to 29, so column 2 lies in the empty
    // margin and column 20 in the glyph.
    QCOMPARE(qAlpha(wide.pixel(2, 10)), 0);
    QVERIFY(qAlpha(wide.pixel(20, 10)) > 0);
}

void TestGlyphs::disabledIconIsGrey()
{
    const QImage normal = GlyphIcon("BSAVE").pixmap(QSize(24, 24)).toImage();
    const QImage disabled = GlyphIcon("BSAVE")
                                .pixmap(QSize(24, 24), QIcon::Disabled)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(opaquePixels(normal) > 0);
    bool anyVisible = false;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb p = disabled.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            anyVisible = true;
            // Grey means equal channels; 2 leaves room for rounding. Red is the reference, so 120,
            // 122, 118 passes.
            QVERIFY(qAbs(qRed(p) - qBlue(p)) <= 2 && qAbs(qRed(p) - qGreen(p)) <= 2);
            QVERIFY(qAlpha(p) <= 160);
        }
    // Without this a fully transparent image would pass, since the loop skips its pixels.
    QVERIFY(anyVisible);
}

void TestGlyphs::missingGlyphMessage()
{
    // Both names have a glyph, so the message does not depend on the look-up, and it keeps the
    // caller's spelling.
    QCOMPARE(GlyphMissingMessage("TQRLabel"), QString("BITMAP TQRLabel not found in resource"));
    QCOMPARE(GlyphMissingMessage("BARROW"), QString("BITMAP BARROW not found in resource"));
}

// The whole set side by side at the sizes the buttons use, on button face and on white, and
// once more enlarged, written under the build folder for a person to look at.
void TestGlyphs::renderSheet()
{
    const QStringList names = GlyphNames();
    const int columns = 4;
    const int cellW = 250, cellH = 34;
    // Rounds up so that a part-filled last row gets its space: 9 names in 4 columns give (9 + 3) /
    // 4 = 3 rows.
    const int rows = (int(names.size()) + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(QColor("#efefef"));
    QPainter p(&sheet);
    p.setFont(QFont("DejaVu Sans", 7));
    for (int i = 0; i < names.size(); ++i) {
        const int x = (i % columns) * cellW, y = (i / columns) * cellH;
        const QIcon icon = GlyphIcon(names[i]);
        p.setPen(QColor("#2b2f36"));
        p.drawText(QRect(x + 4, y, 96, cellH), Qt::AlignVCenter, names[i]);
        int gx = x + 100;
        for (int side : {16, 20, 23}) {
            p.drawPixmap(gx, y + (cellH - side) / 2, icon.pixmap(QSize(side, side)));
            gx += side + 4;
        }
        // The 28-pixel white tile leaves 3 pixels above and below in the 34-pixel cell and a
        // 2-pixel rim round the 24-pixel glyph.
        p.fillRect(gx, y + 3, 28, 28, Qt::white);
        p.drawPixmap(gx + 2, y + 5, icon.pixmap(QSize(24, 24)));
        gx += 32;
        p.drawPixmap(gx, y + 7, icon.pixmap(QSize(20, 20), QIcon::Disabled));
    }
    // The painter lives until the function returns, so it is ended here to finish drawing before
    // the image is saved.
    p.end();
    const QString dir = QStringLiteral(KEL_BUILD_DIR "/glyphs");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(sheet.save(dir + "/glyph-sheet.png"));

    // Enlarged three times, pixel for pixel, to judge the 20-pixel rendering of every glyph.
    const int side = 20, zoom = 3, perRow = 10, bigW = 100, bigH = 80;
    const int bigRows = (int(names.size()) + perRow - 1) / perRow;
    QImage big(perRow * bigW, bigRows * bigH, QImage::Format_RGB32);
    big.fill(QColor("#efefef"));
    QPainter q(&big);
    q.setFont(QFont("DejaVu Sans", 6));
    for (int i = 0; i < names.size(); ++i) {
        const int x = (i % perRow) * bigW, y = (i / perRow) * bigH;
        const QImage glyph = GlyphIcon(names[i]).pixmap(QSize(side, side)).toImage();
        // FastTransformation copies the nearest pixel, so each source pixel becomes a sharp 3 by 3
        // block; smooth scaling would blur what the sheet is meant to show.
        q.drawImage(
            x + (bigW - side * zoom) / 2, y + 2,
            glyph.scaled(side * zoom, side * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        q.setPen(QColor("#2b2f36"));
        q.drawText(QRect(x, y + side * zoom + 2, bigW, 14), Qt::AlignHCenter, names[i]);
    }
    q.end();
    QVERIFY(big.save(dir + "/glyph-sheet-zoom.png"));
}

int main(int argc, char** argv)
{
    // Pixmaps and text drawing need a live QGuiApplication, so it is built before the test object
    // and destroyed after it.
    QGuiApplication app(argc, argv);
    TestGlyphs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glyphs.moc"
