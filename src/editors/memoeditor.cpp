/*
 * Edits a string list in a modal window with one plain text edit. ExecuteMemoEditor drives it:
 * SetLines fills the edit, ShowModal waits for OK or cancel, and Lines turns the text back into a
 * list. SetLines also keeps the given list and a snapshot of the text as shown, by which Lines
 * tells whether anything changed. Opening a file replaces only the edit's text, never that
 * snapshot.
 */
#include "memoeditor.h"

#include "design/formbase.h"
#include "design/kelbutton.h"
#include "design/language.h"
#include "design/panelmanager.h"
#include "platform/components/windows1252.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringDecoder>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

TKelButton* NewStripButton(TfrmKelMemo* form, QWidget* parent, const char* name, int left)
{
    auto* button = new TKelButton(form, parent);
    button->SetName(QLatin1String(name));
    button->SetFlat(true);
    // With top 1 and height 25 a button ends at 26, within the strip's 27 pixels. OK at 48 covers
    // columns 48 to 72, so cancel at 72 shares one column with it.
    button->SetBounds(left, 1, 25, 25);
    return button;
}

} // namespace

TfrmKelMemo::TfrmKelMemo(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmKelMemo"));
    resize(345, 306);
    PanelManager1 = new TPanelManager(this);
    PanelManager1->setObjectName(QStringLiteral("PanelManager1"));
    PanelManager1->SetTabHeight(15);
    MPanel1 = new TMPanel(PanelManager1);
    MPanel1->setObjectName(QStringLiteral("MPanel1"));
    MPanel1->setFrameShape(QFrame::Panel);
    MPanel1->setFrameShadow(QFrame::Sunken);
    MPanel1->SetParentTabColor(true);
    MPanel1->resize(MPanel1->width(), 27);
    sbOpen = NewStripButton(this, MPanel1, "sbOpen", 0);
    sbOk = NewStripButton(this, MPanel1, "sbOk", 48);
    sbCancel = NewStripButton(this, MPanel1, "sbCancel", 72);
    PanelManager1->ArrangePanels();

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelManager1);
    layout->addWidget(Memo, 1);
    setFocusProxy(Memo);

    connect(sbOpen, &QAbstractButton::clicked, this, [this] { sbOpenClick(); });
    connect(sbOk, &QAbstractButton::clicked, this, [this] { sbOkClick(); });
    connect(sbCancel, &QAbstractButton::clicked, this, [this] { sbCancelClick(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Language1Init dereferences the three buttons, so it is bound only after they exist.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

void TfrmKelMemo::Language1Init()
{
    SetCaptionText(this, 32135);
    SetHintText(sbOpen, 32137);
    SetHintText(sbOk, 32139);
    SetHintText(sbCancel, 32141);
    sbOpen->LoadGlyph(QStringLiteral("BOPEN"));
    sbOk->LoadGlyph(QStringLiteral("BBOK"));
    sbCancel->LoadGlyph(QStringLiteral("BBABORT"));
}

void TfrmKelMemo::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // Both centres are halved widths and heights: on an available area 1920 wide starting at 0 the
    // centre is 959, the 345 wide form's own is 172, and the left edge lands at 787.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    Memo->setFocus();
}

QStringList TfrmKelMemo::Lines() const
{
    // The raw text keeps no-break spaces, which toPlainText would turn into ordinary ones, and
    // parts paragraphs with the separator used by the split below.
    const QString text = Memo->document()->toRawText();
    // Untouched, the lines come back as given: an empty edit cannot tell one empty line from
    // none.
    if (text == m_shownText)
        return m_givenLines;
    // Splitting an empty text would give one empty line; a memo the user cleared has none.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QChar::ParagraphSeparator);
    for (QString& line : lines)
        line.replace(ShownCarriageReturn, QLatin1Char('\r'));
    return lines;
}

void TfrmKelMemo::SetLines(const QStringList& lines)
{
    // The edit would start a new line at a carriage return inside a line: it shows a sign instead.
    QString text = lines.join(QLatin1Char('\n'));
    // The list "a\rb", "c" thus shows as two lines, not three, and Lines puts the carriage return
    // back.
    text.replace(QLatin1Char('\r'), ShownCarriageReturn);
    Memo->setPlainText(text);
    m_givenLines = lines;
    // Read back from the document, not taken from the joined string, because the document holds
    // paragraph separators where the string has line feeds; Lines compares like with like.
    m_shownText = Memo->document()->toRawText();
}

// Puts a text file into the memo in place of what it holds; the user can still cancel.
void TfrmKelMemo::sbOpenClick()
{
    TFileRequest request;
    request.kind = TFileRequest::Open;
    request.caption = sbOpen->toolTip();
    request.filter = QStringLiteral("Text files|*.txt|All files|*");
    request.fileMustExist = true;
    const TFileAnswer answer = FileDialog(request);
    if (!answer.accepted || answer.fileName().isEmpty())
        return;
    const QString fileName = answer.fileName();
    QFile file(fileName);
    // Checked before anything is read; a file of exactly 4194304 bytes still passes.
    if (QFileInfo(fileName).size() > MaxFileSize) {
        ShowMessage(QStringLiteral("%1 is too large for a memo (more than %2 MB).")
                        .arg(fileName)
                        .arg(MaxFileSize / (1024 * 1024)));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Can't open %1: %2").arg(fileName, file.errorString()));
        return;
    }
    const QByteArray bytes = file.read(MaxFileSize + 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work on conversion to QString, so hasError means something only after
    // this line. A byte E9 followed by a plain letter, for example, is an error and sends the
    // whole file through the code page.
    QString text = utf8.decode(bytes);
    // Not UTF-8: the 8-bit code page reports are written in.
    if (utf8.hasError())
        text = FromWindows1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // SetLines is not used here, since it would make the file's text the new "untouched" state.
    Memo->setPlainText(text);
}

void TfrmKelMemo::sbOkClick()
{
    SetModalResult(mrOk);
}

void TfrmKelMemo::sbCancelClick()
{
    SetModalResult(mrCancel);
}

bool ExecuteMemoEditor(QStringList& lines)
{
    TfrmKelMemo editor(ApplicationOwner());
    editor.SetLines(lines);
    if (editor.ShowModal() != mrOk)
        return false;
    lines = editor.Lines();
    return true;
}
