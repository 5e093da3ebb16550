#pragma once

#include "platform/report/qrprintable.h"

class TQrHeader;

// Base of the graphic table: a header draws the table's heading, lines (in the detail band)
// draw one row each with the header's columns, a footer closes the table.
class TQRBaseHeader : public TQRPrintable
{
    Q_OBJECT

public:
    explicit TQRBaseHeader(TComponent* owner);
    ~TQRBaseHeader() override;

    // The header this printable belongs to; a header leaves its own null.
    TQrHeader* Header() const { return m_header.get(); }
    // Takes over the header's left and width and the band's height (not while reading).
    // Refused for a header of another owner.
    void SetHeader(TQrHeader* value);

    // The table's drawing into `rect`; the printable's own painting comes first.
    virtual void Draw(QPainter& painter, const QRectF& rect, double scale, TQRPaintMode mode) const;
    // Re-adjusts and repaints every printable of the same owner linked to this one.
    void UpdateLinked();
    virtual void HeaderRemoved(TQrHeader* header);
    // Places the printable on its band (header at the bottom, lines and footers under it).
    virtual void Adjust() {}

    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;
    QString DesignText() const override { return QString(); }
    void Realign() override;
    void Loaded() override;

    // The design-pixel width (zoom 100) column positions are measured in; never below 1.
    double DesignWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // X of boundary `position` (design pixels of this printable) inside `rect`.
    double BoundaryX(const QRectF& rect, double position) const;
    // Steps 1 to 6 of drawing a line or footer with its header's settings.
    void DrawRow(QPainter& painter, const QRectF& rect, double scale, TQRPaintMode mode,
                 bool footer) const;

private:
    TComponentRef<TQrHeader> m_header;
    bool m_inAdjust = false;
};

// The heading of a graphic table: background, column colours, vertical column lines, frame.
class TQrHeader : public TQRBaseHeader
{
    Q_OBJECT
    Q_PROPERTY(bool LineHorz READ LineHorz WRITE SetLineHorz)
    Q_PROPERTY(bool LineVert READ LineVert WRITE SetLineVert)
    Q_PROPERTY(TColor LineColor1 READ LineColor1 WRITE SetLineColor1)
    Q_PROPERTY(TColor LineColor2 READ LineColor2 WRITE SetLineColor2)
    Q_PROPERTY(TColor ColumnColor1 READ ColumnColor1 WRITE SetColumnColor1)
    Q_PROPERTY(TColor ColumnColor2 READ ColumnColor2 WRITE SetColumnColor2)
    Q_PROPERTY(bool LineColors READ LineColors WRITE SetLineColors)
    Q_PROPERTY(bool ColumnColors READ ColumnColors WRITE SetColumnColors)
    Q_PROPERTY(TQrHeaderStyle HeaderStyle READ HeaderStyle WRITE SetHeaderStyle)
    Q_PROPERTY(TColor HeaderColor READ HeaderColor WRITE SetHeaderColor)
    Q_PROPERTY(TPen* LineVertPen READ LineVertPen CONSTANT)
    Q_PROPERTY(TPen* LineHorzPen READ LineHorzPen CONSTANT)
    Q_PROPERTY(QString Columns READ Columns WRITE SetColumns)

public:
    enum TQrHeaderStyle { hsDefault, hsColor };
    Q_ENUM(TQrHeaderStyle)
    // More columns than this are not drawn: a damaged file must not draw a million lines.
    static constexpr int MaxColumns = 1000;

    explicit TQrHeader(TComponent* owner = nullptr);
    ~TQrHeader() override;

