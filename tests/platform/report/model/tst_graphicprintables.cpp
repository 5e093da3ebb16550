// Shapes and pictures as pages get them: pen modes that pages cannot honour, picture files of
// every readable kind, and stored pictures that cannot be drawn here.

#include "platform/report/displaylist.h"
#include "platform/report/pagerecorder.h"
#include "platform/report/qrimage.h"
#include "platform/report/qrshape.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The pens and brushes of the items `paint` records on one page.
struct TRecorded
{
    // The recorded items carry only indices into the pen and brush tables of this list, so it has
    // to live as long as the items do. The text of an item is looked up here too.
    TQRPageList pages;
    std::vector<TQRDisplayItem> items;

    // Runs `paint` on a fresh page of 1000 by 1000 and copies out what was recorded. The inner
    // scope matters: the painter, declared last, goes first and ends its painting while the
    // recorder it paints on still exists, and both are gone before page 0 is read.
    template <class F> explicit TRecorded(F paint)
    {
        {
            TQRPageRecorder recorder(pages, QSizeF(1000, 1000));
            QPainter painter(&recorder);
            paint(painter);
        }
        items = pages.Page(0).items;
    }
    QColor PenColor(const TQRDisplayItem& item) const
    {
        // A negative index stands for an item without a pen. It comes back as fully transparent,
        // the value the table expects for a mode that draws nothing.
        return item.pen < 0 ? QColor(Qt::transparent) : pages.Pens().at(item.pen).color();
    }
    QColor BrushColor(const TQRDisplayItem& item) const
    {
        return item.brush < 0 ? QColor(Qt::transparent) : pages.Brushes().at(item.brush).color();
    }
};

QByteArray Encoded(const QImage& image, const char* format)
{
    // The format has to be named by the caller, because a buffer has no file extension from which
    // QImage could choose an encoder.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // A short write counts as a failure just like a file that does not open. The QFile closes on
    // return, so the caller can load the path straight away.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test pairs a slot with the data slot of the same name plus _data, so the two must be renamed
// together.
class TestGraphicPrintables : public QObject
{
    Q_OBJECT

private slots:
    void penModesPrintWithTheirColourOnPaper_data();
    void penModesPrintWithTheirColourOnPaper();
    void pictureFiles_data();
    void pictureFiles();
    void undrawablePictureIsKeptAndMarked();
};

void TestGraphicPrintables::penModesPrintWithTheirColourOnPaper_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QColor>("brush");

    // Pen red, brush yellow; white paper under both.
    QTest::newRow("copy") << int(TPen::pmCopy) << QColor(255, 0, 0) << QColor(255, 255, 0);
    // Red FF0000 xor white FFFFFF is 00FFFF, and yellow FFFF00 xor white is 0000FF. "Not copy"
    // expects the same pair, because xor with all ones is plain inversion.
    QTest::newRow("xor: the inverse")
        << int(TPen::pmXor) << QColor(0, 255, 255) << QColor(0, 0, 255);
    QTest::newRow("not copy") << int(TPen::pmNotCopy) << QColor(0, 255, 255) << QColor(0, 0, 255);
    // Mask is a bitwise and with the paper, and white paper is all ones, so the colour stays.
    // Merge, further down, is a bitwise or, which turns each colour into white.
    QTest::newRow("mask: the colour")
        << int(TPen::pmMask) << QColor(255, 0, 0) << QColor(255, 255, 0);
    QTest::newRow("not: black on paper") << int(TPen::pmNot) << QColor(0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("merge: white") << int(TPen::pmMerge) << QColor(255, 255, 255)
                                  << QColor(255, 255, 255);
    QTest::newRow("black") << int(TPen::pmBlack) << QColor(0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("nop draws nothing")
        << int(TPen::pmNop) << QColor(Qt::transparent) << QColor(Qt::transparent);
}

void TestGraphicPrintables::penModesPrintWithTheirColourOnPaper()
{
    QFETCH(int, mode);
    QFETCH(QColor, pen);
    QFETCH(QColor, brush);
    TQRShape shape;
    shape.Pen()->SetColor(clRed);
    shape.Pen()->SetMode(TPen::TPenMode(mode));
    shape.Brush()->SetColor(clYellow);

    TRecorded recorded([&](QPainter& painter) {
        shape.PaintContents(painter, QRectF(100, 100, 300, 200), QString(), 1.0,
                            TQRPaintMode::Print);
    });
    // Outline and filling are expected in one item, so the pen and the brush are both read from
    // it.
    QCOMPARE(recorded.items.size(), size_t(1));
    const TQRDisplayItem& item = recorded.items.front();
    QCOMPARE(item.kind, TQRDisplayItem::Rect);
    // Two fully transparent colours count as equal whatever their red, green and blue, since
    // neither leaves a mark. Others must match in all four channels.
    const auto same = [](const QColor& a, const QColor& b) {
        return (a.alpha() == 0 && b.alpha() == 0) || a.rgba() == b.rgba();
    };
    QVERIFY2(same(recorded.PenColor(item), pen), qPrintable(recorded.PenColor(item).name()));
    QVERIFY2(same(recorded.BrushColor(item), brush), qPrintable(recorded.BrushColor(item).name()));
}

// Rows that load leave the error empty and rows that fail leave the format empty; the test reads
// only the column that belongs to the outcome.
void TestGraphicPrintables::pictureFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("error");

    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
                           "<rect width='30' height='20' fill='red'/></svg>";
    QTest::newRow("png") << "p.png" << Encoded(image, "PNG") << true << "TPngImage"
                         << "";
    // The upper-case extension checks that the kind is found without regard to case.
    QTest::newRow("jpeg") << "p.JPG" << Encoded(image, "JPEG") << true << "TJPEGImage"
                          << "";
    QTest::newRow("bmp") << "p.bmp" << Encoded(image, "BMP") << true << "TBitmap"
                         << "";
    // A one-pixel GIF (Qt reads GIF but does not write it).
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                         "!\xf9\x04\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                         "\x00\x02\x02D\x01\x00;",
                         43);
    QTest::newRow("gif kept as png") << "p.gif" << gif << true << "TPngImage"
                                     << "";
    QTest::newRow("svg kept as png") << "p.svg" << svg << true << "TPngImage"
                                     << "";
    // A metafile counts as loaded although no image comes out of it, so for this row the test
    // compares the stored bytes instead of looking for an image.
    QTest::newRow("metafile kept as read")
        << "p.wmf" << QByteArray("\xD7\xCD\xC6\x9A", 4) << true << "TMetafile"
        << "";
    // A known extension with unreadable contents gives another message than an extension that is
    // not known at all, as in the last row.
    QTest::newRow("broken png") << "p.png" << QByteArray("not a picture") << false << ""
                                << "The file holds no readable picture";
    QTest::newRow("broken gif") << "p.gif" << QByteArray("GIF89a") << false << ""
                                << "The file holds no readable picture";
    QTest::newRow("unknown kind") << "p.txt" << QByteArray("text") << false << ""
                                  << "Unknown picture type";
}

