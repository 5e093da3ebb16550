/*
 * Tests component streaming from end to end: a tree of test components is written to binary,
 * converted to text and back, and read into new components. makeTree and expectedText describe the
 * same tree, so a change to one needs the matching change in the other. Further tests cover name
 * clashes, property errors that a handler lets pass, references into another root and blocks of
 * several objects. The rest feed in truncated or damaged input, which must end in an exception
 * with a useful message, not in a crash or endless recursion.
 */
#include "streamclasses.h"

#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"

#include <QApplication>
#include <QTest>
#include <cmath>

namespace {
// A form with a panel, a label on it and a non-visual component the label refers to
// (a forward reference: non-visual children are written after the controls).
std::unique_ptr<TTestForm> makeTree()
{
    // The form owns every component made here through the constructor argument, so freeing the
    // form frees them all. SetParent is separate and decides the nesting in the stream: Label1
    // belongs to the form but is written inside Panel1.
    auto form = std::make_unique<TTestForm>();
    form->SetName(QStringLiteral("Form1"));
    form->SetCaption(QStringLiteral("Every kind"));
    auto* panel = new TTestWidget(form.get());
    panel->SetName(QStringLiteral("Panel1"));
    panel->SetParent(form.get());
    // The integers differ in the room they need: 5 fits one byte, 300 takes two, the tag 100000
    // more than two, and the label's 1 << 40 more than four.
    panel->SetBounds(5, 300, 200, 100);
    panel->SetTag(100000);
    panel->SetAlign(TTestWidget::alClient);
    panel->Font()->SetHeight(-11);
    panel->Frame()->SetWidth(2);
    panel->Font()->SetStyle(TTestFont::TFontStyles(TTestFont::fsBold) | TTestFont::fsItalic);
    auto* label = new TTestWidget(form.get());
    label->SetName(QStringLiteral("Label1"));
    label->SetParent(panel);
    // The quote and the line break cannot stand inside a quoted string, so the text shows them as
    // codes between quoted pieces: 'It'#39's'#13#10'ok'.
    label->SetCaption(QStringLiteral("It's\r\nok"));
    // 300 characters are more than a one-byte length can state. In the text they fold into five
    // quoted rows joined by plus signs.
    label->SetLongText(QString(300, QLatin1Char('x')));
    label->SetWideText(QString::fromUtf16(u"\u65E5\u672C\u8A9E"));
    label->SetUtf8Text(QString::fromUtf16(u"Caf\u00E9 \u00A9"));
    label->SetFlat(true);
    label->SetOptions(TTestWidget::TOptions(TTestWidget::opFirst) | TTestWidget::opThird);
    // 0.1 has no exact binary form; the text shows the double nearest to it,
    // 0.10000000000000000555. The float 1.5 is exact and carries the suffix s, which keeps its
    // type for the way back.
    label->SetRatio(0.1);
    label->SetScale(1.5f);
    label->SetBig(qint64(1) << 40);
    // Written as days since 30 December 1899, with the time as a fraction: 29 February 2024 is day
    // 45351 and noon adds a half, giving 45351.5d.
    label->SetStamp(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    label->SetLines({QStringLiteral("one"), QStringLiteral("two")});
    label->SetData(QByteArray::fromHex("0102FF"));
    // Written as the plain number 1193046, whereas the frame's colour appears by its name,
    // clBlack; both spellings are covered.
    label->SetColor(0x123456);
    static_cast<TTestColumn*>(label->Columns()->Add())->SetCaption(QStringLiteral("Name"));
    static_cast<TTestColumn*>(label->Columns()->Add())->SetWidth(120);
    // Long doubles appear with 20 significant digits: 1/3 becomes 0.33333333333333333334, and
    // 44.97916666666667 is padded with zeros to 44.979166666666670000.
    label->values = {44.97916666666667L, 1.0L / 3.0L, 0};
    label->money = 123456;
    label->writeNil = true;
    // 40 bytes fill one row of 32 in the text and leave 8 for a second, unlike the three bytes of
    // Data, which stay on one line.
    label->blob = QByteArray(40, '\x5A');
    auto* thing = new TTestThing(form.get());
    thing->SetName(QStringLiteral("Thing1"));
    thing->SetText(QStringLiteral("data"));
    label->SetLink(thing);
    return form;
}

QByteArray writeRoot(TComponent* root)
{
    QByteArray binary;
    TWriter writer(binary);
    writer.WriteRootComponent(root);
    return binary;
}

// Compared character by character, including the blank after "LongText =", so an editor that
// strips trailing blanks breaks the test. Values that makeTree never sets, such as Frame.Color,
// appear as well, which ties this text to the defaults of the test classes.
const char* const expectedText = R"(object Form1: TTestForm
  Caption = 'Every kind'
  object Panel1: TTestWidget
    Tag = 100000
    Left = 5
    Top = 300
    Width = 200
    Height = 100
    Align = alClient
    Frame.Color = clBlack
    Frame.DrawTop = False
    Frame.Width = 2
    Font.Charset = DEFAULT_CHARSET
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    object Label1: TTestWidget
      Caption = 'It'#39's'#13#10'ok'
      LongText = 
        'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
        'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
        'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
        'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
        'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'
      WideText = #26085#26412#35486
      Utf8Text = 'Caf'#233' '#169
      Flat = True
      Options = [opFirst, opThird]
      Ratio = 0.10000000000000000555
      Scale = 1.5s
      Big = 1099511627776
      Stamp = 45351.5d
      Lines.Strings = (
        'one'
        'two')
      Data = {0102FF}
      Color = 1193046
      Frame.Color = clBlack
      Frame.DrawTop = False
      Columns = <
        item
          Caption = 'Name'
        end
        item
          Width = 120
        end>
      Link = Thing1
      Values = (
        44.979166666666670000
        0.33333333333333333334
        0.000000000000000000)
      Money = 123456c
      Spare = nil
      Blob = {
        5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A
        5A5A5A5A5A5A5A5A}
    end
  end
  object Thing1: TTestThing
    Text = 'data'
  end
end
)";
} // namespace