    bool LineHorz() const { return m_lineHorz; }
    void SetLineHorz(bool value);
    bool LineVert() const { return m_lineVert; }
    void SetLineVert(bool value);
    TColor LineColor1() const { return m_lineColor1; }
    void SetLineColor1(TColor value);
    TColor LineColor2() const { return m_lineColor2; }
    void SetLineColor2(TColor value);
    TColor ColumnColor1() const { return m_columnColor1; }
    void SetColumnColor1(TColor value);
    TColor ColumnColor2() const { return m_columnColor2; }
    void SetColumnColor2(TColor value);
    bool LineColors() const { return m_lineColors; }
    // True turns ColumnColors off.
    void SetLineColors(bool value);
    bool ColumnColors() const { return m_columnColors; }
    // True turns LineColors off.
    void SetColumnColors(bool value);
    TQrHeaderStyle HeaderStyle() const { return m_headerStyle; }
    void SetHeaderStyle(TQrHeaderStyle value);
    TColor HeaderColor() const { return m_headerColor; }
    void SetHeaderColor(TColor value);
    TPen* LineVertPen() const { return m_lineVertPen; }
    TPen* LineHorzPen() const { return m_lineHorzPen; }
    void SetLineVertPen(const TPen* pen);
    void SetLineHorzPen(const TPen* pen);
    // Inner column boundaries in percent of the width, separated by ";".
    QString Columns() const { return m_columns; }
    void SetColumns(const QString& value);

    int ColumnCount() const;
    // Boundary `index` in design pixels from the left edge: 0 the left edge, ColumnCount()
    // the right edge.
    int ColumnPos(int index) const;
    // ColumnColor1 for odd columns, ColumnColor2 for even ones (counted from 1).
    TColor ColumnColor(int column) const;
    // The next row colour of a printed table: LineColor2, LineColor1, LineColor2, ...
    TColor NextLineColor() const;
    int LineColorState() const { return m_lineColorState; }

    // A run starts: the rows start again with LineColor2.
    void Prepare() override;
    void Adjust() override;
    void Draw(QPainter& painter, const QRectF& rect, double scale,
              TQRPaintMode mode) const override;

    // A column entry as a number: the point or the locale's separator; anything else is 0.
    static double ParseColumnValue(const QString& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    bool m_lineHorz = true;
    bool m_lineVert = true;
    TColor m_lineColor1 = clWhite;
    TColor m_lineColor2 = clWhite;
    TColor m_columnColor1 = clWhite;
    TColor m_columnColor2 = clWhite;
    bool m_lineColors = false;
    bool m_columnColors = false;
    TQrHeaderStyle m_headerStyle = hsDefault;
    TColor m_headerColor = clWhite;
    TPen* m_lineVertPen;
    TPen* m_lineHorzPen;
    QString m_columns = QStringLiteral("50");
    mutable int m_lineColorState = 1;
};

// One row of a graphic table, in the detail band.
class TQrLine : public TQRBaseHeader
{
    Q_OBJECT
    Q_PROPERTY(TQrHeader* Header READ Header WRITE SetHeader)
    Q_PROPERTY(bool AutoColumns READ AutoColumns WRITE SetAutoColumns STORED false)
    Q_PROPERTY(int ColumnLeft READ ColumnLeft WRITE SetColumnLeft)

public:
    explicit TQrLine(TComponent* owner = nullptr);

    bool AutoColumns() const { return false; }
    // Any value: fills the header's Columns from the printables standing on the line's band.
    void SetAutoColumns(bool value);
    int ColumnLeft() const { return m_columnLeft; }
    // A negative value is ignored.
    void SetColumnLeft(int value);

    void Adjust() override;
    void HeaderRemoved(TQrHeader* header) override;
    void Draw(QPainter& painter, const QRectF& rect, double scale,
              TQRPaintMode mode) const override;

private:
    int m_columnLeft = 4;
};

// Closes a graphic table.
class TQrFooter : public TQRBaseHeader
{
    Q_OBJECT
    Q_PROPERTY(TQrHeader* Header READ Header WRITE SetHeader)

public:
    explicit TQrFooter(TComponent* owner = nullptr);

    void Adjust() override;
    void HeaderRemoved(TQrHeader* header) override;
    void Draw(QPainter& painter, const QRectF& rect, double scale,
              TQRPaintMode mode) const override;
};
