/*
 * Checks the RTF reader and writer against each other and against fixed samples. Rich documents
 * are turned into a text signature of their formats, so that two documents, or a document and an
 * expected string, compare as plain strings. One group of rows goes from HTML through the writer
 * and back through the reader; the others feed the reader RTF written by hand, both well formed
 * and damaged. Apart from the tests that set their own options, reading goes through one helper
 * whose default font is also the one the signature measures against, so a change to that font
 * changes the expected strings.
 */
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// Takes the first entry of the family list if there is one, else the single family name, so a font
// compares by one name whichever way it was set.
QString familyOf(const QFont& font)
{
    return font.families().isEmpty() ? font.family() : font.families().constFirst();
}

// Ten points is what the expected strings take as unmarked: \fs20 adds no size to a signature,
// while \fs24 shows as 12.
QFont defaultFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// The document as the formats a reader sees: per paragraph its alignment, indents and list,
// then runs of text with the character properties that differ from the default font.
QString signature(const QTextDocument& document)
{
    // Formats are told relative to the document's own default font, so two signatures are
    // comparable only if both documents were given the same one.
    const QFont base = document.defaultFont();
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        QStringList paragraph;
        const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask;
        // alignment() reports left for a paragraph that sets none, so "ql" also asks for the
        // property itself. That keeps a left alignment chosen with \ql apart from the default.
        if (h & Qt::AlignHCenter)
            paragraph << QStringLiteral("qc");
        else if ((h & Qt::AlignLeft) && format.hasProperty(QTextFormat::BlockAlignment))
            paragraph << QStringLiteral("ql");
        else if (h & Qt::AlignRight)
            paragraph << QStringLiteral("qr");
        else if (h & Qt::AlignJustify)
            paragraph << QStringLiteral("qj");
        if (format.textIndent() != 0)
            paragraph << QStringLiteral("fi%1").arg(format.textIndent());
        if (format.leftMargin() != 0)
            paragraph << QStringLiteral("li%1").arg(format.leftMargin());
        if (format.rightMargin() != 0)
            paragraph << QStringLiteral("ri%1").arg(format.rightMargin());
        if (const QTextList* list = block.textList())
            paragraph << (list->format().style() == QTextListFormat::ListDecimal
                              ? QStringLiteral("decimal")
                              : QStringLiteral("bullet"));
        QString line = u'[' + paragraph.join(u',') + u']';
        QString lastProps;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat ch = it.fragment().charFormat();
            // Resolving fills whatever the fragment leaves unset from the default font, so a run
            // without formats of its own gives an empty property list.
            const QFont font = ch.font().resolve(base);
            QStringList props;
            if (familyOf(font) != familyOf(base))
                props << familyOf(font);
            // A font sized in pixels has no point size; it counts as -1 and so shows as a size
            // that differs from the base.
            const double points = font.pointSizeF() > 0 ? font.pointSizeF() : -1;
            if (points != base.pointSizeF())
                props << QString::number(points);
            if (font.bold())
                props << QStringLiteral("b");
            if (font.italic())
                props << QStringLiteral("i");
            if (font.underline())
                props << QStringLiteral("ul");
            if (font.strikeOut())
                props << QStringLiteral("strike");
            // No brush means the automatic colour and stays unmarked, whereas black set on purpose
            // shows as #000000. The highlight below gets a ^ to tell it from a text colour.
            if (ch.foreground().style() != Qt::NoBrush)
                props << ch.foreground().color().name();
            if (ch.background().style() != Qt::NoBrush)
                props << u'^' + ch.background().color().name();
            const QString joined = props.join(u'/');
            // Neighbouring fragments with equal properties run together under one bracket, so it
            // does not matter how the document splits its text. The first fragment gets a bracket
            // even when it is empty: b and i on one letter give "a(b/i)b()cd", and a paragraph
            // without text is just "[]".
            if (joined != lastProps || it == block.begin())
                line += u'(' + joined + u')';
            lastProps = joined;
            line += it.fragment().text();
        }
        out << line;
    }
    return out.join(u' ');
}

