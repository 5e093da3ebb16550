/*
 * Builds the whole set of panels by handing one container to each family maker.
 */
#include "editorpanels.h"

void CreateEditorPanels(TfrmKelEditors& editors)
{
    CreateTextPanels(editors);
    CreateBandPanels(editors);
    CreateReportPanel(editors);
    CreateImagePanels(editors);
    CreateTablePanels(editors);
    CreateDataTextPanels(editors);
    CreateLinesPanels(editors);
}
