#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;
class TComponent;
class TReader;
class TWriter;

// Base of TReader and TWriter: what DefineProperties sees. A class streams values that are no
// published property ("Size.Values", "Functions.DATA", "Picture.Data") by defining them here:
//
//   void TMyThing::DefineProperties(TFiler& filer)
//   {
//       filer.DefineProperty("Values", [this](TReader& r) { ... r.ReadListBegin(); ... },
//                            [this](TWriter& w) { ... w.WriteListBegin(); ... }, true);
//   }
//
// The reader calls the read proc when the stream holds a value of that name; the writer calls
// the write proc when hasData is true. Each proc reads or writes exactly one value (a list
// counts as one). Names of a nested persistent's definitions get its path ("Size.Values").
class TFiler
{
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    using TBinaryReadProc = std::function<void(const QByteArray&)>;
    using TBinaryWriteProc = std::function<QByteArray()>;

    virtual ~TFiler() = default;

    virtual void DefineProperty(const QString& name, const TReaderProc& readData,
                                const TWriterProc& writeData, bool hasData) = 0;
    // The value is a block of bytes (vaBinary, "{hex}" in text).
    virtual void DefineBinaryProperty(const QString& name, const TBinaryReadProc& readData,
                                      const TBinaryWriteProc& writeData, bool hasData) = 0;

    // The component whose stream this is (references are relative to it).
    TComponent* Root() const { return m_root; }
    // While writing: the counterpart of the object being written on a freshly constructed
    // instance of its class (what DefineProperties compares with to decide hasData); null when
    // there is none, and always null while reading.
    const QObject* Ancestor() const { return m_ancestor; }

protected:
    TComponent* m_root = nullptr;
    const QObject* m_ancestor = nullptr;
};