// HTML builds the document unless the text starts with "plain:", whose six characters are cut off;
// that way keeps empty paragraphs exactly as typed.
std::unique_ptr<QTextDocument> fromHtml(const QString& html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(defaultFont());
    if (html.startsWith(QLatin1String("plain:")))
        document->setPlainText(html.mid(6));
    else
        document->setHtml(html);
    return document;
}

// Goes through ReadRichText, which also accepts text that is not RTF; tests that need other
// options call ReadRtf directly.
TRtfReadResult read(const QString& rtf)
{
    TRtfReadOptions options;
    options.defaultFont = defaultFont();
    return ReadRichText(rtf, options);
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with its name
// plus _data. The class holds no fields, so tests pass nothing on to one another.
class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void writerOutputReadsBackUnchanged_data();
    void writerOutputReadsBackUnchanged();
    void foreignRtfReads_data();
    void foreignRtfReads();
    void damagedRtfGivesErrorOrPartialText_data();
    void damagedRtfGivesErrorOrPartialText();
    void inputAboveTheLimitIsRefused();
    void sizesForPrintablesAreDesignPixels();
    void plainTextIsParagraphs();
};

void TestRichText::writerOutputReadsBackUnchanged_data()
{
    QTest::addColumn<QString>("html");
    // Four paragraphs, the second and the last of them empty.
    QTest::newRow("paragraphs and empty ones") << QStringLiteral("plain:one\n\ntwo\n");
    QTest::newRow("styles alone and together")
        << QStringLiteral("<p><b>bold</b> <i>italic</i> <u>under</u> <s>struck</s> "
                          "<b><i><u>all three</u></i></b> plain</p>");
    // RTF counts font sizes in half points, so 11.5pt can be written exactly, as 23.
    QTest::newRow("sizes, whole and half points")
        << QStringLiteral("<p><span style='font-size:8pt'>small</span> "
                          "<span style='font-size:11.5pt'>odd</span> "
                          "<span style='font-size:36pt'>large</span></p>");
    QTest::newRow("font families")
        << QStringLiteral("<p><span style=\"font-family:'DejaVu Serif'\">serif</span> "
                          "<span style=\"font-family:'Liberation Mono'\">mono</span> back</p>");
    QTest::newRow("text and highlight colours, back to automatic")
        << QStringLiteral("<p><span style='color:#ff0000'>red</span> auto "
                          "<span style='background-color:#ffff00'>marked</span> "
                          "<span style='color:#0000ff;background-color:#ff0000'>both</span></p>");
    QTest::newRow("alignment") << QStringLiteral(
        "<p align=center>centre</p><p align=right>right</p>"
        "<p align=justify>justified</p><p align=left>left</p><p>open</p>");
    // The second paragraph has no indents and shows whether those of the first leak into it.
    QTest::newRow("indents") << QStringLiteral(
        "<p style='text-indent:20px; margin-left:40px; margin-right:16px'>"
        "indented</p><p>none</p>");
    QTest::newRow("bullets and numbers")
        << QStringLiteral("<ul><li>first</li><li>second</li></ul><p>between</p>"
                          "<ol><li>one</li><li>two</li></ol>");
    QTest::newRow("non-ASCII text")
        << QStringLiteral("<p>caf\u00e9 \u20ac5 \u03a9 \u6f22\u5b57 \U0001F600 "
                          "a\u00a0b soft\u00adhyphen \u2011</p>");
    QTest::newRow("RTF's own characters, tabs and line breaks")
        << QStringLiteral("<p>a\\b {c} d</p><pre>col1\tcol2</pre><p>line<br>break</p>");
}

