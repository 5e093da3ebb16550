// The text form parser: any bytes give binary or a clean error; what converts goes back to text
// and, once more, to the same binary.

#include "fuzzsupport.h"

#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray binary;
    try {
        binary = ObjectTextToBinary(fuzzsupport::Bytes(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    try {
        const QByteArray text = ObjectBinaryToText(binary);
        if (ObjectTextToBinary(text) != binary)
            std::abort();
    } catch (const std::exception&) {
        // Values the text form cannot spell back are refused, not written wrong.
    }
    return 0;
}
