// The binary reader: a component stream (with or without a resource header) read into a report,
// as text, and written again.

#include "fuzzsupport.h"

#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/db/dbregister.h"
#include "platform/report/quickrep.h"
#include "platform/report/reportclasses.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnsureApplication();
    RegisterReportClasses();
    RegisterDbClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzsupport::Bytes(data, size);
    try {
        (void)ObjectBinaryToText(bytes);
    } catch (const std::exception&) {
    }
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
