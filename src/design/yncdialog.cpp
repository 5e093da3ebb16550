/*
 * Builds a fixed-size question whose three buttons each set their own modal result. The
 * constructor lays out the controls without texts, and Language1Init fills them in from numbered
 * messages. AskSaveReport makes a new dialog for each question and returns the result after making
 * sure the dialog is gone.
 */
#include "design/yncdialog.h"

#include "design/formbase.h"
#include "design/language.h"
#include "platform/resources/glyphs.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

TfrmYNC::TfrmYNC(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmYNC"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(247, 99);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 16, 37, 37);
    Image1->setPixmap(GlyphPixmap(QStringLiteral("QUESTION"), QSize(37, 37), devicePixelRatioF()));
    Text = new QLabel(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setGeometry(56, 16, 175, 49);
    Text->setWordWrap(true);
    Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto button = [this](const char* name, int left, TModalResult result) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 72, 75, 25);
        connect(b, &QPushButton::clicked, this, [this, result] { SetModalResult(result); });
        return b;
    };
    // Left edges 4, 84 and 164 with a width of 75 leave 5 pixels between neighbours.
    btnYes = button("btnYes", 4, mrYes);
    btnNo = button("btnNo", 84, mrNo);
    btnCancel = button("btnCancel", 164, mrCancel);
    btnYes->setDefault(true);
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Assigned before Loaded is called, and only once the label and the buttons exist, because
    // Language1Init writes to all of them.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

void TfrmYNC::Language1Init()
{
    SetCaptionText(this, 32249);
    Text->setText(LoadMessageText(32027));
    SetCaptionText(btnYes, 32245);
    SetHintText(btnYes, 32246);
    SetCaptionText(btnNo, 32247);
    SetHintText(btnNo, 32248);
    SetCaptionText(btnCancel, 32231);
    SetHintText(btnCancel, 32232);
}

void TfrmYNC::DoClose(TCloseAction& action)
{
    TForm::DoClose(action);
    // Set after the base call so that caFree is the final choice.
    action = caFree;
}

TModalResult TfrmYNC::AskSaveReport()
{
    // The guarded pointer turns null if the dialog is destroyed early, which makes the later
    // delete harmless.
    QPointer<TfrmYNC> dialog = new TfrmYNC(ApplicationOwner());
    const TModalResult result = dialog->ShowModal();
    // A closed dialog has freed itself (or will); one answered without closing goes here.
    delete dialog.data();
    return result;
}
