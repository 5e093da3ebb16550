#pragma once

// The families of editor panels. Each family file makes its panels on the container; the
// container calls CreateEditorPanels once, before its texts are loaded. A new family declares
// its maker here and adds one line to CreateEditorPanels.

class TfrmKelEditors;

// Every panel, in the order of the families below.
void CreateEditorPanels(TfrmKelEditors& editors);

// textpanels.cpp: edQrLabel and the other text printables.
void CreateTextPanels(TfrmKelEditors& editors);
// bandpanels.cpp: edQrBand, edQrChildBand, edQrGroup, edQrSubDetail.
void CreateBandPanels(TfrmKelEditors& editors);
// reportpanel.cpp: edQuickRep.
void CreateReportPanel(TfrmKelEditors& editors);
// imagepanels.cpp: edQrShape, edQrImage, edQrDbImage.
void CreateImagePanels(TfrmKelEditors& editors);
// tablepanels.cpp: edQRHeader, edQRLine, edQrFooter.
void CreateTablePanels(TfrmKelEditors& editors);
// datatextpanels.cpp: edQrDbText, edQrSysData, edQrExpr, edQrDbRichText.
void CreateDataTextPanels(TfrmKelEditors& editors);
// linespanels.cpp: edQrMemo, edQrRichText.
void CreateLinesPanels(TfrmKelEditors& editors);
