#include "editorcontainer.h"

#if __has_include("design/classregistry.h")
#include "design/classregistry.h"
#define KEL_HAVE_CLASS_REGISTRY 1
#endif
#include "design/language.h"

QPointer<TfrmKelEditors> frmKelEditors;

TfrmKelEditors::TfrmKelEditors(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmKelEditors"));
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

void TfrmKelEditors::FormCreate()
{
#ifdef KEL_HAVE_CLASS_REGISTRY
    RegisterEditorPanels(this);
#endif
}

void TfrmKelEditors::Language1Init() {}
