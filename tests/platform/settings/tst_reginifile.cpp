/*
 * Checks that TRegIniFile keeps registry-like settings in an ini file. Each test writes through
 * one instance, or puts raw bytes on disk, and then reads through the same or a second instance
 * and compares values, defaults, section lists and error state. Instances sit in inner blocks
 * wherever the file itself is looked at or reopened, so that the first one is gone before the
 * second one starts. The tests share one temporary folder member, renewed before each test and
 * each data row, so no test sees another's file. The later tests damage, oversize or block the
 * file and check what is kept of it.
 */
#include "platform/settings/reginifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file, so a
    // comparison with known content also proves that the file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data)
{
    // The two checks return from this helper only. A failure marks the running test as failed, but
    // the caller carries on with its next statement.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

class TestRegIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultFileFollowsTheConfigFolder();
    void valuesSurviveReopening();
    void valueTexts_data();
    void valueTexts();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void namesMatchWithoutCase();
    void subsections();
    void eraseAndDelete();
    void namesWithSeparators();
    void handEditedListValue();
    void damagedFiles_data();
    void damagedFiles();
    void damagedFileWithoutRoomForACopyStaysAsItIs();
    void oversizedFileIsSetAside();
    void unwritableLocationIsReported();

private:
    // The file itself is not created here. A test that opens this path without calling WriteAll
    // first starts from a missing file, which counts as an empty set of values.
    QString path() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegIniFile::init()
{
    // QTest calls init() before each test function and before each row of a data-driven one.
    // Assigning a new directory destroys the previous object, and QTemporaryDir then removes the
    // old folder with what the last test left in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRegIniFile::defaultFileFollowsTheConfigFolder()
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Brisko/QrKelmar.ini");
    QCOMPARE(TRegIniFile::DefaultFileName(), expected);
    {
        TRegIniFile ini;
        QCOMPARE(ini.FileName(), expected);
        // This value is here to give UpdateFile() something to store, which has to create the
        // missing folder as well as the file.
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("GridX"), QStringLiteral("10"));
        QVERIFY(ini.UpdateFile());
    }
    // The folder did not exist in the fresh configuration home.
    QVERIFY(QFileInfo::exists(expected));
    // Here the instance has already left its block, so nothing it does on closing can bring the
    // file back after the removal. This path lies outside the temporary folder, so the test has to
    // clean up itself.
    QFile::remove(expected);
}

void TestRegIniFile::valuesSurviveReopening()
{
    {
        TRegIniFile ini(path());
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("DefCharSet"),
                        QStringLiteral("OEM_CHARSET"));
        ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridX"), -20);
        ini.WriteBool(QStringLiteral("Config\\SpeedBar"), QStringLiteral("ShowHint"), false);
        ini.WriteBool(QStringLiteral("Config\\VCLBar"), QStringLiteral("ShowHint"), true);
    }
    // The block above ends without UpdateFile(), so the bytes read here show that letting the
    // object go is enough to have its values on disk. The first part of a section name becomes the
    // bracketed group and the rest a prefix of the key: Config\SpeedBar with ShowHint is the line
    // SpeedBar\ShowHint=0 under [Config].
    const QByteArray text = ReadAll(path());
    // The ini access's Booleans are the texts "1" and "0".
    QVERIFY2(text.contains("SpeedBar\\ShowHint=0") && text.contains("VCLBar\\ShowHint=1"), text);
    TRegIniFile ini(path());
    QVERIFY(ini.ErrorString().isEmpty());
    QCOMPARE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("DefCharSet"), QString()),
             QStringLiteral("OEM_CHARSET"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10), -20);
    // Each default is the opposite of the stored value, here true against a stored false, so an
    // entry that was not found could not pass for one that was read.
    QCOMPARE(ini.ReadBool(QStringLiteral("Config\\SpeedBar"), QStringLiteral("ShowHint"), true),
             false);
    QCOMPARE(ini.ReadBool(QStringLiteral("Config\\VCLBar"), QStringLiteral("ShowHint"), false),
             true);
    QCOMPARE(
        ini.ReadString(QStringLiteral("Config"), QStringLiteral("Missing"), QStringLiteral("def")),
        QStringLiteral("def"));
    // A missing section behaves like a missing name: the default comes back, even though GridX
    // exists in another section.
    QCOMPARE(
        ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("GridX"), QStringLiteral("def")),
        QStringLiteral("def"));
}

