#pragma once

#include "platform/components/reader.h"

// The component reader of report files, data-module files and pasted component text: a
// component whose name its owner already uses is renamed by its class (QRLabel1, Table2, ...),
// each property that cannot be read asks the user whether to skip it, and what this program does
// not know (properties, objects of other classes) is kept to be written back.
class TKelReader : public TReader
{
public:
    explicit TKelReader(const QByteArray& data, qsizetype offset = 0);

    void ReaderSetName(TReader& reader, TComponent* component, QString& name);
    void ReaderError(TReader& reader, const QString& message, bool& handled);
    // After reading: says once which unknown classes were kept, and asks once per class and
    // property name about the unknown properties, naming where they occur. Cancel stops with
    // an EReadError; what was read is the caller's to drop.
    void AskAboutKept();
};
