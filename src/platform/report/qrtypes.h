#pragma once

#include <QFlags>
#include <QObject>

// The report components' enumerations, with the identifiers report files use.
namespace QRTypes {
Q_NAMESPACE

// Order matters: it is the order of the unit values that files and the status line use.
enum TQRUnit { MM, Inches, Pixels, Characters, Native };
Q_ENUM_NS(TQRUnit)

// Paper sizes 0..27; the numbers are the printer's paper codes.
enum TQRPaperSize {
    Default,
    Letter,
    LetterSmall,
    Tabloid,
    Ledger,
    Legal,
    Statement,
    Executive,
    A3,
    A4,
    A4Small,
    A5,
    B4,
    B5,
    Folio,
    Quarto,
    qr10X14,
    qr11X17,
    Note,
    Env9,
    Env10,
    Env11,
    Env12,
    Env14,
    CSheet,
    DSheet,
    ESheet,
    Custom
};
Q_ENUM_NS(TQRPaperSize)

enum TPrinterOrientation { poPortrait, poLandscape };
Q_ENUM_NS(TPrinterOrientation)

enum TQRBandType {
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbColumnHeader,
    rbOverlay,
    rbChild
};
Q_ENUM_NS(TQRBandType)

enum TQuickRepOption { FirstPageHeader = 0x1, LastPageFooter = 0x2 };
Q_DECLARE_FLAGS(TQuickRepOptions, TQuickRepOption)
Q_FLAG_NS(TQuickRepOptions)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TQRSysDataType {
    qrsTime,
    qrsDate,
    qrsDateTime,
    qrsPageNumber,
    qrsReportTitle,
    qrsDetailCount,
    qrsDetailNo
};
Q_ENUM_NS(TQRSysDataType)

enum TQRShapeType {
    qrsRectangle,
    qrsCircle,
    qrsVertLine,
    qrsHorLine,
    qrsTopAndBottom,
    qrsRightAndLeft
};
Q_ENUM_NS(TQRShapeType)

enum TQRChildPrintOrder { cboAfterParent, cboBeforeParent };
Q_ENUM_NS(TQRChildPrintOrder)

enum TQRBin {
    First,
    Upper,
    Lower,
    Middle,
    Manual,
    Envelope,
    EnvManual,
    Auto,
    Tractor,
    SmallFormat,
    LargeFormat,
    LargeCapacity,
    Cassette,
    Last
};
Q_ENUM_NS(TQRBin)

// Preview window settings kept for reports made elsewhere.
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
Q_ENUM_NS(TFormStyle)
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)
enum TQRZoomState { qrZoomToFit, qrZoomToWidth, qrZoom100, qrZoomOther };
Q_ENUM_NS(TQRZoomState)

} // namespace QRTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(QRTypes::TQuickRepOptions)

// The prefixed identifiers read as in the class library; the bare ones (MM, A4, Auto) stay
// qualified so they cannot clash with other names.
using QRTypes::TAlignment;
using QRTypes::TPrinterOrientation;
using QRTypes::TQRBandType;
using QRTypes::TQRChildPrintOrder;
using QRTypes::TQRPaperSize;
using QRTypes::TQRShapeType;
using QRTypes::TQRSysDataType;
using QRTypes::TQRUnit;
using QRTypes::TQuickRepOption;
using QRTypes::TQuickRepOptions;
using enum QRTypes::TAlignment;
using enum QRTypes::TPrinterOrientation;
using enum QRTypes::TQRBandType;
using enum QRTypes::TQRChildPrintOrder;
using enum QRTypes::TQRShapeType;
using enum QRTypes::TQRSysDataType;