// Writes, reads and writes again. The signatures must match, and the second RTF must equal the
// first character for character, which also catches differences the signature does not show.
void TestRichText::writerOutputReadsBackUnchanged()
{
    QFETCH(QString, html);
    const auto original = fromHtml(html);
    const QString first = WriteRtf(*original);
    for (const QChar ch : first)
        QVERIFY2(ch.unicode() < 128, qPrintable(first));
    const TRtfReadResult reread = read(first);
    QVERIFY2(reread.error.isEmpty(), qPrintable(reread.error));
    QCOMPARE(signature(*reread.document), signature(*original));
    QCOMPARE(WriteRtf(*reread.document), first);
}

void TestRichText::foreignRtfReads_data()
{
    QTest::addColumn<QString>("rtf");
    // Signatures relative to the 10 point default font; indents are in pixels at 96 per inch.
    QTest::addColumn<QString>("expected");
    // What a rich-edit control writes, with its own default font and the final paragraph mark.
    QTest::newRow("rich-edit output")
        << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil"
                          "\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset0 Times New Roman;}}\r\n"
                          "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                          "\\viewkind4\\uc1\\pard\\f0\\fs20 Terms: \\b net 30\\b0  days\\par\r\n"
                          "\\pard\\qc\\cf1\\f1\\fs24 Thank you\\cf0\\par\r\n}\r\n")
        << QStringLiteral("[](Arial)Terms: (Arial/b)net 30(Arial) days "
                          "[qc](Times New Roman/12/#ff0000)Thank you");
    QTest::newRow("left by choice and left by default")
        << QStringLiteral("{\\rtf1\\ql chosen\\par\\pard open}")
        << QStringLiteral("[ql]()chosen []()open");
    // Indents are in twips, 1440 to the inch: 300 / 1440 * 96 = 20 pixels. The second paragraph
    // inherits both properties because only \pard resets them.
    QTest::newRow("paragraph properties stay until \\pard")
        << QStringLiteral("{\\rtf1\\qr\\li300 a\\par b\\par\\pard c}")
        << QStringLiteral("[qr,li20]()a [qr,li20]()b []()c");
    QTest::newRow("the last paragraph keeps its properties without a mark")
        << QStringLiteral("{\\rtf1\\qc\\fi200\\ri100 only}")
        << QStringLiteral("[qc,fi13.3333,ri6.66667]()only");
    QTest::newRow("group ends restore the character state")
        << QStringLiteral("{\\rtf1 a{\\b\\i b}c\\plain d}") << QStringLiteral("[]()a(b/i)b()cd");
    // The marker text in \pntext must not appear in the paragraph. The left indent of 720 twips
    // stays as 48 pixels, but the negative first line indent is gone, since the list itself now
    // makes the marker hang.
    QTest::newRow("rich-edit bullets, hanging indent shown as a list")
        << QStringLiteral(
               "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
               "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
               "\\fi-720\\li720\\f0 one\\par{\\pntext\\f1\\'B7\\tab}two\\par\\pard after}")
        << QStringLiteral("[li48,bullet](Arial)one [li48,bullet](Arial)two [](Arial)after");
    QTest::newRow("word-processor list override")
        << QStringLiteral("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel x}}}"
                          "{\\listtext\\'b7\\tab}\\ls1\\li360 item\\par\\pard plain}")
        << QStringLiteral("[li24,bullet]()item []()plain");
    QTest::newRow("Unicode with fallbacks, \\uc and code page")
        << QStringLiteral(
               "{\\rtf1\\uc2 \\u8364\\'80\\'80 \\uc1\\u-10179?\\u-8704? \\'80\\'e9\\'9c}")
        << QStringLiteral("[]()\u20ac \U0001F600 \u20ac\u00e9\u0153");
    // \bin3 takes the next three characters raw, here {}}, so these braces must not count as
    // groups; z is the first text after them.
    QTest::newRow("fields show their result, pictures and binary data nothing")
        << QStringLiteral("{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}} "
                          "{\\pict\\wmetafile8 0102abcd}{\\*\\shppict x}\\bin3 {}}z"
                          "{\\*\\unknown{\\nested skipped}}.}")
        << QStringLiteral("[]()link z.");
    // The colour table starts with an empty entry for automatic, so \highlight2 is the yellow one.
    // A double underline reads as a plain underline.
    QTest::newRow("highlight, strike and underline variants")
        << QStringLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue0;}"
                          "\\highlight2 mark\\highlight0 \\strike s\\strike0 \\uldb d\\ulnone .}")
        << QStringLiteral("[](^#ffff00)mark(strike)s(ul)d().");
    QTest::newRow("font entry without semicolon, names in hex")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 Sans}{\\f1 Other;}}\\f0 x\\f1 y}")
        << QStringLiteral("[](Caf\u00e9 Sans)x(Other)y");
    // \line stays inside the paragraph as U+2028, while a backslash before a line end starts a new
    // paragraph, as \par does.
    QTest::newRow("line, tab and special characters")
        << QStringLiteral("{\\rtf1 a\\line b\\tab c\\~d\\emdash e\\lquote f\\rquote\\\r\ng}")
        << QStringLiteral("[]()a\u2028b\tc\u00a0d\u2014e\u2018f\u2019 []()g");
}

