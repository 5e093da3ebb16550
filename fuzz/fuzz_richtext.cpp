// The RTF reader: any text gives a document or a clean refusal.

#include "fuzzsupport.h"

#include "platform/richtext/rtfreader.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    (void)ReadRtf(QString::fromLatin1(bytes));
    (void)ReadRichText(QString::fromUtf8(bytes));
    return 0;
}