void TestGraphicPrintables::pictureFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(QString, format);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(WriteFile(path, bytes));

    TPicture picture;
    // Start from a picture that is already set, so that a failed load has something it could
    // damage. The bytes to compare with are taken back from the picture and not from the encoder,
    // so the check does not depend on how SetImage stores them.
    picture.SetImage(QStringLiteral("TBitmap"), Encoded(QImage(2, 2, QImage::Format_RGB32), "BMP"));
    const QByteArray before = picture.ImageBytes();
    QString reason;
    QCOMPARE(picture.LoadFromFile(path, &reason), loads);
    if (loads) {
        QCOMPARE(picture.Format(), format);
        if (format != QLatin1String("TMetafile"))
            QVERIFY(!picture.Image().isNull());
        else
            QCOMPARE(picture.ImageBytes(), bytes);
    } else {
        QCOMPARE(reason, error);
        QCOMPARE(picture.ImageBytes(), before); // a failed load changes nothing
    }
}

void TestGraphicPrintables::undrawablePictureIsKeptAndMarked()
{
    // The length is given because the data holds zero bytes, at which a constructor that looks for
    // the end of a string would stop: 4 + 4 + 9 = 17.
    const QByteArray metafile("\x01\x00\x00\x00\x6C\x00\x00\x00 EMF data", 17);
    TQRImage image;
    image.Picture()->SetImage(QStringLiteral("TMetafile"), metafile);
    QVERIFY(image.Picture()->Image().isNull());

    // Printed, the place of the picture shows, named as a picture not drawn.
    TRecorded recorded([&](QPainter& painter) {
        image.PaintContents(painter, QRectF(0, 0, 400, 300), QString(), 1.0, TQRPaintMode::Print);
    });
    QVERIFY(!recorded.items.empty());
    // Look for the first text item wherever it stands, since the page may hold other items around
    // the caption.
    const auto text =
        std::find_if(recorded.items.begin(), recorded.items.end(),
                     [](const TQRDisplayItem& i) { return i.kind == TQRDisplayItem::Text; });
    QVERIFY(text != recorded.items.end());
    QCOMPARE(recorded.pages.Text(*text), UndrawnPictureCaption(QStringLiteral("TMetafile")));

    // Its bytes go back into the stream as they came.
    TPicture copy;
    // The stream data has to carry the name of the format as well as the bytes: the copy is told
    // nothing else and must still report TMetafile.
    QVERIFY(copy.SetStreamData(image.Picture()->StreamData()));
    QCOMPARE(copy.Format(), QStringLiteral("TMetafile"));
    QCOMPARE(copy.ImageBytes(), metafile);
}

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp, and it
// has to come after that class.
QTEST_MAIN(TestGraphicPrintables)
#include "tst_graphicprintables.moc"
