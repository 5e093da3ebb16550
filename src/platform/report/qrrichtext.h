#pragma once

#include "platform/db/dataset.h"
#include "qrprintable.h"

#include <QByteArray>
#include <memory>

class QTextDocument;

// Rich text is kept as RTF bytes and painted through RtfToDocument; the plain text of RTF and
// RTF of a plain text.
QString RichTextPlainText(const QByteArray& rtf);
QByteArray PlainTextToRichText(const QString& text);

// Base of the rich-text printables: paints and measures RTF in the printable's box.
class TQRCustomRichText : public TQRPrintable
{
    Q_OBJECT

public:
    explicit TQRCustomRichText(TComponent* owner);

    // Paints `rtf` (the design text is ignored; PaintContents shows the printable's own RTF).
    void PaintRichText(QPainter& painter, const QRectF& rect, const QByteArray& rtf,
                       double scale) const;
    // Design pixels the RTF needs at `width` design pixels.
    double RichTextHeight(const QByteArray& rtf, double width) const;

private:
    std::unique_ptr<QTextDocument> layout(const QByteArray& rtf, double width) const;
};

// A fixed rich text, streamed as `Lines.Strings`: the lines of its RTF source.
class TQRRichText : public TQRCustomRichText
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font CONSTANT)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_CLASSINFO("AlwaysStored", "Alignment AutoStretch Color")

public:
    // RTF above this is refused when set.
    static constexpr qsizetype MaxRichTextSize = 16 * 1024 * 1024;

    explicit TQRRichText(TComponent* owner = nullptr);

    QByteArray RichText() const { return m_rtf; }
    // False (nothing changed) for data above MaxRichTextSize.
    bool SetRichText(const QByteArray& rtf);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    QString DesignText() const override;
    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;
    double ContentHeight(const QString& text, double width) const override;

private:
    QByteArray m_rtf;
};

// The rich text in a field of a data set.
class TQRDBRichText : public TQRCustomRichText
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(TFont* Font READ Font CONSTANT)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_CLASSINFO("AlwaysStored", "Alignment AutoStretch Color")

public:
    explicit TQRDBRichText(TComponent* owner = nullptr);

    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& value);
    TDataSet* DataSet() const { return m_dataSet.get(); }
    void SetDataSet(TDataSet* value);

    QString DesignText() const override;
    // `text` is the field's value: RTF source, or plain text.
    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;
    double ContentHeight(const QString& text, double width) const override;
    static QByteArray FieldRichText(const QString& value);

private:
    QString m_dataField;
    TComponentRef<TDataSet> m_dataSet;
};