// Texts QSettings would otherwise turn into lists, variants or trimmed values.
void TestRegIniFile::valueTexts_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("speed-bar entry with commas") << QStringLiteral("sbNew,0,4");
    QTest::newRow("comma and blank") << QStringLiteral("Bands, TQRBand");
    QTest::newRow("blanks around") << QStringLiteral("  padded  ");
    QTest::newRow("looks like a variant") << QStringLiteral("@Variant(abc)");
    QTest::newRow("at sign alone") << QStringLiteral("@");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree");
    QTest::newRow("quotes and backslashes") << QStringLiteral("C:\\Reports\\\"new\".KTX");
    QTest::newRow("not Latin-1") << QStringLiteral("/home/ä/Отчёт ¾.ktx");
    QTest::newRow("ini syntax") << QStringLiteral("[Config]\nGridX=99");
    // An empty text is a stored value of its own. The test reads it with the default "def" and
    // expects the empty text back, so storing nothing for it would fail this row.
    QTest::newRow("empty") << QString();
}

void TestRegIniFile::valueTexts()
{
    QFETCH(QString, value);
    {
        TRegIniFile ini(path());
        ini.WriteString(QStringLiteral("Config\\ReportFiles"), QStringLiteral("File1"), value);
        // The second entry is a neighbour of the odd one. It shows that a text with line breaks or
        // quotes ends where it should and does not swallow or spoil the next line of the file.
        ini.WriteString(QStringLiteral("Config\\ReportFiles"), QStringLiteral("File2"),
                        QStringLiteral("next"));
    }
    TRegIniFile ini(path());
    QCOMPARE(ini.ReadString(QStringLiteral("Config\\ReportFiles"), QStringLiteral("File1"),
                            QStringLiteral("def")),
             value);
    QCOMPARE(
        ini.ReadString(QStringLiteral("Config\\ReportFiles"), QStringLiteral("File2"), QString()),
        QStringLiteral("next"));
    // Two names and no more: a part of the first text taken for a line of the file, as
    // "[Config]\nGridX=99" invites, must not turn up as an entry of this section.
    QCOMPARE(ini.ReadSection(QStringLiteral("Config\\ReportFiles")).size(), 2);
}

void TestRegIniFile::readInteger_data()
{
    // The reading side passes 7 as the default, so an expected 7 in these rows means that the text
    // was refused as a whole. No row expects a partial result: "12abc" gives 7, not 12.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QStringLiteral("20") << 20;
    QTest::newRow("hex 0x") << QStringLiteral("0x14") << 20;
    QTest::newRow("hex 0X") << QStringLiteral("0X14") << 20;
    QTest::newRow("hex dollar") << QStringLiteral("$1f") << 31;
    QTest::newRow("negative") << QStringLiteral("-5") << -5;
    QTest::newRow("blanks around") << QStringLiteral(" 42 ") << 42;
    QTest::newRow("leading zero is not octal") << QStringLiteral("010") << 10;
    // All 32 bits set are read as a signed number, which gives -1. Nine hexadecimal digits, as in
    // the row "hex too long", do not fit and give the default.
    QTest::newRow("hex is a 32-bit pattern") << QStringLiteral("0xFFFFFFFF") << -1;
    QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
    // One more than the largest int. It must fall back to the default and not wrap round to
    // -2147483648.
    QTest::newRow("too large") << QStringLiteral("2147483648") << 7;
    QTest::newRow("far too large") << QStringLiteral("99999999999999999999") << 7;
    QTest::newRow("hex too long") << QStringLiteral("0x100000000") << 7;
    QTest::newRow("no number") << QStringLiteral("abc") << 7;
    QTest::newRow("digits then text") << QStringLiteral("12abc") << 7;
    QTest::newRow("fraction") << QStringLiteral("1.5") << 7;
    QTest::newRow("empty") << QString() << 7;
    QTest::newRow("sign only") << QStringLiteral("-") << 7;
    QTest::newRow("bare 0x") << QStringLiteral("0x") << 7;
    // These characters are digits for Unicode, and QChar::isDigit accepts them. The number reader
    // is expected to take ASCII digits alone.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << 7;
}

void TestRegIniFile::readInteger()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TRegIniFile ini(path());
    // The text goes in through WriteString and comes out through ReadInteger of the same instance,
    // so this tests the conversion and not the file format.
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("GridX"), stored);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 7), expected);
}

