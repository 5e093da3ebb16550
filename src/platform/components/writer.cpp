#include "writer.h"

TWriter::TWriter(QByteArray& output) : m_out(output) {}
TWriter::~TWriter() = default;