class TestStream : public QObject
{
    Q_OBJECT

private slots:
    // The reader creates objects from the class names in the stream, so the classes must be
    // registered before any test reads one.
    void initTestCase() { RegisterStreamTestClasses(); }
    void everyValueKindRoundTrips();
    void readBackGivesTheSameValues();
    void setNameRenamesOnClash();
    void errorHandlerSkipsJustThatValue_data();
    void errorHandlerSkipsJustThatValue();
    void crossRootReferenceUsesGlobalLookup();
    void pastedBlocksReadOneByOne();
    void everyBinaryPrefixFails();
    void damagedBinary_data();
    void damagedBinary();
    void damagedText_data();
    void damagedText();
};

void TestStream::everyValueKindRoundTrips()
{
    const auto form = makeTree();
    const QByteArray binary = writeRoot(form.get());
    const QByteArray text = ObjectBinaryToText(binary);
    // Prints the whole text first, because a failing QCOMPARE may cut long strings short.
    if (text != expectedText)
        qDebug().noquote() << text;
    QCOMPARE(QString::fromLatin1(text), QString::fromLatin1(expectedText));
    // Equal bytes mean that the text also keeps how each value was stored, not just what it was.
    QCOMPARE(ObjectTextToBinary(text), binary);
}

void TestStream::readBackGivesTheSameValues()
{
    const auto original = makeTree();
    const QByteArray binary = writeRoot(original.get());
    TReader reader(binary);
    // With a null argument the reader creates the root itself and the caller owns it, hence the
    // unique_ptr.
    std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
    auto* form = qobject_cast<TTestForm*>(root->object());
    QVERIFY(form);
    QCOMPARE(form->Name(), QStringLiteral("Form1"));
    QCOMPARE(form->Caption(), QStringLiteral("Every kind"));
    auto* label =
        qobject_cast<TTestWidget*>(form->FindComponent(QStringLiteral("label1"))->object());
    auto* panel =
        qobject_cast<TTestWidget*>(form->FindComponent(QStringLiteral("Panel1"))->object());
    auto* thing =
        qobject_cast<TTestThing*>(form->FindComponent(QStringLiteral("Thing1"))->object());
    QVERIFY(label && panel && thing);
    QCOMPARE(label->Parent(), panel);
    QCOMPARE(panel->Parent(), form);
    QCOMPARE(panel->Top(), 300);
    QCOMPARE(panel->Tag(), 100000);
    QCOMPARE(panel->Font()->Style(),
             TTestFont::TFontStyles(TTestFont::fsBold) | TTestFont::fsItalic);
    // Taken from the original tree, which stays alive for the whole test, so that properties can
    // be compared by name without repeating the expected values.
    const auto* source =
        qobject_cast<TTestWidget*>(original->FindComponent(QStringLiteral("Label1"))->object());
    for (const char* name : {"Caption", "LongText", "WideText", "Utf8Text", "Flat", "Options",
                             "Ratio", "Scale", "Big", "Stamp", "Lines", "Data", "Color"})
        QCOMPARE(label->property(name), source->property(name));
    QCOMPARE(label->Columns()->Count(), 2);
    QCOMPARE(static_cast<TTestColumn*>(label->Columns()->Items(1))->Width(), 120);
    QCOMPARE(label->Link(), thing);
    QCOMPARE(label->values.size(), source->values.size());
    for (qsizetype i = 0; i < label->values.size(); ++i)
        QVERIFY2(
            label->values[i] == source->values[i],
            qPrintable(QString::number(double(label->values[i]), 'g', 20))); // long double, exactly
    QCOMPARE(label->money, 123456);
    QVERIFY(label->readNil);
    QCOMPARE(label->blob, source->blob);
    // Loaded ran after everything was read, while csLoading was still set, and cleared it.
    QVERIFY(thing->loadedWhileLoading);
    // The casts give both elements one type, which the braced list needs in order to be deduced.
    for (TComponent* c : {static_cast<TComponent*>(form), static_cast<TComponent*>(label)})
        QVERIFY(!(c->ComponentState() & (csLoading | csReading)));
}

