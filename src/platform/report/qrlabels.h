#pragma once

#include "platform/db/dataset.h"
#include "qrprintable.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFontMetricsF;

// The advance of the longest line of `text` in `metrics`.
double QRLongestLine(const QString& text, const QFontMetricsF& metrics);
// A self-sizing label's box for `text`: the width of its longest line (tenths of a millimetre),
// keeping the edge of `box` its alignment keeps (the left, the right or the middle) and the
// top and height of `box`.
QRectF QRTextSizedBox(const QRectF& box, const QString& text, const QFontMetricsF& metrics,
                      QRTypes::TAlignment alignment);
// The same for a text whose longest line advances `advance` design pixels.
QRectF QRTextSizedBox(const QRectF& box, double advance, QRTypes::TAlignment alignment);

// Base of the printables that print a line or lines of text in their font.
class TQRCustomLabel : public TQRPrintable
{
    Q_OBJECT

public:
    explicit TQRCustomLabel(TComponent* owner);
    ~TQRCustomLabel() override;

    // A label without a caption shows its name, so a new name resizes it.
    void SetName(const QString& newName) override;
    // Sizes itself to its text when printed: AutoSize, unless it stretches (it keeps its
    // width then and grows down).
    bool SizesItself() const { return AutoSize() && !AutoStretch(); }
    // A new size of a label that sizes itself is undone at once, as printing would undo it.
    void SetBounds(int left, int top, int width, int height) override;
    QRectF DesignBox() const override;
    // A label that sizes itself is shown in the box it prints in, but its file keeps the stored
    // Left and Width, as its Size does, until an edit sizes it again.
    int StreamedBound(TBound bound) const override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    // Report files write the font's point size on every text printable.
    int FontSize() const { return Font()->Size(); }
    void SetFontSize(int value);

    // The engine's hook: the value about to be printed, which the handler may change.
    std::function<void(TQRPrintable* sender, QString& value)> OnPrint;
    // Calls OnPrint with the value (the engine calls this for every value it prints).
    virtual void DoPrint(QString& value);

    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;
    double ContentHeight(const QString& text, double width) const override;
    // Qt alignment and wrapping flags of this label.
    int TextFlags() const;

protected:
    void AdjustSize() override;

private:
    QString m_caption;
    bool m_wordWrap = true;
};

// A fixed text.
class TQRLabel : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AlignToBand READ AlignToBand WRITE SetAlignToBand)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ StreamedFont CONSTANT)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_CLASSINFO("AlwaysStored",
                "Alignment AlignToBand AutoSize AutoStretch Color Transparent WordWrap FontSize")

public:
    explicit TQRLabel(TComponent* owner = nullptr);
    QString DesignText() const override;
};

// The value of a field of a data set.
class TQRDBText : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AlignToBand READ AlignToBand WRITE SetAlignToBand)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TFont* Font READ StreamedFont CONSTANT)
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_CLASSINFO("AlwaysStored",
                "Alignment AlignToBand AutoSize AutoStretch Color Transparent WordWrap FontSize")

public:
    explicit TQRDBText(TComponent* owner = nullptr);

    TDataSet* DataSet() const { return m_dataSet.get(); }
    void SetDataSet(TDataSet* value);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& value);
    QString Mask() const { return m_mask; }
    void SetMask(const QString& value) { m_mask = value; }

    // "DataSet.Field" with a data set, "[Field]" without one, the name when there is no field.
    QString DesignText() const override;

private:
    TComponentRef<TDataSet> m_dataSet;
    QString m_dataField;
    QString m_mask;
};

// The result of an expression.
class TQRExpr : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AlignToBand READ AlignToBand WRITE SetAlignToBand)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(TFont* Font READ StreamedFont CONSTANT)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TQRBasePanel* Master READ Master WRITE SetMaster)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ResetAfterPrint READ ResetAfterPrint WRITE SetResetAfterPrint)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_CLASSINFO("AlwaysStored", "Alignment AlignToBand AutoSize AutoStretch Color ResetAfterPrint "
                                "Transparent WordWrap FontSize")

public:
    explicit TQRExpr(TComponent* owner = nullptr);

    QString Expression() const { return m_expression; }
    void SetExpression(const QString& value);
    // The report or sub-detail whose records aggregates count; null means the report.
    TQRBasePanel* Master() const { return m_master.get(); }
    void SetMaster(TQRBasePanel* value) { m_master = value; }
    bool ResetAfterPrint() const { return m_resetAfterPrint; }
    void SetResetAfterPrint(bool value) { m_resetAfterPrint = value; }
    QString Mask() const { return m_mask; }
    void SetMask(const QString& value) { m_mask = value; }

    QString DesignText() const override;

private:
    QString m_expression;
    TComponentRef<TQRBasePanel> m_master;
    bool m_resetAfterPrint = false;
    QString m_mask;
};

// A value of the run: time, date, page number, report title, detail count or number.
class TQRSysData : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AlignToBand READ AlignToBand WRITE SetAlignToBand)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QRTypes::TQRSysDataType Data READ Data WRITE SetData)
    Q_PROPERTY(TFont* Font READ StreamedFont CONSTANT)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_CLASSINFO("AlwaysStored", "Alignment AlignToBand AutoSize Color Data Transparent FontSize")

public:
    explicit TQRSysData(TComponent* owner = nullptr);

    TQRSysDataType Data() const { return m_data; }
    void SetData(TQRSysDataType value);
    // Printed in front of the value ("Page ").
    QString Text() const { return m_text; }
    void SetText(const QString& value);

    // The readable name of a kind of value ("Page number").
    static QString DataName(TQRSysDataType data);
    QString DesignText() const override;

private:
    TQRSysDataType m_data = qrsTime;
    QString m_text;
};

// Lines of fixed text.
class TQRMemo : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AlignToBand READ AlignToBand WRITE SetAlignToBand)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ StreamedFont CONSTANT)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_CLASSINFO("AlwaysStored",
                "Alignment AlignToBand AutoSize AutoStretch Color Transparent WordWrap FontSize")

public:
    // Lines beyond this are dropped when set: a memo is not a document store.
    static constexpr int MaxLines = 100000;

    explicit TQRMemo(TComponent* owner = nullptr);

    QStringList Lines() const { return m_lines; }
    void SetLines(const QStringList& value);

    // The lines joined by line breaks, the name when there are none.
    QString DesignText() const override;

private:
    QStringList m_lines;
};
