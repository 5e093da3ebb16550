#include "design/kelbutton.h"

#include "platform/components/control.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

class TestKelButton : public QObject
{
    Q_OBJECT

private slots:
    void buttonsOfOneOwnerShareAGlyph();
    void missingGlyphKeepsTheOldOne();
    void glyphFollowsTheButtonSize();
    void groups_data();
    void groups();
    void groupsArePerParent();
    void downByCode();
};

// Three buttons name the same glyph, the second in other letter case: only the first reads it,
// the others hold copies of the same icon. A button of another owner reads its own.
void TestKelButton::buttonsOfOneOwnerShareAGlyph()
{
    TControl form(nullptr);
    TKelButton first(&form, &form), second(&form, &form), third(&form, &form);
    first.LoadGlyph("KEL_FONTB");
    second.LoadGlyph("kel_FontB");
    third.LoadGlyph("KEL_FONTB");
    QVERIFY(!first.Glyph().isNull());
    QCOMPARE(second.GlyphName(), QString("kel_FontB"));
    QCOMPARE(second.Glyph().cacheKey(), first.Glyph().cacheKey());
    QCOMPARE(third.Glyph().cacheKey(), first.Glyph().cacheKey());

    TControl otherForm(nullptr);
    TKelButton stranger(&otherForm, &otherForm);
    stranger.LoadGlyph("KEL_FONTB");
    QVERIFY(!stranger.Glyph().isNull());
    QVERIFY(stranger.Glyph().cacheKey() != first.Glyph().cacheKey());

    // A button without an owner has nobody to share with.
    TKelButton alone(nullptr);
    alone.LoadGlyph("KEL_FONTB");
    QVERIFY(!alone.Glyph().isNull());
}

// No glyph of that name: the button keeps what it showed and nothing is thrown; a later button
// of the same name copies that unchanged glyph instead of trying again.
void TestKelButton::missingGlyphKeepsTheOldOne()
{
    TControl form(nullptr);
    TKelButton button(&form, &form);
    button.LoadGlyph("BOPEN");
    const qint64 before = button.Glyph().cacheKey();
    button.LoadGlyph("NOSUCHGLYPH");
    QCOMPARE(button.GlyphName(), QString("NOSUCHGLYPH"));
    QCOMPARE(button.Glyph().cacheKey(), before);

    TKelButton later(&form, &form);
    later.LoadGlyph("nosuchglyph");
    QCOMPARE(later.Glyph().cacheKey(), before);

    TKelButton empty(nullptr);
    empty.LoadGlyph("");
    QVERIFY(empty.Glyph().isNull());
}

void TestKelButton::glyphFollowsTheButtonSize()
{
    TKelButton button(nullptr);
    button.LoadGlyph("BPRINT");
    QCOMPARE(button.iconSize(), QSize(20, 20));
    button.SetBounds(0, 0, 28, 28);
    QCOMPARE(button.iconSize(), QSize(23, 23));
    button.show();
    button.resize(16, 28);
    QCOMPARE(button.iconSize(), QSize(11, 11));
}

// A script of clicks on three buttons a, b, c of one parent and the Down states after each
// click ("D" down, "-" up) and whether a click was reported.
void TestKelButton::groups_data()
{
    QTest::addColumn<int>("groupIndex");
    QTest::addColumn<bool>("allowAllUp");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QStringList>("states");

    QTest::newRow("plain buttons never stay down")
        << 0 << false << "aab" << QStringList{"---", "---", "---"};
    QTest::newRow("one group: the pressed one goes down, the others up")
        << 6 << false << "abcb" << QStringList{"D--", "-D-", "--D", "-D-"};
    QTest::newRow("without all-up the down button stays down")
        << 6 << false << "aa" << QStringList{"D--", "D--"};
    QTest::newRow("with all-up the down button comes up")
        << 255 << true << "aab" << QStringList{"D--", "---", "-D-"};
}

void TestKelButton::groups()
{
    QFETCH(int, groupIndex);
    QFETCH(bool, allowAllUp);
    QFETCH(QString, clicks);
    QFETCH(QStringList, states);

    QWidget parent;
    TKelButton a(nullptr, &parent), b(nullptr, &parent), c(nullptr, &parent);
    QList<TKelButton*> buttons{&a, &b, &c};
    for (TKelButton* button : buttons) {
        button->SetGroupIndex(groupIndex);
        button->SetAllowAllUp(allowAllUp);
    }
    QSignalSpy clicked(&a, &QAbstractButton::clicked);
    int clicksOnA = 0;
    for (int i = 0; i < clicks.size(); ++i) {
        TKelButton* target = buttons[clicks[i].unicode() - 'a'];
        if (target == &a)
            ++clicksOnA;
        target->click();
        QString state;
        for (TKelButton* button : buttons)
            state += button->Down() ? 'D' : '-';
        QCOMPARE(state, states[i]);
    }
    QCOMPARE(clicked.count(), clicksOnA);
}

void TestKelButton::groupsArePerParent()
{
    QWidget left, right;
    TKelButton a(nullptr, &left), b(nullptr, &right);
    a.SetGroupIndex(6);
    b.SetGroupIndex(6);
    a.click();
    b.click();
    QVERIFY(a.Down());
    QVERIFY(b.Down());
}

void TestKelButton::downByCode()
{
    QWidget parent;
    TKelButton a(nullptr, &parent), b(nullptr, &parent);
    a.SetGroupIndex(6);
    b.SetGroupIndex(6);
    a.SetDown(true);
    b.SetDown(true);
    QVERIFY(!a.Down());
    QVERIFY(b.Down());
    // The down button of a group that does not allow all up stays down.
    b.SetDown(false);
    QVERIFY(b.Down());
    // AllowAllUp set on one applies to the group.
    a.SetAllowAllUp(true);
    QVERIFY(b.AllowAllUp());
    b.SetDown(false);
    QVERIFY(!b.Down());
    // A plain button cannot be put down.
    TKelButton plain(nullptr, &parent);
    plain.SetDown(true);
    QVERIFY(!plain.Down());
    // Leaving the group lets go of the down state.
    a.SetDown(true);
    a.SetGroupIndex(0);
    QVERIFY(!a.Down());
}

QTEST_MAIN(TestKelButton)
#include "tst_kelbutton.moc"