void TestStream::setNameRenamesOnClash()
{
    const auto source = makeTree();
    QByteArray block;
    TWriter writer(block);
    // A block without a root object is put together by hand: the root is set first, then come the
    // signature, the component and the end of the list, which tells ReadComponents where to stop.
    writer.SetRoot(source.get());
    writer.WriteSignature();
    writer.WriteComponent(source->FindComponent(QStringLiteral("Thing1")));
    writer.WriteListEnd();

    // Built by the same function as the source, so it already owns a Thing1 and the clash is
    // certain.
    const auto target = makeTree();
    QStringList asked;
    QList<TComponent*> read;
    TReader reader(block);
    // The name comes by reference, and whatever the handler leaves in it is used. Here Thing1 is
    // found in the new owner, so the component is named Thing2.
    reader.OnSetName = [&](TReader&, TComponent* component, QString& name) {
        asked << name;
        if (component->Owner()->FindComponent(name))
            name = QStringLiteral("Thing2");
    };
    reader.ReadComponents(target.get(), nullptr, [&](TComponent* c) { read << c; });
    QCOMPARE(asked, QStringList{QStringLiteral("Thing1")});
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0]->Name(), QStringLiteral("Thing2"));
    QCOMPARE(read[0]->Owner(), target.get());

    // Without a handler the clash is a read error and the new component is gone again.
    const int before = target->ComponentCount();
    TReader strict(block);
    QVERIFY_THROWS_EXCEPTION(EReadError, strict.ReadComponents(target.get(), nullptr));
    QCOMPARE(target->ComponentCount(), before);
}