void TestRegIniFile::readBool_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");
    QTest::newRow("one") << QStringLiteral("1") << false << true;
    QTest::newRow("zero") << QStringLiteral("0") << true << false;
    // A Boolean is read by way of its number, so -2 counts as true. A text that is no number gives
    // the default, which is why the flag text "true" below is tried with both defaults.
    QTest::newRow("any non-zero") << QStringLiteral("-2") << false << true;
    // A flag text is no ini Boolean: the default holds.
    QTest::newRow("true text, default false") << QStringLiteral("true") << false << false;
    QTest::newRow("true text, default true") << QStringLiteral("true") << true << true;
    QTest::newRow("empty") << QString() << true << true;
}

void TestRegIniFile::readBool()
{
    QFETCH(QString, stored);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    TRegIniFile ini(path());
    ini.WriteString(QStringLiteral("Config\\SpeedBar"), QStringLiteral("ShowHint"), stored);
    QCOMPARE(ini.ReadBool(QStringLiteral("Config\\SpeedBar"), QStringLiteral("ShowHint"), def),
             expected);
}

void TestRegIniFile::namesMatchWithoutCase()
{
    {
        TRegIniFile ini(path());
        ini.WriteInteger(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Count"), 3);
        // Another spelling writes the same value, as the registry does.
        ini.WriteInteger(QStringLiteral("config\\Speedbar"), QStringLiteral("COUNT"), 4);
        QVERIFY(ini.SectionExists(QStringLiteral("CONFIG\\SPEEDBAR")));
        QVERIFY(ini.ValueExists(QStringLiteral("Config\\speedBar"), QStringLiteral("count")));
        QVERIFY(!ini.ValueExists(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Width")));
    }
    TRegIniFile ini(path());
    // The spelling of the first write is the one kept: after Count = 3 and COUNT = 4 there is one
    // entry, listed as "Count", and it holds 4.
    QCOMPARE(ini.ReadSection(QStringLiteral("Config\\SpeedBar")),
             QStringList{QStringLiteral("Count")});
    QCOMPARE(ini.ReadInteger(QStringLiteral("CONFIG\\speedbar"), QStringLiteral("count"), 0), 4);
    // Config has no value of its own here, only those of its subsection, and is still listed. The
    // spelling "config" has not made a second section.
    QCOMPARE(ini.ReadSections(), QStringList{QStringLiteral("Config")});
}

void TestRegIniFile::subsections()
{
    TRegIniFile ini(path());
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("GridOn"), QStringLiteral("true"));
    ini.WriteString(QStringLiteral("Config\\ReportFiles"), QStringLiteral("File1"),
                    QStringLiteral("/a.ktx"));
    ini.WriteString(QStringLiteral("Config\\ReportFiles"), QStringLiteral("File2"),
                    QStringLiteral("/b.ktx"));
    ini.WriteString(QStringLiteral("DefReport"), QStringLiteral("Columns"), QStringLiteral("1"));
    // A section lists its own values, not those of its subsections.
    QCOMPARE(ini.ReadSection(QStringLiteral("Config")), QStringList{QStringLiteral("GridOn")});
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("Config\\ReportFiles")),
             (QStringList{QStringLiteral("File1=/a.ktx"), QStringLiteral("File2=/b.ktx")}));
    QVERIFY(ini.ReadSection(QStringLiteral("Nowhere")).isEmpty());
    // An existing parent does not make a subsection exist: Config has values, but none were stored
    // under Config\SpeedBar.
    QVERIFY(!ini.SectionExists(QStringLiteral("Config\\SpeedBar")));
    QCOMPARE(ini.ReadSections(),
             (QStringList{QStringLiteral("Config"), QStringLiteral("DefReport")}));
}

