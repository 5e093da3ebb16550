// Copy and paste of report controls through the system clipboard as component text, one object
// block per control, passing through the main window's clipboard memo.

#include "design/designer.h"
#include "design/designform.h"
#include "design/kelreader.h"
#include "design/selection.h"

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

// The class named in the first line chooses the parent, and all blocks of the text go to that same
// parent. A first line that is no object line ends the paste at once; an unregistered class pastes
// nothing and keeps the selection.
void TCustomKelDesignForm::PasteComponents()
{
    const QString text = ClipboardComponentText();
    const QString className = ParseObjectLine(text.section(QLatin1Char('\n'), 0, 0).trimmed());
    if (className.isEmpty())
        return;
    const TComponentClass* cls = FindRegisteredClass(className);
    QWidget* target = this;
    if (cls) {
        const QMetaObject* meta = cls->metaObject;
        TControl* first = Selection->IsEmpty() ? nullptr : Selection->ControlAt(0);
        if (meta->inherits(&TQuickRep::staticMetaObject) ||
            meta->inherits(&TForm::staticMetaObject))
            return;
        // Bands go to the report whatever is selected. A printable goes into the selected band,
        // beside a selected control of another kind, or onto the report when that or nothing is
        // selected.
        if (meta->inherits(&TQRCustomBand::staticMetaObject)) {
            target = Report;
        } else if (meta->inherits(&TQRPrintable::staticMetaObject)) {
            if (!first || first == Report.data())
                target = Report;
            else if (qobject_cast<TQRCustomBand*>(first))
                target = first;
            else
                target = first->parentWidget();
        }
    }
    // Counted as the components arrive, so a paste that breaks off halfway still marks the report
    // as modified.
    int pasted = 0;
    if (cls && target) {
        // Emptied after the target has been worked out from it; the pasted controls become the new
        // selection.
        Selection->Clear();
        try {
            const QByteArray bytes = text.toUtf8();
            QByteArray binary;
            // Each call converts one block, appends it to `binary` and returns where the next one
            // starts.
            for (qsizetype at = 0; at < bytes.size();)
                at = ObjectTextToBinary(bytes, at, binary);
            // The zero byte ends the component list; the reader needs it to know where to stop.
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
            // Comes after the widths are set, so the bands are arranged in their final size.
            if (!bands.isEmpty() && Report)
                Report->ArrangeBands();
        } catch (const std::exception& e) {
            ShowMessage(QString::fromUtf8(e.what()));
        }
        // Also runs after a failed read, since some controls may have come in before it.
        MarkDesigning();
    }
    Selection->UpdateHandles();
    if (DataForm)
        DataForm->RefreshTree();
    // A paste changes the report.
    if (pasted > 0)
        SetModified();
}
