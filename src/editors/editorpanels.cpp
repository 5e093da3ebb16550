#include "editorpanels.h"

void CreateEditorPanels(TfrmKelEditors& editors)
{
    CreateTextPanels(editors);
}
