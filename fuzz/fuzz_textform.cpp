// The text form parser: any bytes give binary or a clean error; what converts goes back to text,
// and that text converts to the same binary again. A refusal is clean; another binary is not.

#include "fuzzsupport.h"

#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray binary;
    try {
        binary = ObjectTextToBinary(FuzzBytes(data, size));
    } catch (const EReadError&) {
        return 0;
    }
    QByteArray text;
    try {
        text = ObjectBinaryToText(binary);
    } catch (const EReadError&) {
        // A value the text form cannot spell is refused, not written wrong.
        return 0;
    }
    try {
        if (ObjectTextToBinary(text) != binary)
            FuzzFail("the text of a converted stream converts to other binary",
                     QString::fromLatin1(text));
    } catch (const EReadError& e) {
        FuzzFail("the text written for a stream cannot be read again",
                 e.Message() + QLatin1Char('\n') + QString::fromLatin1(text));
    }
    return 0;
}
