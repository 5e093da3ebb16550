#pragma once

#include "platform/components/persistent.h"
#include "qrsize.h"
#include "qrtypes.h"

// The report's page, streamed as `Page.*`. `Page.Values` holds, in tenths of a millimetre:
// bottom margin, length, top margin, width, left margin, right margin, column space; length and
// width are those of the page as oriented. Report files made elsewhere settle the margin order:
// where the two differ, the first band stands at the height of the third number.
class TQRPage : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(QRTypes::TPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(QRTypes::TQRPaperSize PaperSize READ PaperSize WRITE SetPaperSize)
    Q_PROPERTY(bool Continuous READ Continuous WRITE SetContinuous)
    Q_PROPERTY(bool Ruler READ Ruler WRITE SetRuler)
    Q_PROPERTY(double Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(double Length READ Length WRITE SetLength STORED false)
    Q_PROPERTY(double TopMargin READ TopMargin WRITE SetTopMargin STORED false)
    Q_PROPERTY(double BottomMargin READ BottomMargin WRITE SetBottomMargin STORED false)
    Q_PROPERTY(double LeftMargin READ LeftMargin WRITE SetLeftMargin STORED false)
    Q_PROPERTY(double RightMargin READ RightMargin WRITE SetRightMargin STORED false)
    Q_PROPERTY(double ColumnSpace READ ColumnSpace WRITE SetColumnSpace STORED false)
    Q_CLASSINFO("AlwaysStored", "Columns Orientation PaperSize")

public:
    enum ValueIndex {
        BottomMarginIndex,
        LengthIndex,
        TopMarginIndex,
        WidthIndex,
        LeftMarginIndex,
        RightMarginIndex,
        ColumnSpaceIndex,
        ValueCount
    };
    static constexpr int MaxColumns = 100;

    explicit TQRPage(TQRSizeHost* host, QObject* parent = nullptr);

    int Columns() const { return m_columns; }
    // Clamped to 1..MaxColumns: a column count below 1 would divide the page by zero.
    void SetColumns(int value);
    TPrinterOrientation Orientation() const { return m_orientation; }
    // Swaps length and width so that the page lies as asked (not while reading).
    void SetOrientation(TPrinterOrientation value);
    TQRPaperSize PaperSize() const { return m_paperSize; }
    // A known paper size sets length and width (not while reading); Custom keeps them.
    void SetPaperSize(TQRPaperSize value);
    bool Continuous() const { return m_continuous; }
    void SetContinuous(bool value);
    bool Ruler() const { return m_ruler; }
    void SetRuler(bool value);

    // In the report's units.
    double Width() const;
    double Length() const;
    double TopMargin() const;
    double BottomMargin() const;
    double LeftMargin() const;
    double RightMargin() const;
    double ColumnSpace() const;
    void SetWidth(double value);
    void SetLength(double value);
    void SetTopMargin(double value);
    void SetBottomMargin(double value);
    void SetLeftMargin(double value);
    void SetRightMargin(double value);
    void SetColumnSpace(double value);

    // Tenths of a millimetre, exactly as stored.
    long double Value(ValueIndex index) const { return m_values[index]; }
    void SetValue(ValueIndex index, long double value);
    // The printable width inside the margins, tenths of a millimetre, never below 0.
    long double UsableWidth() const;
    // The width of one column: the usable width less the column spaces, shared out.
    long double ColumnWidth() const;

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    TQRUnit units() const;
    void setInUnits(ValueIndex index, double value, bool horizontal);
    double inUnits(ValueIndex index, bool horizontal) const;
    void notify();

    TQRSizeHost* m_host;
    int m_columns = 1;
    TPrinterOrientation m_orientation = poPortrait;
    TQRPaperSize m_paperSize = QRTypes::A4;
    bool m_continuous = false;
    bool m_ruler = true;
    long double m_values[ValueCount] = {100, 2970, 100, 2100, 100, 100, 0};
};

// `PrinterSettings.*` of the report, kept for printing and for reports made elsewhere.
class TQuickRepPrinterSettings : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
    Q_PROPERTY(QRTypes::TQRBin OutputBin READ OutputBin WRITE SetOutputBin)
    Q_PROPERTY(bool Duplex READ Duplex WRITE SetDuplex)
    Q_PROPERTY(int FirstPage READ FirstPage WRITE SetFirstPage)
    Q_PROPERTY(int LastPage READ LastPage WRITE SetLastPage)
    Q_PROPERTY(bool UseStandardprinter MEMBER m_useStandardPrinter)
    Q_PROPERTY(bool UseCustomBinCode MEMBER m_useCustomBinCode)
    Q_PROPERTY(int CustomBinCode MEMBER m_customBinCode)
    Q_PROPERTY(int ExtendedDuplex MEMBER m_extendedDuplex)
    Q_PROPERTY(bool UseCustomPaperCode MEMBER m_useCustomPaperCode)
    Q_PROPERTY(int CustomPaperCode MEMBER m_customPaperCode)
    Q_PROPERTY(bool PrintMetaFile MEMBER m_printMetaFile)
    Q_PROPERTY(int PrintQuality MEMBER m_printQuality)
    Q_PROPERTY(int Collate MEMBER m_collate)
    Q_PROPERTY(int ColorOption MEMBER m_colorOption)
    Q_CLASSINFO("AlwaysStored", "Copies OutputBin Duplex FirstPage LastPage")

public:
    static constexpr int MaxCopies = 999;
    using TPersistent::TPersistent;

    int Copies() const { return m_copies; }
    // Clamped to 0..MaxCopies.
    void SetCopies(int value);
    QRTypes::TQRBin OutputBin() const { return m_outputBin; }
    void SetOutputBin(QRTypes::TQRBin value);
    bool Duplex() const { return m_duplex; }
    void SetDuplex(bool value);
    int FirstPage() const { return m_firstPage; }
    void SetFirstPage(int value);
    int LastPage() const { return m_lastPage; }
    void SetLastPage(int value);

private:
    int m_copies = 1;
    QRTypes::TQRBin m_outputBin = QRTypes::Auto;
    bool m_duplex = false;
    int m_firstPage = 0;
    int m_lastPage = 0;
    bool m_useStandardPrinter = false;
    bool m_useCustomBinCode = false;
    int m_customBinCode = 0;
    int m_extendedDuplex = 0;
    bool m_useCustomPaperCode = false;
    int m_customPaperCode = 0;
    bool m_printMetaFile = false;
    int m_printQuality = 0;
    int m_collate = 0;
    int m_colorOption = 0;
};
