/*
 * Checks that named components can be found through their owner, that owners destroy what they
 * hold in a fixed order, and that a reference empties itself when its target goes. The largest
 * test runs small scripts: each row lists steps such as "rename A B", the runner carries them out
 * on two owners, and every lookup is then compared with a plain scan of the owned list. The scan
 * is the yardstick, so a lookup that misses a change shows up as a difference.
 */
#include "platform/components/component.h"

#include <QTest>
#include <memory>

class TestComponent : public QObject
{
    Q_OBJECT

private slots:
    void namesAreUniqueWithoutCase();
    void lookupFollowsEveryChange_data();
    void lookupFollowsEveryChange();
    void ownerDestroysOwnedLastFirst();
    void referenceClearsOnDestroy();
};

void TestComponent::namesAreUniqueWithoutCase()
{
    TObjectComponent owner;
    auto* a = new TObjectComponent(&owner);
    auto* b = new TObjectComponent(&owner);
    a->SetName(QStringLiteral("Table1"));
    // The owner already holds "Table1", so a spelling that differs only in case is taken; "1Table"
    // is refused for its leading digit. After both refusals b must still accept a proper name.
    QVERIFY_THROWS_EXCEPTION(EComponentError, b->SetName(QStringLiteral("TABLE1")));
    QVERIFY_THROWS_EXCEPTION(EComponentError, b->SetName(QStringLiteral("1Table")));
    b->SetName(QStringLiteral("Table2"));
    QCOMPARE(owner.FindComponent(QStringLiteral("table2")), b);
    QCOMPARE(b->object()->objectName(), QStringLiteral("Table2"));
}

