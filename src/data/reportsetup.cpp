#include "reportsetup.h"

#include "design/language.h"

QPointer<TfrmReportSetUp> frmReportSetUp;

TfrmReportSetUp::TfrmReportSetUp(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmReportSetUp"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

void TfrmReportSetUp::Language1Init()
{
    SetCaptionText(this, 32318);
}