void TestRichText::foreignRtfReads()
{
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    const TRtfReadResult result = read(rtf);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(signature(*result.document), expected);
}

void TestRichText::damagedRtfGivesErrorOrPartialText_data()
{
    QTest::addColumn<QString>("rtf");
    // Tells input that breaks off or has unbalanced groups from input whose values are merely out
    // of range; the latter reads without an error.
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ");
    QTest::newRow("cut in the text")
        << head + QStringLiteral("Hello wor") << true << QStringLiteral("Hello wor");
    QTest::newRow("cut after a backslash") << head + QStringLiteral("ab\\") << true << "ab";
    QTest::newRow("cut in a hex character") << head + QStringLiteral("ab\\'e") << true << "ab";
    QTest::newRow("cut in a Unicode escape") << head + QStringLiteral("ab\\u-") << true << "ab-";
    QTest::newRow("cut in the font table")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Ari") << true << QString();
    QTest::newRow("closing braces without opening ones")
        << QStringLiteral("{\\rtf1 a}}b}") << true << "ab";
    // The x inside the innermost group is never reached; what was read before the nesting is kept.
    QTest::newRow("deep nesting stops the reading")
        << QStringLiteral("{\\rtf1 a") + QString(200000, u'{') + u'x' + QString(200000, u'}') + u'}'
        << true << "a";
    QTest::newRow("huge numbers are cut to size")
        << QStringLiteral("{\\rtf1\\fs99999999999999999999 a\\fi-99999999999\\li88888888888 b"
                          "\\cf4294967297 c\\f-2147483649 d\\u99999999999 e\\uc2147483647 f"
                          "\\highlight-5 g\\par}")
        << false
        << QStringLiteral("abcd\uffff"
                          "fg");
    // The binary data swallows the rest of the input, the closing brace included, which leaves the
    // group open.
    QTest::newRow("binary length beyond the end")
        << QStringLiteral("{\\rtf1 a\\bin999999999999 xyz}") << true << "a";
    QTest::newRow("a control word of a hundred thousand letters")
        << QStringLiteral("{\\rtf1 \\") + QString(100000, u'a') + QStringLiteral(" x}") << false
        << "x";
    QTest::newRow("tables far beyond their size")
        << QStringLiteral("{\\rtf1{\\colortbl") + QString(100000, u';') +
               QStringLiteral("}{\\fonttbl") + QStringLiteral("\\f1 a;").repeated(20000) +
               QStringLiteral("}\\cf99999 ok}")
        << false << "ok";
}

void TestRichText::damagedRtfGivesErrorOrPartialText()
{
    QFETCH(QString, rtf);
    QFETCH(bool, error);
    QFETCH(QString, text);
    const TRtfReadResult result = read(rtf);
    // A document is due even with an error, and the checks below dereference it.
    QVERIFY(result.document);
    QCOMPARE(!result.error.isEmpty(), error);
    QCOMPARE(result.document->toPlainText(), text);
}