void TestRegIniFile::eraseAndDelete()
{
    TRegIniFile ini(path());
    for (int i = 1; i <= 3; ++i)
        ini.WriteString(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Button%1").arg(i),
                        QStringLiteral("sbNew,0,4"));
    ini.WriteInteger(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Count"), 3);
    ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10);

    // Rewriting from scratch leaves no stale entries behind.
    ini.EraseSection(QStringLiteral("Config\\Speedbar"));
    QVERIFY(!ini.SectionExists(QStringLiteral("Config\\SpeedBar")));
    QVERIFY(ini.ValueExists(QStringLiteral("Config"), QStringLiteral("GridX")));
    ini.WriteInteger(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Count"), 0);
    QCOMPARE(ini.ReadSection(QStringLiteral("Config\\SpeedBar")),
             QStringList{QStringLiteral("Count")});

    ini.DeleteKey(QStringLiteral("config"), QStringLiteral("gridx"));
    QVERIFY(!ini.ValueExists(QStringLiteral("Config"), QStringLiteral("GridX")));
    // Removing a name or a section that is not there must do nothing. The two calls have no check
    // of their own; what follows shows that the rest still works.
    ini.DeleteKey(QStringLiteral("Config"), QStringLiteral("NotThere"));
    ini.EraseSection(QStringLiteral("NotThere"));

    // Erasing a section takes its subsections along.
    ini.EraseSection(QStringLiteral("Config"));
    // Config still held SpeedBar\Count, so an empty list proves that the subsection went with its
    // parent.
    QVERIFY(ini.ReadSections().isEmpty());
}

void TestRegIniFile::namesWithSeparators()
{
    // The name holds a slash, which is the key separator of QSettings, a backslash, which
    // separates sections here, and a text that already looks like a percent escape. It must come
    // back unchanged, so the percent sign has to be escaped as well.
    const QString ident = QStringLiteral("a/b%2Fc\\d");
    {
        TRegIniFile ini(path());
        ini.WriteString(QStringLiteral("Odd/Section"), ident, QStringLiteral("v"));
    }
    TRegIniFile ini(path());
    QCOMPARE(ini.ReadSection(QStringLiteral("Odd/Section")), QStringList{ident});
    QCOMPARE(ini.ReadString(QStringLiteral("odd/section"), ident, QString()), QStringLiteral("v"));
    // The slash in "Odd/Section" is part of the name and must not open a section "Odd" with
    // something below it.
    QVERIFY(!ini.SectionExists(QStringLiteral("Odd")));
    // An empty name cannot be stored and reads as the default.
    ini.WriteString(QStringLiteral("Config"), QString(), QStringLiteral("x"));
    QCOMPARE(ini.ReadString(QStringLiteral("Config"), QString(), QStringLiteral("def")),
             QStringLiteral("def"));
}

void TestRegIniFile::handEditedListValue()
{
    // The commas are not quoted, as someone editing by hand would leave them. QSettings reads such
    // a value as a list of three, and ReadString has to give the single text back without calling
    // the file damaged.
    WriteAll(path(), "[Config]\nSpeedBar\\Button1=sbNew,0,4\nSpeedBar\\Count=1\n");
    TRegIniFile ini(path());
    QVERIFY(!ini.Damaged());
    QCOMPARE(
        ini.ReadString(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Button1"), QString()),
        QStringLiteral("sbNew,0,4"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Config\\SpeedBar"), QStringLiteral("Count"), 0), 1);
}

void TestRegIniFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // A row with 20 has its damage elsewhere, so GridX must still be read. A row with 10 has lost
    // GridX itself, or the whole content, and falls back to the default that the test passes.
    QTest::addColumn<int>("gridX"); // what GridX reads as afterwards (default 10)
    QTest::newRow("line without equals sign") << QByteArray("[Config]\nGridX=20\ngarbage\n") << 20;
    QTest::newRow("unterminated section") << QByteArray("[Config\nGridX=20\n") << 20;
    // The length is given because the array starts with a NUL byte, at which the constructor
    // without a length would stop. It counts 3 bytes, 8 for [Config], a line break, 8 for GridX=20
    // and a line break, together 21.
    QTest::newRow("binary with NUL bytes")
        << QByteArray("\x00\x01\x02[Config]\nGridX=20\n", 21) << 10;
    QTest::newRow("invalid UTF-8") << QByteArray("[Config]\nGridX=20\nDefCharSet=\xff\xfe\n") << 20;
    QTest::newRow("unterminated quote")
        << QByteArray("[Config]\nGridX=20\nDefCharSet=\"abc\n") << 20;
    QTest::newRow("variant of an unknown type")
        << QByteArray("[Config]\nGridX=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3QFoo)\n") << 10;
    QTest::newRow("variant claiming a huge string")
        << QByteArray("[Config]\nGridX=@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xf0)\n") << 10;
    QTest::newRow("byte array without end") << QByteArray("[Config]\nGridX=@ByteArray(20\n") << 10;
    // QSettings takes an unquoted semicolon for the start of a comment, so the part after *.KTX
    // would be lost on the next save. That loss is what makes the file count as damaged.
    QTest::newRow("semicolon outside quotes")
        << QByteArray("[Config]\nGridX=20\nFilter=*.KTX;*.KRP\n") << 20;
}

// Whatever the file holds, reading gives values or defaults, and the file as it was is kept.
void TestRegIniFile::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, gridX);
    WriteAll(path(), content);
    {
        TRegIniFile ini(path());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10), gridX);
        // The results of these two reads are not compared. They make the class go through the
        // damaged entries, which must neither crash nor hang.
        ini.ReadString(QStringLiteral("Config"), QStringLiteral("DefCharSet"), QString());
        ini.ReadSectionValues(QStringLiteral("Config"));
        ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridY"), 12);
        QVERIFY(ini.UpdateFile());
        // Damaged() still holds after the successful save: it tells how the file was found, not
        // what it is now.
        QVERIFY(ini.Damaged());
        QVERIFY(ini.ErrorString().contains(ini.DamagedCopyName()));
    }
    // Rewriting the file dropped what could not be read; the copy holds it.
    QCOMPARE(ReadAll(path() + QStringLiteral(".damaged")), content);
    // The rewritten file must be readable without any complaint, with the value added after the
    // damage was found.
    TRegIniFile again(path());
    QVERIFY(!again.Damaged());
    QCOMPARE(again.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridY"), 10), 12);
}