void TestStream::errorHandlerSkipsJustThatValue_data()
{
    QTest::addColumn<QByteArray>("property");
    // A fragment that the error message must contain, so that the user can see which property
    // failed.
    QTest::addColumn<QString>("named");
    // The value is a list of mixed kinds, so the reader has to step over all of its elements to
    // reach the next property.
    QTest::newRow("unknown property") << QByteArray("Bogus = (1 2 'three')") << "Label1.Bogus";
    QTest::newRow("unknown nested property") << QByteArray("Font.Bogus = 1") << "Font.Bogus";
    QTest::newRow("unknown enum identifier") << QByteArray("Align = alSideways") << "Align";
    QTest::newRow("unknown set element") << QByteArray("Options = [opFirst, opFifth]") << "Options";
    QTest::newRow("wrong value kind") << QByteArray("Flat = 'yes'") << "Flat";
    QTest::newRow("unknown colour identifier") << QByteArray("Color = clPlaid") << "Color";
}

void TestStream::errorHandlerSkipsJustThatValue()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, named);
    // The bad property stands between two good ones. Caption shows that earlier values are kept,
    // and Tag = 7 can be read only if exactly the bytes of the bad value were skipped.
    const QByteArray text =
        "object Label1: TTestWidget\n  Caption = 'before'\n  " + property + "\n  Tag = 7\nend\n";
    const QByteArray binary = ObjectTextToBinary(text);

    QStringList messages;
    TReader reader(binary);
    reader.OnError = [&](TReader&, const QString& message, bool& handled) {
        messages << message;
        // Tells the reader to carry on with the next property. Without a handler the same stream
        // must throw, as the second half checks.
        handled = true;
    };
    std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(named), qPrintable(messages[0]));
    auto* label = qobject_cast<TTestWidget*>(root->object());
    QCOMPARE(label->Caption(), QStringLiteral("before"));
    QCOMPARE(label->Tag(), 7);

    TReader unhandled(binary);
    try {
        // If the read wrongly succeeds, delete frees the root before QFAIL reports it.
        delete unhandled.ReadRootComponent(nullptr);
        QFAIL("no error");
    } catch (const EReadError& e) {
        QVERIFY2(e.Message().contains(named) && e.Message().contains("offset"),
                 qPrintable(e.Message()));
    }
}

void TestStream::crossRootReferenceUsesGlobalLookup()
{
    TObjectComponent module;
    module.SetName(QStringLiteral("Module1"));
    auto* thing = new TTestThing(&module);
    thing->SetName(QStringLiteral("Source"));
    // For "Module1.Source" the part before the point goes to this lookup, and the rest is then
    // found among that module's components. The lambda refers to the local module, so the previous
    // lookup is restored before the test ends.
    const auto previous = SetFindGlobalComponent([&](const QString& name) -> TComponent* {
        return name.compare(QLatin1String("module1"), Qt::CaseInsensitive) == 0 ? &module : nullptr;
    });
    const QByteArray text = "object Form1: TTestForm\n  object Label1: TTestWidget\n"
                            "    Link = Module1.Source\n  end\nend\n";
    TReader reader(ObjectTextToBinary(text));
    std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
    auto* label =
        qobject_cast<TTestWidget*>(root->FindComponent(QStringLiteral("Label1"))->object());
    QCOMPARE(label->Link(), thing);

    // Written back, the reference names the other root.
    QVERIFY(ObjectBinaryToText(writeRoot(root.get())).contains("Link = Module1.Source\n"));
    SetFindGlobalComponent(previous);
}

