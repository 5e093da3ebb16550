/*
 * Walks a design form's selection and writes the lock bits into each control's Tag and the print
 * condition into its Hint. Only real differences count as a change, so confirming unchanged
 * settings does not mark the report modified.
 */
#include "shell/componentsettings.h"

#include "design/designform.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrprintable.h"

namespace {

// The print condition is kept in the Hint of bands and printables.
bool SetHint(TControl* control, const QString& hint)
{
    if (auto* band = qobject_cast<TQRCustomBand*>(control)) {
        if (band->Hint() == hint)
            return false;
        band->SetHint(hint);
        return true;
    }
    if (auto* printable = qobject_cast<TQRPrintable*>(control)) {
        if (printable->Hint() == hint)
            return false;
        printable->SetHint(hint);
        return true;
    }
    // Other controls take no condition; only their lock bits can change.
    return false;
}

} // namespace

bool ApplyComponentSettings(TCustomKelDesignForm* form, qint32 lockBits, const QString& condition)
{
    if (!form)
        return false;
    bool changed = false;
    form->SelectionReset();
    while (TControl* control = form->SelectionNext()) {
        // Tag 9 with lock bits 6: 9 & ~7 = 8, then 8 | 6 = 14, so mark 8 survives and the old lock
        // 1 goes.
        const qint32 tag = (control->Tag() & ~LockBitsMask) | (lockBits & LockBitsMask);
        if (tag != control->Tag()) {
            control->SetTag(tag);
            changed = true;
        }
        if (SetHint(control, condition))
            changed = true;
        control->update();
    }
    if (changed)
        form->SetModified();
    return changed;
}
