/*
 * Answers the dialog requests with real Qt dialogs and translates between the request types and
 * Qt's: buttons, file filters, extensions and modal results. A cancelled file, colour, font or
 * printer dialog comes back as an unaccepted answer, nothing or false. File needs NameFilters
 * before its dialog runs and WithDefaultExt after it. ShowModal takes one of three paths, and
 * builds an event loop itself only for a widget that is neither a TForm nor a QDialog.
 */
#include "qtdialoghandler.h"

#include "platform/components/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVariant>

namespace {

// A dialog opened from a modal one should belong to it, not to the window behind. The result is
// null when no window of the program is active; the dialog then has no parent.
QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon TypeIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

struct TButtonKind
{
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
};

// In the order the class library lays them out; mbAll has no standard button of its own.
constexpr TButtonKind kButtons[] = {
    {mbYes, QMessageBox::Yes},         {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},           {mbCancel, QMessageBox::Cancel},
    {mbAbort, QMessageBox::Abort},     {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},   {mbAll, QMessageBox::NoButton},
    {mbNoToAll, QMessageBox::NoToAll}, {mbYesToAll, QMessageBox::YesToAll},
};

// Ends the event loop when the watched form is hidden or closed.
class THideWatcher : public QObject
{
public:
    THideWatcher(QWidget* form, QEventLoop& loop) : m_loop(loop) { form->installEventFilter(this); }

protected:
    // Closing a visible window hides it too, so this one event covers both ends. Returning false
    // lets the form handle its own event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType())
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

TModalResult TQtDialogHandler::Message(const TMessageRequest& request)
{
    QMessageBox box(TypeIcon(request.type), request.caption, request.text, QMessageBox::NoButton,
                    DialogParent());
    QHash<QAbstractButton*, TModalResult> results;
    QAbstractButton* first = nullptr;
    QAbstractButton* escape = nullptr;
    for (const TButtonKind& kind : kButtons) {
        if (!request.buttons.testFlag(kind.button))
            continue;
        QAbstractButton* button =
            kind.standard != QMessageBox::NoButton
                ? static_cast<QAbstractButton*>(box.addButton(kind.standard))
                : box.addButton(QStringLiteral("&All"), QMessageBox::AcceptRole);
        results.insert(button, ButtonResult(kind.button));
        if (!first)
            first = button;
        // Cancel wins over No as the answer to Escape: with Yes, No and Cancel, No is taken first
        // and then replaced; with Yes and No it stays.
        if (kind.button == mbCancel || (!escape && kind.button == mbNo))
            escape = button;
    }
    // Reached for an empty set or for mbHelp alone, which the table lacks. An OK button added by
    // QMessageBox itself would be missing from results, and its click would read as mrCancel.
    if (!first) {
        first = box.addButton(QMessageBox::Ok);
        results.insert(first, mrOk);
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(first));
    // A lone button also answers Escape, so a plain OK box gives mrOk either way. Null, as for
    // Abort, Retry and Ignore, leaves the choice to Qt.
    box.setEscapeButton(escape ? escape : (results.size() == 1 ? first : nullptr));
    box.exec();
    return results.value(box.clickedButton(), mrCancel);
}

QStringList TQtDialogHandler::NameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Labels and patterns alternate; a last label without a partner is dropped.
    // "Tables|*.KTX;*.KRP" gives "Tables (*.KTX *.ktx *.KRP *.krp)". *.* becomes * so that names
    // without a point match too.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            if (pattern.isEmpty())
                continue;
            patterns.append(pattern);
            // Extensions compare without regard to case; Linux file names do not.
            for (const QString& other : {pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(other))
                    patterns.append(other);
        }
        if (!patterns.isEmpty())
            filters.append(parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(u' ') +
                           u')');
    }
    return filters;
}

// For Save, "report" with the extension "krp" becomes "report.krp". For Open it does so only when
// "report" is missing and "report.krp" exists; if neither exists, the typed name goes back
// unchanged.
QString TQtDialogHandler::WithDefaultExt(const QString& fileName, const TFileRequest& request)
{
    if (request.defaultExt.isEmpty() || fileName.isEmpty() ||
        !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    const QString withExt = fileName + u'.' + request.defaultExt;
    if (request.kind == TFileRequest::Open &&
        (QFileInfo::exists(fileName) || !QFileInfo::exists(withExt)))
        return fileName;
    return withExt;
}

TFileAnswer TQtDialogHandler::File(const TFileRequest& request)
{
    QFileDialog dialog(DialogParent(), request.caption, request.initialDir);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts from 1 and the list from 0; an index outside the list selects the
        // first filter.
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    const bool save = request.kind == TFileRequest::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.allowMultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // A name that gets its suffix here passes through WithDefaultExt unchanged later. Open leaves
    // the suffix unset, because a file without one may be the file meant.
    if (save && !request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    QCheckBox* readOnlyBox = nullptr;
    if (request.offerReadOnly && !save) {
        // A box of ours fits only into Qt's own dialog, under its file type line.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Without a grid layout there is no box and readOnly stays false. The dialog owns the box,
        // so its state is read below while the dialog still lives.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            readOnlyBox = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
            readOnlyBox->setObjectName(QStringLiteral("ReadOnlyBox"));
            grid->addWidget(readOnlyBox, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    TFileAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.accepted = true;
    answer.readOnly = readOnlyBox && readOnlyBox->isChecked();
    for (const QString& file : dialog.selectedFiles())
        answer.files.append(WithDefaultExt(file, request));
    // A filter that is not found gives -1 + 1 = 0, and the requested index is returned instead.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = request.filterIndex;
    return answer;
}

std::optional<QColor> TQtDialogHandler::Color(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, DialogParent());
    // QColorDialog reports a cancel as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> TQtDialogHandler::Font(const QFont& initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, DialogParent());
    // A cancelled dialog still returns a font, so only ok tells the two cases apart.
    if (!ok)
        return std::nullopt;
    return chosen;
}

bool TQtDialogHandler::Printer(QPrinter& printer, TPrinterDialogKind kind)
{
    QPrintDialog dialog(&printer, DialogParent());
    if (kind == TPrinterDialogKind::Setup) {
        dialog.setWindowTitle(QStringLiteral("Printer setup"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    }
    return dialog.exec() == QDialog::Accepted;
}

// Expects a form; ShowModalForm answers null itself.
TModalResult TQtDialogHandler::ShowModal(QWidget* form)
{
    if (auto* own = qobject_cast<TForm*>(form))
        return own->RunModalLoop();
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        const int result = dialog->exec();
        const QVariant modalResult = dialog->property("ModalResult");
        // A ModalResult set on the dialog says more than accepted or rejected, so it goes first;
        // mrNone counts as not set.
        if (modalResult.isValid() && modalResult.toInt() != mrNone)
            return modalResult.toInt();
        return result == QDialog::Accepted ? mrOk : mrCancel;
    }
    // The form may be deleted while the loop runs. Its destroyed signal then ends the loop, the
    // guard turns null, and the form pointer is not used again.
    QPointer<QWidget> guard(form);
    if (form->isVisible())
        form->hide(); // modality only takes effect when the window is shown
    const Qt::WindowModality modality = form->windowModality();
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    THideWatcher watcher(form, loop);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    // A form that hides itself while being shown has already called quit(), which does nothing to
    // a loop not yet running; exec() would then wait for a hide that is already past.
    if (form->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return mrCancel;
    form->removeEventFilter(&watcher);
    form->setWindowModality(modality);
    const TModalResult result = form->property("ModalResult").toInt();
    return result == mrNone ? mrCancel : result;
}