void TestStream::pastedBlocksReadOneByOne()
{
    const QByteArray text = "object A: TTestThing\n  Text = 'a'\nend\n"
                            "object B: TTestThing\n  Text = 'b'\nend\n";
    QByteArray binary;
    // Each call converts one object, adds it to binary and returns the position after it, so this
    // loop runs twice. The zero byte appended afterwards ends the list for ReadComponents.
    for (qsizetype pos = 0; pos < text.size();)
        pos = ObjectTextToBinary(text, pos, binary);
    binary.append('\0');
    TObjectComponent owner;
    QStringList names;
    TReader reader(binary);
    reader.ReadComponents(&owner, nullptr, [&](TComponent* c) { names << c->Name(); });
    QCOMPARE(names, QStringList({"A", "B"}));
}

void TestStream::everyBinaryPrefixFails()
{
    const auto form = makeTree();
    const QByteArray binary = writeRoot(form.get());
    // Stops one short of the full size, so every prefix, from the empty one on, lacks at least the
    // last byte. Each goes through three paths: conversion to text, a root the reader creates, and
    // a root handed in.
    for (qsizetype length = 0; length < binary.size(); ++length) {
        const QByteArray prefix = binary.left(length);
        QVERIFY_THROWS_EXCEPTION(EFilerError, ObjectBinaryToText(prefix));
        TReader reader(prefix);
        QVERIFY_THROWS_EXCEPTION(EFilerError, delete reader.ReadRootComponent(nullptr));
        // A new form for each prefix, so that whatever a failed read leaves behind cannot affect
        // the next one.
        TTestForm into;
        TReader readerInto(prefix);
        QVERIFY_THROWS_EXCEPTION(EFilerError, readerInto.ReadRootComponent(&into));
    }
}

void TestStream::damagedBinary_data()
{
    QTest::addColumn<QByteArray>("binary");
    // The signature, then the class name and the component name, each after its length byte: 11
    // for TTestWidget and 1 for L. The rows add a property to it.
    const QByteArray head = QByteArray("TPF0") + char(11) + "TTestWidget" + char(1) + "L";
    auto property = [&](const QByteArray& name, const QByteArray& value) {
        return head + char(name.size()) + name + value;
    };
    QTest::newRow("no signature") << QByteArray("TPF1\x0BTTestWidget\x01L\0\0", 19);
    // The length is the largest signed 32-bit number, yet three bytes follow. The literal is split
    // because "abc" are hex digits and would otherwise join the \x7F escape.
    QTest::newRow("long string length beyond the data")
        << property("Caption", QByteArray("\x0C\xFF\xFF\xFF\x7F"
                                          "abc",
                                          8));
    // All bits set reads as -1 when signed; a check that only looks for lengths that are too large
    // would let it through.
    QTest::newRow("negative long string length")
        << property("Caption", QByteArray("\x0C\xFF\xFF\xFF\xFF", 5));
    // 0x40000000 characters of two bytes each make 0x80000000 bytes, one more than a signed 32-bit
    // number can hold, so the bounds check must not be done in that type.
    QTest::newRow("wide string length beyond the data")
        << property("Caption", QByteArray("\x12\x00\x00\x00\x40"
                                          "ab",
                                          7));
    QTest::newRow("binary length beyond the data")
        << property("Data", QByteArray("\x0A\x00\x00\x00\x10\x01", 6));
    QTest::newRow("unknown value type") << property("Tag", QByteArray("\x40\x01", 2));
    QTest::newRow("set without its end") << property("Options", QByteArray("\x0B\x07opFirst", 9));
    QTest::newRow("list nested a thousand deep")
        << property("Tag", QByteArray(1000, '\x01') + QByteArray(1000, '\0'));
    QByteArray nested = QByteArray("TPF0");
    // Each round adds 14 bytes: the class name, an empty component name and the end of the
    // properties. The object stays open, so the next becomes its child. The 2000 zeros after the
    // loop are more than enough to close them all, so the stream does not fail for lack of data.
    for (int i = 0; i < 1000; ++i)
        nested += QByteArray("\x0BTTestWidget\x00\x00", 14);
    QTest::newRow("objects nested a thousand deep") << nested + QByteArray(2000, '\0');
    QTest::newRow("unknown class") << QByteArray("TPF0\x06TNoSuch\x01X\0\0", 14);
    QTest::newRow("empty class name") << QByteArray("TPF0\x00\x01X\0\0", 8);
    QTest::newRow("collection item without list")
        << property("Columns", QByteArray("\x0E\x02\x05\x00\x00", 5));
}

