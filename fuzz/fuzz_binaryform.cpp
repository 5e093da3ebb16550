// The binary reader: a component stream (with or without a resource header) converts to text
// that converts back, and reads into a report (what it does not know kept) that writes again.
// A stream may spell a value in more bytes than needed (5 as four bytes), so the round trip is
// checked on the form the converters write: binary -> text -> binary -> text gives the same
// text, so the binary written from that text is the same both times.

#include "fuzzsupport.h"

#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/db/dbregister.h"
#include "platform/report/quickrep.h"
#include "platform/report/reportclasses.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    RegisterReportClasses();
    RegisterDbClasses();
    return 0;
}

namespace {

void checkRoundTrip(const QByteArray& bytes)
{
    QByteArray text;
    try {
        text = ObjectBinaryToText(bytes);
    } catch (const EReadError&) {
        return;
    }
    QByteArray binary;
    try {
        binary = ObjectTextToBinary(text);
    } catch (const EReadError& e) {
        FuzzFail("the text made from a stream cannot be read again",
                 e.Message() + QLatin1Char('\n') + QString::fromLatin1(text));
    }
    QByteArray again;
    try {
        again = ObjectBinaryToText(binary);
    } catch (const EReadError& e) {
        FuzzFail("a stream made from converted text cannot be converted again", e.Message());
    }
    if (again != text)
        FuzzFail("a stream converts to other text the second time", QString::fromLatin1(text) +
                                                                        QStringLiteral("\n---\n") +
                                                                        QString::fromLatin1(again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    checkRoundTrip(bytes);
    auto report = std::make_unique<TQuickRep>();
    try {
        TReader reader(bytes);
        reader.KeepUnknown = true;
        reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
        reader.ReadRootComponent(report.get());
        QByteArray written;
        TWriter writer(written);
        writer.WriteRootComponent(report.get());
    } catch (const std::exception&) {
    }
    return 0;
}
