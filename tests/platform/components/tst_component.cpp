/*
 * Tests naming, ownership and weak references of components on bare TObjectComponent instances,
 * without a GUI. An owner declared on the stack takes the components created on the heap with it,
 * so leaving the scope cleans them up.
 */
#include "platform/components/component.h"

#include <QTest>

class TestComponent : public QObject
{
    Q_OBJECT

private slots:
    void namesAreUniqueWithoutCase();
    void ownerDestroysOwnedLastFirst();
    void referenceClearsOnDestroy();
};

void TestComponent::namesAreUniqueWithoutCase()
{
    TObjectComponent owner;
    auto* a = new TObjectComponent(&owner);
    auto* b = new TObjectComponent(&owner);
    a->SetName(QStringLiteral("Table1"));
    // Differs from "Table1" only in case, so it counts as taken. After both refusals b must still
    // accept a valid name.
    QVERIFY_THROWS_EXCEPTION(EComponentError, b->SetName(QStringLiteral("TABLE1")));
    QVERIFY_THROWS_EXCEPTION(EComponentError, b->SetName(QStringLiteral("1Table")));
    b->SetName(QStringLiteral("Table2"));
    QCOMPARE(owner.FindComponent(QStringLiteral("table2")), b);
    QCOMPARE(b->object()->objectName(), QStringLiteral("Table2"));
}

void TestComponent::ownerDestroysOwnedLastFirst()
{
    QStringList order;
    {
        TObjectComponent owner;
        for (const char* name : {"A", "B", "C"}) {
            auto* c = new TObjectComponent(&owner);
            c->SetName(QString::fromLatin1(name));
            // The name is copied now because destroyed is emitted from ~QObject, after the
            // component's own part is gone.
            QObject::connect(c, &QObject::destroyed, [&order, n = c->Name()] { order << n; });
        }
        // B logs itself first and leaves the owner; the closing brace then destroys C before A.
        delete owner.FindComponent(QStringLiteral("B"));
        QCOMPARE(owner.ComponentCount(), 2);
    }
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
    delete target;
    QVERIFY(ref.get() == nullptr);
    QVERIFY(cleared);
}

QTEST_GUILESS_MAIN(TestComponent)
#include "tst_component.moc"
