#pragma once

#include "platform/components/reader.h"

// The component reader of report files, data-module files and pasted component text: a
// component whose name its owner already uses is renamed by its class (QRLabel1, Table2, ...),
// and each property that cannot be read asks the user whether to skip it.
class TKelReader : public TReader
{
public:
    explicit TKelReader(const QByteArray& data, qsizetype offset = 0);

    void ReaderSetName(TReader& reader, TComponent* component, QString& name);
    void ReaderError(TReader& reader, const QString& message, bool& handled);
};
