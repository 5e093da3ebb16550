#pragma once

#include <QtGlobal>

// The change code of an editor panel: which one property a panel's Set method writes to each
// selected control. 3, 25, 41, 51 and 52 are never produced.
enum TKelEditChange : quint8 {
    ecNone = 0,             // a cancelled dialog: nothing is written
    ecRefill = 1,           // after the walk: the panel fills itself again
    ecDataField = 2,        // DataSet and DataField from a field list; first selected control only
    ecLines = 4,            // memo and rich-text lines from the editor
    ecRuler = 5,            // report: Page.Ruler
    ecCopies = 6,           // report: PrinterSettings.Copies
    ecCaption = 7,          // label: Caption
    ecText = 8,             // system data: Text; report: ReportTitle
    ecFrame = 9,            // the frame picker's sides
    ecParentBand = 10,      // child band: ParentBand
    ecParentFont = 11,      //
    ecItalic = 12,          //
    ecBold = 13,            //
    ecUnderline = 14,       //
    ecAlignLeft = 15,       //
    ecAlignCenter = 16,     // text: Alignment; images: Center
    ecAlignRight = 17,      //
    ecTransparent = 18,     //
    ecAutoSize = 19,        //
    ecAutoStretch = 20,     // text: AutoStretch; images: Stretch
    ecFontName = 21,        //
    ecFontSize = 22,        //
    ecHasChild = 23,        // band: adds or frees the child band
    ecFontColor = 24,       // Font.Color := FColor
    ecColor = 26,           // Color := FColor; shape: Brush.Color
    ecHasFooter = 27,       // sub-detail
    ecHasHeader = 28,       // sub-detail
    ecFooterBand = 29,      // group
    ecForceNewColumn = 30,  //
    ecForceNewPage = 31,    //
    ecBandType = 32,        //
    ecAlignToBottom = 33,   //
    ecAlignToBand = 34,     //
    ecSysData = 35,         // system data: Data
    ecShape = 36,           //
    ecPenColor = 37,        //
    ecPenMode = 38,         //
    ecPenStyle = 39,        //
    ecPenWidth = 40,        //
    ecBrushStyle = 42,      //
    ecColumnColors = 43,    // table header
    ecColumnColor1 = 44,    //
    ecColumnColor2 = 45,    //
    ecHeaderStyle = 46,     //
    ecHeaderColor = 47,     //
    ecLineColors = 48,      //
    ecLineColor1 = 49,      //
    ecLineColor2 = 50,      //
    ecTableFrame = 53,      // header: frame and inside lines; line and footer: Header
    ecAutoColumns = 54,     // table line
    ecPicture = 55,         // image: Picture := FPicture
    ecMaster = 56,          //
    ecExpression = 57,      //
    ecMask = 58,            //
    ecWordWrap = 59,        //
    ecResetAfterPrint = 60, //
    ecDataSet = 61,         // sub-detail: DataSet
};