void TestRichText::inputAboveTheLimitIsRefused()
{
    TRtfReadOptions options;
    options.maxLength = 1000;
    const TRtfReadResult result =
        ReadRtf(QStringLiteral("{\\rtf1 ") + QString(2000, u'x') + u'}', options);
    // The message has to name the limit. Unlike damaged input, refused input leaves no partial
    // text.
    QVERIFY(result.error.contains(QLatin1String("1000")));
    QVERIFY(result.document->isEmpty());
    // Random bytes after a valid head: whatever comes out, the reader ends and says so or not.
    QRandomGenerator random(14);
    // The fixed seed gives the same noise on each run. Values run from 0 to 255, so braces and
    // backslashes turn up some 780 times each.
    QString noise = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < 200000; ++i)
        noise += QChar(char16_t(random.bounded(0, 256)));
    const TRtfReadResult fuzzed = ReadRtf(noise);
    QVERIFY(fuzzed.document);
}

void TestRichText::sizesForPrintablesAreDesignPixels()
{
    // Printables paint on a painter scaled from 96 pixels per inch: 12 points are 16 pixels.
    TRtfReadOptions options;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    options.defaultFont = font;
    options.sizeUnit = TRtfSizeUnit::DesignPixels;
    const TRtfReadResult result = ReadRtf(u"{\\rtf1\\fs24 big\\fs15 small}", options);
    QTextBlock block = result.document->begin();
    auto it = block.begin();
    // \fs24 is 12 points, or 16 pixels; \fs15 is 7.5 points, or 10 pixels. Both come out whole, so
    // the way back below loses nothing to rounding.
    QCOMPARE(it.fragment().charFormat().font().pixelSize(), 16);
    ++it;
    QCOMPARE(it.fragment().charFormat().font().pixelSize(), 10);
    // Written again the sizes come back as the half points they were.
    const QString rtf = WriteRtf(*result.document);
    QVERIFY2(rtf.contains(QLatin1String("\\fs24 big")) &&
                 rtf.contains(QLatin1String("\\fs15 small")),
             qPrintable(rtf));

    // Printed text is laid out in the page's pixels: sizes, indents and tab stops follow.
    options.pixelsPerInch = 254;
    const TRtfReadResult page = ReadRtf(u"{\\rtf1\\li1440\\fs20 ten\\par}", options);
    const QTextBlock first = page.document->begin();
    // 10 points at 254 pixels per inch are 10 * 254 / 72 = 35.3, kept as 35 whole pixels. The
    // indent of 1440 twips is one inch, hence 254.
    QCOMPARE(first.begin().fragment().charFormat().font().pixelSize(), 35);
    QCOMPARE(first.blockFormat().leftMargin(), 254.0);
    QCOMPARE(page.document->defaultTextOption().tabStopDistance(),
             QTextDocument().defaultTextOption().tabStopDistance() * 254 / 96);
}

// Text that is not RTF is taken literally: \r\n makes one paragraph break, and braces and
// backslashes survive. PlainTextToRtf must escape them so that reading gives the same text back.
// Detection needs the opening brace but skips blanks and line ends before it.
void TestRichText::plainTextIsParagraphs()
{
    const TRtfReadResult plain = read(QStringLiteral("first\r\nsecond {x} \\y"));
    QVERIFY(plain.error.isEmpty());
    QCOMPARE(plain.document->blockCount(), 2);
    QCOMPARE(plain.document->toPlainText(), QStringLiteral("first\nsecond {x} \\y"));
    const QString rtf = PlainTextToRtf(QStringLiteral("first\nsecond {x} \\y \u00e9"));
    QVERIFY(IsRichText(rtf));
    QCOMPARE(read(rtf).document->toPlainText(), QStringLiteral("first\nsecond {x} \\y \u00e9"));
    QVERIFY(!IsRichText(u"rtf1 but no brace"));
    QVERIFY(IsRichText(u"  \r\n{\\rtf1}"));
}

// Supplies main() with the application object that fonts and text documents rely on. The moc
// include has to follow because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