void TestStream::damagedBinary()
{
    QFETCH(QByteArray, binary);
    TReader reader(binary);
    // An exception of an unrelated type fails the row too; callers can rely on catching
    // EFilerError.
    QVERIFY_THROWS_EXCEPTION(EFilerError, delete reader.ReadRootComponent(nullptr));
}

void TestStream::damagedText_data()
{
    QTest::addColumn<QByteArray>("text");
    // A fragment of the expected message, matched without regard to case, so the wording around it
    // may change.
    QTest::addColumn<QString>("message");
    QTest::newRow("unterminated string")
        << QByteArray("object A: TTestThing\n  Text = 'abc\nend\n") << "Unterminated string";
    QTest::newRow("string ends the text")
        << QByteArray("object A: TTestThing\n  Text = 'abc") << "Unterminated string";
    QTest::newRow("bad number") << QByteArray("object A: TTestThing\n  Tag = 12x4\nend\n")
                                << "Invalid number";
    // Twenty nines exceed even an unsigned 64-bit integer, whose largest value is about 1.8 times
    // 10 to the 19th.
    QTest::newRow("integer too large")
        << QByteArray("object A: TTestThing\n  Tag = 99999999999999999999\nend\n") << "too large";
    // 99999 lies above 65535, the largest UTF-16 code unit.
    QTest::newRow("bad character code")
        << QByteArray("object A: TTestThing\n  Text = #99999\nend\n") << "character code";
    QTest::newRow("odd hex digits")
        << QByteArray("object A: TTestThing\n  Data = {ABC}\nend\n") << "odd number";
    QTest::newRow("unterminated binary")
        << QByteArray("object A: TTestThing\n  Data = {AB\n") << "Unterminated binary";
    QTest::newRow("missing end") << QByteArray("object A: TTestThing\n  Tag = 1\n")
                                 << "end of text";
    QTest::newRow("no object") << QByteArray("thing A: TTestThing\nend\n") << "'object' expected";
    // Properties must come before child objects. After the end of B the parser accepts only
    // another object or the end of A, so "Tag" gives the same message as a missing 'object'.
    QTest::newRow("property after child")
        << QByteArray("object A: TTestThing\n  object B: TTestThing\n  end\n  Tag = 1\nend\n")
        << "'object' expected";
    // None of these objects is closed, so the expected word "nested" proves that the depth limit
    // stops the parser before it reaches the end of the text.
    QByteArray deep;
    for (int i = 0; i < 1000; ++i)
        deep += "object A: TTestThing\n";
    QTest::newRow("nesting a thousand deep") << deep << "nested";
    QTest::newRow("lists a thousand deep")
        << QByteArray("object A: TTestThing\n  Tag = " + QByteArray(1000, '(')) << "nested";
    // Names are stored after a single length byte, so 255 characters are the most that fit and 300
    // must be refused.
    QTest::newRow("name too long")
        << QByteArray("object " + QByteArray(300, 'A') + ": TTestThing\nend\n") << "255";
}

void TestStream::damagedText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ObjectTextToBinary(text);
        QFAIL("no error");
    } catch (const EReadError& e) {
        // Text errors must also name the line, just as errors from the binary reader give an
        // offset.
        QVERIFY2(e.Message().contains(message, Qt::CaseInsensitive) && e.Message().contains("line"),
                 qPrintable(e.Message()));
    }
}

QTEST_MAIN(TestStream)
#include "tst_stream.moc"
