#pragma once

#include <QObject>
#include <QString>

class TFiler;

// A nested persistent object (Font, Frame, Pen, Brush, Page, Size): not a component, owned by
// the object whose property it is, streamed as dotted property names ("Font.Height").
class TPersistent : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Copies every published property of a source of the same class.
    virtual void Assign(const TPersistent* source);
    virtual void DefineProperties(TFiler& /*filer*/) {}
    // Whether a published property is written now (a stored condition; see TComponent).
    virtual bool IsPropertyStored(const QString& /*name*/) const { return true; }

signals:
    // Any published value changed.
    void Changed();
};
