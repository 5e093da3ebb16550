// Copy and paste of report controls through the system clipboard as component text, one object
// block per control, passing through the main window's clipboard memo.

#include "design/designer.h"
#include "design/designform.h"
#include "design/kelreader.h"
#include "design/selection.h"

#include "platform/components/binaryinput.h"
#include "platform/components/classes.h"
#include "platform/components/objecttext.h"
#include "platform/components/writer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrprintable.h"
#include "platform/report/quickrep.h"

#include "design/classregistry.h"
#include "design/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

// Splits off up to three words at single blanks. The third word is the class in "object QRLabel1:
// TQRLabel"; when there is no third, as in "object TQRLabel", the second is taken.
QString ParseObjectLine(const QString& line)
{
    QStringList words;
    QString rest = line;
    while (!rest.isEmpty() && words.size() < 3) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            words.append(rest);
            rest.clear();
        } else {
            words.append(rest.left(blank));
            rest = rest.mid(blank + 1);
        }
    }
    // compare gives 0 for equal text, so any other result means the line doesn't start with
    // "object".
    if (words.isEmpty() || words.first().compare(QLatin1String("object"), Qt::CaseInsensitive))
        return {};
    const QString third = words.value(2);
    return third.isEmpty() ? words.value(1) : third;
}

QString ClipboardComponentText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (MainForm && MainForm->ClipboardMemo)
        MainForm->ClipboardMemo->setPlainText(text);
    return text;
}

namespace {

void ShowInMemo(const QString& text)
{
    if (MainForm && MainForm->ClipboardMemo)
        MainForm->ClipboardMemo->setPlainText(text);
}

// What a pasted block is, as far as where it may go.
enum class TPasteKind { Report, Band, Printable, Other };

TPasteKind PasteKindOf(const QString& className)
{
    const TComponentClass* cls = FindComponentClass(className);
    if (!cls)
        return TPasteKind::Other;
    if (cls->inheritsFrom(&TQuickRep::staticMetaObject) ||
        cls->inheritsFrom(&TForm::staticMetaObject))
        return TPasteKind::Report;
    if (cls->inheritsFrom(&TQRCustomBand::staticMetaObject))
        return TPasteKind::Band;
    if (cls->inheritsFrom(&TQRPrintable::staticMetaObject))
        return TPasteKind::Printable;
    return TPasteKind::Other;
}

// One object block of pasted text: its stream (signature and object), what its header names,
// and the first report or band standing inside it, which would not be a child of a report.
struct TPasteBlock
{
    QByteArray binary;
    QString name;
    QString className;
    TPasteKind kind = TPasteKind::Other;
    QString nestedName;
    QString nestedClass;
};

// Walks the properties and children of the object whose header `input` has just read.
void FindNestedMisfit(TBinaryInput& input, int depth, TPasteBlock& block)
{
    while (input.PeekByte() != 0) {
        input.ReadShortString();
        input.SkipValue(depth + 1);
    }
    input.ReadByte();
    while (input.PeekByte() != 0) {
        input.CheckDepth(depth + 1);
        const TBinaryInput::Header header = input.ReadHeader();
        const TPasteKind kind = PasteKindOf(header.className);
        if (block.nestedClass.isEmpty() &&
            (kind == TPasteKind::Report || kind == TPasteKind::Band)) {
            block.nestedName = header.name;
            block.nestedClass = header.className;
        }
        FindNestedMisfit(input, depth + 1, block);
    }
    input.ReadByte();
}

// Every block of `text` converted, in order; a block that does not convert throws.
QList<TPasteBlock> PasteBlocks(const QByteArray& text)
{
    QList<TPasteBlock> blocks;
    for (qsizetype at = 0; at < text.size();) {
        TPasteBlock block;
        at = ObjectTextToBinary(text, at, block.binary);
        TBinaryInput input(block.binary);
        input.ReadSignature();
        const TBinaryInput::Header header = input.ReadHeader();
        block.name = header.name;
        block.className = header.className;
        block.kind = PasteKindOf(header.className);
        FindNestedMisfit(input, 1, block);
        blocks.append(block);
    }
    return blocks;
}

// Why `block` is not pasted on `target` (the window's report, one of its bands or the window
// itself); empty when it is. A window has one report, and bands stand only on it.
QString RefusalOf(const TPasteBlock& block, const QWidget* target, const QWidget* report)
{
    const QString what = QStringLiteral("%1 (%2)").arg(block.name, block.className);
    const QString oneReport =
        QStringLiteral("a report window holds one report; open the report it comes from as a "
                       "file instead");
    const QString onTheReport =
        QStringLiteral("a band stands only on the report; copy and paste the band on its own");
    if (block.kind == TPasteKind::Report)
        return QStringLiteral("%1 is not pasted: %2.").arg(what, oneReport);
    if (!block.nestedClass.isEmpty())
        return QStringLiteral("%1 is not pasted: it holds %2 (%3), and %4.")
            .arg(what, block.nestedName, block.nestedClass,
                 PasteKindOf(block.nestedClass) == TPasteKind::Report ? oneReport : onTheReport);
    if (block.kind == TPasteKind::Band && target != report)
        return QStringLiteral("%1 is not pasted: %2.").arg(what, onTheReport);
    if (block.kind == TPasteKind::Printable && target != report &&
        !qobject_cast<const TQRCustomBand*>(target))
        return QStringLiteral("%1 is not pasted: a printable stands on the report or on a band; "
                              "copy and paste it on its own.")
            .arg(what);
    return {};
}

} // namespace

