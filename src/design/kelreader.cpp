#include "design/kelreader.h"

#include "design/kelbasic.h"
#include "platform/dialogs/dialogs.h"

namespace {

// Longer messages are not shown: a hostile file could fill the screen with one.
constexpr qsizetype MaxShownMessage = 512;

} // namespace

TKelReader::TKelReader(const QByteArray& data, qsizetype offset) : TReader(data, offset)
{
    OnSetName = [this](TReader& reader, TComponent* component, QString& name) {
        ReaderSetName(reader, component, name);
    };
    OnError = [this](TReader& reader, const QString& message, bool& handled) {
        ReaderError(reader, message, handled);
    };
}

void TKelReader::ReaderSetName(TReader& /*reader*/, TComponent* component, QString& name)
{
    TComponent* owner = component ? component->Owner() : nullptr;
    if (!owner || name.isEmpty())
        return;
    TComponent* other = owner->FindComponent(name);
    if (!other || other == component)
        return;
    name = UniqueComponentName(owner, component->ClassName());
}

void TKelReader::ReaderError(TReader& /*reader*/, const QString& message, bool& handled)
{
    const QString text = message.size() >= MaxShownMessage ? QStringLiteral("To Long") : message;
    handled = MessageBox(text, QStringLiteral("???"), mbOKCancel) == mrOk;
}
