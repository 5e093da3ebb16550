#include "design/kelreader.h"

#include "design/kelbasic.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>

namespace {

// Longer messages are not shown: a hostile file could fill the screen with one.
constexpr qsizetype MaxShownMessage = 512;
// Names listed in one question before "and n more".
constexpr qsizetype MaxListedNames = 8;

QString ListNames(const QStringList& names)
{
    // mid stops at the end of a shorter list, so up to 8 names are joined as they are; 10 names
    // give the first 8 and " and 2 more".
    QString text = names.mid(0, MaxListedNames).join(QStringLiteral(", "));
    if (names.size() > MaxListedNames)
        text += QStringLiteral(" and %1 more").arg(names.size() - MaxListedNames);
    return text;
}

// The controls among `components` other than `except`.
qsizetype CountControls(const QList<TComponent*>& components, const TComponent* except)
{
    return std::count_if(components.begin(), components.end(), [except](TComponent* c) {
        return c != except && c->object()->isWidgetType();
    });
}

QString ControlLimits()
{
    return QStringLiteral("this program shows at most %1 controls on one band or on the report "
                          "itself, and %2 in one report in all. Spread them over more bands or "
                          "reports.")
        .arg(MaxControlsOnParent)
        .arg(MaxControlsInReport);
}

} // namespace

TKelReader::TKelReader(const QByteArray& data, qsizetype offset) : TReader(data, offset)
{
    KeepUnknown = true;
    // Both handlers capture this, so they are good only while the reader stays at its address; a
    // copied handler would still call this object.
    OnSetName = [this](TReader& reader, TComponent* component, QString& name) {
        ReaderSetName(reader, component, name);
    };
    OnError = [this](TReader& reader, const QString& message, bool& handled) {
        ReaderError(reader, message, handled);
    };
}

void TKelReader::ReaderSetName(TReader& /*reader*/, TComponent* component, QString& name)
{
    if (component)
        CountControl(component);
    TComponent* owner = component ? component->Owner() : nullptr;
    if (!owner || name.isEmpty())
        return;
    TComponent* other = owner->FindComponent(name);
    if (!other || other == component)
        return;
    // Nothing is freed while reading: the next free number of a class is above the last given.
    int& last = m_lastNumbers[{owner, component->ClassName()}];
    name = UniqueComponentName(owner, component->ClassName(), last);
    last = name.mid(component->ClassName().size() - 1).toInt();
}

void TKelReader::CountControl(TComponent* component)
{
    // A component found by name (an inherited one) was counted with what stood there; one made
    // by this read has no name yet.
    if (!component->Name().isEmpty() || !component->object()->isWidgetType())
        return;
    if (m_controls < 0)
        m_controls =
            component->Owner() ? CountControls(component->Owner()->ComponentList(), component) : 0;
    if (++m_controls > MaxControlsInReport)
        throw EReadError(QStringLiteral("The report holds more than %1 controls: %2")
                             .arg(MaxControlsInReport)
                             .arg(ControlLimits()));
    const TComponent* parent = component->GetParentComponent();
    if (!parent)
        return;
    auto on = m_onParent.find(parent);
    if (on == m_onParent.end()) {
        qsizetype there = 0;
        for (QObject* child : parent->object()->children())
            if (const TComponent* c = AsComponent(child);
                c && c != component && child->isWidgetType())
                ++there;
        on = m_onParent.insert(parent, there);
    }
    if (++*on > MaxControlsOnParent)
        throw EReadError(QStringLiteral("%1 holds more than %2 controls: %3")
                             .arg(parent->Name().isEmpty() ? parent->ClassName() : parent->Name())
                             .arg(MaxControlsOnParent)
                             .arg(ControlLimits()));
}

void TKelReader::ReaderError(TReader& /*reader*/, const QString& message, bool& handled)
{
    // A message of exactly 512 characters is already replaced; the question itself is still asked.
    const QString text = message.size() >= MaxShownMessage ? QStringLiteral("To Long") : message;
    handled = MessageBox(text, QStringLiteral("???"), mbOKCancel) == mrOk;
}

void TKelReader::AskAboutKept()
{
    // One message for all that is kept.
    QStringList told;
    if (!UnknownClasses().isEmpty()) {
        QString text =
            QStringLiteral("This file holds objects of classes this program does not "
                           "know: %1.\nThey are kept as they are and saved back with it.")
                .arg(ListNames(UnknownClasses()));
        // What was read from inside them (a report in another program's panel) is ours to edit.
        for (const TReadInside& read : ReadInside().mid(0, MaxListedNames))
            if (!read.Around.isEmpty())
                text += QStringLiteral("\n%1, inside %2, is opened for editing and saved back in "
                                       "its place.")
                            .arg(read.Component, read.Around.last());
        told << text;
    }
    if (ReadInherited())
        told << QStringLiteral("This form inherits from a form that is not here, so what that "
                               "form sets is not shown.\nSaving writes back what this file holds "
                               "and what is changed.");
    if (!told.isEmpty())
        ShowMessage(told.join(QLatin1Char('\n')));
    // One question per class and property name, in the order they were first met.
    struct Group
    {
        QString ClassName;
        QString Property;
        QStringList Components;
    };
    QList<Group> groups;
    for (const TUnknownProperty& unknown : UnknownProperties()) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.ClassName.compare(unknown.ClassName, Qt::CaseInsensitive) == 0 &&
                   group.Property.compare(unknown.Property, Qt::CaseInsensitive) == 0;
        });
        if (it == groups.end()) {
            groups.append({unknown.ClassName, unknown.Property, {}});
            it = groups.end() - 1;
        }
        if (!it->Components.contains(unknown.Component))
            it->Components.append(unknown.Component);
    }
    for (const Group& group : std::as_const(groups)) {
        QString text =
            QStringLiteral("Error reading %1.%2: Property %2 does not exist (in %3).\nIts values "
                           "are kept and saved back unchanged.")
                .arg(group.ClassName, group.Property, ListNames(group.Components));
        if (text.size() >= MaxShownMessage)
            text = QStringLiteral("To Long");
        if (MessageBox(text, QStringLiteral("???"), mbOKCancel) != mrOk)
            throw EReadError(
                QStringLiteral("Reading stopped at %1.%2").arg(group.ClassName, group.Property));
    }
}
