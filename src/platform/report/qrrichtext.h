#pragma once

#include "platform/db/dataset.h"
#include "qrprintable.h"

#include <QString>
#include <memory>

class QTextDocument;

// The plain text of a rich text (RTF, or plain lines that are taken as they are).
QString RichTextPlainText(const QString& source);

// Base of the rich-text printables: paints and measures RTF in the printable's box.
class TQRCustomRichText : public TQRPrintable
{
    Q_OBJECT

public:
    explicit TQRCustomRichText(TComponent* owner);

    // Paints `source` (RTF or plain text) in the printable's font, colour and alignment where
    // the text sets none of its own; printed, its sizes are points as a printer canvas sizes
    // them, as for labels.
    void PaintRichText(QPainter& painter, const QRectF& rect, const QString& source, double scale,
                       TQRPaintMode mode = TQRPaintMode::Design) const;
    // Design pixels the text needs at `width` design pixels as it prints.
    double RichTextHeight(const QString& source, double width) const;

private:
    // Laid out at `width` pixels of the design surface or of printed text.
    std::unique_ptr<QTextDocument> layout(const QString& source, double width,
                                          TQRPaintMode mode) const;
};

// A fixed rich text, streamed as `Lines.Strings`: the lines of its RTF source, or plain lines.
// The lines are kept exactly as read or set, so an untouched report writes them back as they were.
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

    // The lines joined by line feeds.
    QString RichText() const;
    // False (nothing changed) for text above MaxRichTextSize.
    bool SetRichText(const QString& source);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    QString DesignText() const override;
    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;
    double ContentHeight(const QString& text, double width) const override;

private:
    QStringList m_lines;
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
    // The RTF a field value prints: RTF as it is, plain text made into RTF.
    static QString FieldRichText(const QString& value);

private:
    QString m_dataField;
    TComponentRef<TDataSet> m_dataSet;
};
