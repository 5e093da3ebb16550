#pragma once

// Base of TReader and TWriter: what DefineProperties sees. The stream code fills this in.
class TFiler
{
public:
    virtual ~TFiler() = default;
};
