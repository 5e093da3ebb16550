#include "reader.h"

TReader::TReader(const QByteArray& data, qsizetype offset) : m_in(data, offset) {}
TReader::~TReader() = default;