// Writes the selected controls one by one as binary components, turns each into text and joins the
// blocks. The clipboard is set after all of them have succeeded, so a failure leaves its earlier
// content in place.
void TCustomKelDesignForm::CopySelection()
{
    if (!MainForm)
        return;
    Selection->Purge();
    if (Selection->IsEmpty())
        return;
    // Only the controls beside the first one: pasted together, they go to one parent.
    QWidget* parent = Selection->ControlAt(0)->parentWidget();
    QByteArray text;
    try {
        for (int i = 0; i < Selection->Count(); ++i) {
            TControl* control = Selection->ControlAt(i);
            if (!control || control->parentWidget() != parent)
                continue;
            // A new stream for each control, as each block is converted with a signature and list
            // end of its own.
            QByteArray binary;
            TWriter writer(binary);
            writer.SetRoot(this);
            writer.WriteSignature();
            writer.WriteComponent(control);
            writer.WriteListEnd();
            text += ObjectBinaryToText(binary);
        }
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    const QString clipboardText = QString::fromUtf8(text);
    ShowInMemo(clipboardText);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(clipboardText);
}

void TCustomKelDesignForm::PasteComponents()
{
    const QString text = ClipboardComponentText();
    const QString className = ParseObjectLine(text.section(QLatin1Char('\n'), 0, 0).trimmed());
    if (className.isEmpty())
        return;
    const bool registered = FindRegisteredClass(className) != nullptr;
    QList<TPasteBlock> blocks;
    int pasted = 0;
    if (registered) {
        try {
            blocks = PasteBlocks(text.toUtf8());
        } catch (const std::exception& e) {
            ShowMessage(QString::fromUtf8(e.what()));
        }
    }
    // The target follows the first block that can go anywhere at all.
    QWidget* target = nullptr;
    for (const TPasteBlock& block : std::as_const(blocks)) {
        if (block.kind == TPasteKind::Report)
            continue;
        target = this;
        if (block.kind == TPasteKind::Band) {
            target = Report;
        } else if (block.kind == TPasteKind::Printable) {
            TControl* first = Selection->IsEmpty() ? nullptr : Selection->ControlAt(0);
            if (!first || first == Report.data())
                target = Report;
            else if (qobject_cast<TQRCustomBand*>(first))
                target = first;
            else
                target = first->parentWidget();
        }
        break;
    }
    QByteArray binary;
    QStringList refused;
    for (const TPasteBlock& block : std::as_const(blocks)) {
        const QString why = RefusalOf(block, target, Report);
        if (why.isEmpty())
            binary += block.binary;
        else
            refused.append(why);
    }
    if (target && !binary.isEmpty()) {
        Selection->Clear();
        try {
            binary.append('\0');
            TKelReader reader(binary);
            // Pasted text is asked about property by property, as the user may stop it.
            reader.KeepUnknown = false;
            QList<QPointer<TQRCustomBand>> bands;
            reader.ReadComponents(this, AsComponent(target), [&](TComponent* c) {
                ++pasted;
                if (auto* band = qobject_cast<TQRCustomBand*>(c->object()))
                    bands.append(band);
                if (auto* control = dynamic_cast<TControl*>(c)) {
                    SetDesignMode(control);
                    Selection->AddControl(control);
                }
            });
            // Pasted bands take this report's page width, not the one they were copied from.
            for (const QPointer<TQRCustomBand>& band : std::as_const(bands))
                if (band)
                    band->FollowPageWidth();
            if (!bands.isEmpty() && Report)
                Report->ArrangeBands();
        } catch (const std::exception& e) {
            ShowMessage(QString::fromUtf8(e.what()));
        }
        MarkDesigning();
    }
    if (!refused.isEmpty()) {
        // Pasted text may hold any number of blocks: the box names the first few.
        constexpr qsizetype MaxListed = 8;
        QString message = refused.mid(0, MaxListed).join(QLatin1Char('\n'));
        if (refused.size() > MaxListed)
            message +=
                QStringLiteral("\n%1 more blocks are not pasted.").arg(refused.size() - MaxListed);
        ShowMessage(message);
    }
    Selection->UpdateHandles();
    if (DataForm)
        DataForm->RefreshTree();
    // A paste changes the report.
    if (pasted > 0)
        SetModified();
}