void TestRegIniFile::damagedFileWithoutRoomForACopyStaysAsItIs()
{
    const QByteArray content("[Config]\nGridX=20\ngarbage\n");
    WriteAll(path(), content);
    // A folder under the name of the copy makes the copy fail for any user. Without a copy the
    // file must not be rewritten, because that would lose the unreadable line for good.
    QVERIFY(QDir().mkdir(path() + QStringLiteral(".damaged"))); // the copy cannot be written
    {
        TRegIniFile ini(path());
        QVERIFY(ini.Damaged());
        QVERIFY(ini.ErrorString().contains(QStringLiteral("not saved")));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10), 20);
        ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridY"), 12);
        // The new value lives in memory for this instance, although it will not reach the file.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridY"), 10), 12);
        QVERIFY(!ini.UpdateFile());
    }
    // Read after the instance is gone, so its closing has not written either. The folder made
    // above does not show in the list below, which asks for files alone and thus proves that no
    // half-written copy was left.
    QCOMPARE(ReadAll(path()), content);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files) ==
            QStringList{QStringLiteral("settings.ini")});
}

void TestRegIniFile::oversizedFileIsSetAside()
{
    QByteArray big("[Config]\nGridX=20\n");
    // 18 bytes of valid settings are followed by 5242880 bytes of one letter. The content is
    // deliberately harmless at the start, so size is what decides.
    big.append(QByteArray(5 * 1024 * 1024, 'x'));
    WriteAll(path(), big);
    {
        TRegIniFile ini(path());
        QVERIFY(ini.Damaged());
        QVERIFY(ini.ErrorString().contains(QStringLiteral("too large")));
        // The default 10 and not the 20 at the head of the file: an oversized file is not read in
        // part.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10), 10);
        ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 30);
        QVERIFY(ini.UpdateFile());
    }
    // The sizes are compared, not the bytes. The copy must hold the file to its end, 5242898
    // bytes.
    QCOMPARE(QFileInfo(path() + QStringLiteral(".damaged")).size(), big.size());
    TRegIniFile ini(path());
    QVERIFY(!ini.Damaged());
    QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10), 30);
}

void TestRegIniFile::unwritableLocationIsReported()
{
    // A file where the folder should be: nobody can write there, whatever their rights.
    WriteAll(m_dir->filePath(QStringLiteral("folder")), "x");
    const QString blocked = m_dir->filePath(QStringLiteral("folder/settings.ini"));
    TRegIniFile ini(blocked);
    ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 5);
    QVERIFY(!ini.UpdateFile());
    QVERIFY(ini.ErrorString().contains(blocked));
    // The value stays readable for the rest of the run.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10), 5);
}

// No window is needed, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestRegIniFile)
#include "tst_reginifile.moc"