// The component named `name` among `list` by a plain scan, as a lookup has to answer.
TComponent* ScanFor(const QList<TComponent*>& list, const QString& name)
{
    // An empty name matches nothing, or a search for "" would return the first component without a
    // name.
    for (TComponent* c : list)
        if (!name.isEmpty() && c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TestComponent::lookupFollowsEveryChange_data()
{
    // Steps on two owners, "first" and "second"; after them every name of the steps, in either
    // case, must be found exactly where a scan of the owned components finds it.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("made and named") << QStringList{"new A", "new B", "new c"};
    QTest::newRow("renamed") << QStringList{"new A", "rename A B", "new A"};
    QTest::newRow("renamed in another case") << QStringList{"new Label1", "rename Label1 LABEL1"};
    QTest::newRow("name taken, nothing changes")
        << QStringList{"new A", "new B", "refuse B a", "new C"};
    QTest::newRow("name cleared") << QStringList{"new A", "rename A -", "new a"};
    // With A gone to the second owner, "new a" must be accepted in the first. Steps pick their
    // target by exact case, so "rename A B" then reaches the moved A and not the new a.
    QTest::newRow("moved to another owner")
        << QStringList{"new A", "move A", "new a", "rename A B"};
    // A is renamed while it has no owner, so the first owner has to take in the name B on its
    // return, beside the new A.
    QTest::newRow("taken out, renamed and put back")
        << QStringList{"new A", "out A", "rename A B", "new A", "in B"};
    QTest::newRow("deleted") << QStringList{"new A", "new B", "delete A", "new a"};
    QTest::newRow("deleted from the front, as a window empties")
        << QStringList{"new A", "new B", "new C", "delete A", "delete B", "new b"};
    QTest::newRow("all destroyed by their owner")
        << QStringList{"new A", "new B", "destroy", "new b"};
}

void TestComponent::lookupFollowsEveryChange()
{
    QFETCH(QStringList, steps);
    TObjectComponent first;
    TObjectComponent second;
    // Holds the components taken out of their owner, which nothing else would delete.
    std::vector<std::unique_ptr<TComponent>> unowned;
    QStringList names;
    auto named = [&](const QString& name) -> TComponent* {
        for (TComponent* owner :
             {static_cast<TComponent*>(&first), static_cast<TComponent*>(&second)})
            for (TComponent* c : owner->ComponentList())
                if (c->Name() == name)
                    return c;
        for (const auto& c : unowned)
            if (c->Name() == name)
                return c.get();
        return nullptr;
    };
    for (const QString& step : std::as_const(steps)) {
        const QStringList words = step.split(u' ');
        const QString& verb = words.at(0);
        const QString name = words.value(1);
        // Two-word steps add an empty string here, so the final check also covers a search for "".
        names << name << words.value(2);
        TComponent* target = named(name);
        // Steps other than "new" and "destroy" use the target, so a script that names a missing
        // component fails here with its text instead of through a null pointer.
        QVERIFY2(target || verb == "new" || verb == "destroy", qPrintable(step));
        if (verb == "new") {
            // The component is owned before it has a name, so the lookup must follow a name given
            // afterwards.
            auto* c = new TObjectComponent(&first);
            c->SetName(name);
        } else if (verb == "rename") {
            target->SetName(words.at(2) == "-" ? QString() : words.at(2));
        } else if (verb == "refuse") {
            // For "refuse B a" the name is held by A in another case; B has to keep its own name
            // after the exception.
            QVERIFY_THROWS_EXCEPTION(EComponentError, target->SetName(words.at(2)));
            QCOMPARE(target->Name(), name);
        } else if (verb == "move") {
            second.InsertComponent(target);
        } else if (verb == "out") {
            first.RemoveComponent(target);
            unowned.emplace_back(target);
        } else if (verb == "in") {
            for (auto& c : unowned)
                if (c.get() == target)
                    first.InsertComponent(c.release());
        } else if (verb == "delete") {
            delete target;
        } else if (verb == "destroy") {
            first.DestroyComponents();
        }
    }
    // Both owners are searched for all names, so a component left findable in the owner it has
    // quit is caught too. "Label1" is tried as "Label1", "label1" and "LABEL1".
    for (TComponent* owner : {static_cast<TComponent*>(&first), static_cast<TComponent*>(&second)})
        for (const QString& name : std::as_const(names))
            for (const QString& probe : {name, name.toLower(), name.toUpper()})
                QVERIFY2(owner->FindComponent(probe) == ScanFor(owner->ComponentList(), probe),
                         qPrintable(QStringLiteral("%1 in %2")
                                        .arg(probe)
                                        .arg(owner == &first ? "first" : "second")));
}

void TestComponent::ownerDestroysOwnedLastFirst()
{
    // Declared outside the block because the owner's destructor still appends to it.
    QStringList order;
    {
        TObjectComponent owner;
        for (const char* name : {"A", "B", "C"}) {
            auto* c = new TObjectComponent(&owner);
            c->SetName(QString::fromLatin1(name));
            // The name is copied into the lambda: when destroyed is emitted, the component's own
            // part of the object is already gone and Name() could not be called.
            QObject::connect(c, &QObject::destroyed, [&order, n = c->Name()] { order << n; });
        }
        delete owner.FindComponent(QStringLiteral("B"));
        QCOMPARE(owner.ComponentCount(), 2);
    }
    // B goes first because it is deleted by hand; the owner then takes the remaining A and C from
    // the back, giving C, A.
    QCOMPARE(order, QStringList({"B", "C", "A"}));
}

void TestComponent::referenceClearsOnDestroy()
{
    TObjectComponent owner;
    auto* target = new TObjectComponent(&owner);
    bool cleared = false;
    TComponentRef<TObjectComponent> ref([&cleared] { cleared = true; });
    ref = target;
    QCOMPARE(ref.get(), target);
    // Deleting the target directly, with its owner still alive, must both empty the reference and
    // run the callback.
    delete target;
    QVERIFY(ref.get() == nullptr);
    QVERIFY(cleared);
}

QTEST_GUILESS_MAIN(TestComponent)
#include "tst_component.moc"
