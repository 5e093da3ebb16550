/*
 * Walks the selection once, writing lock bits and band conditions; only a real difference marks
 * the report modified.
 */
#include "shell/componentsettings.h"

#include "design/designform.h"
#include "platform/report/qrbands.h"

bool ApplyComponentSettings(TCustomKelDesignForm* form, qint32 lockBits,
                            const std::optional<QString>& condition)
{
    if (!form)
        return false;
    bool changed = false;
    form->SelectionReset();
    while (TControl* control = form->SelectionNext()) {
        // Tag 13 (8+4+1) with lockBits 2 becomes 8 | 2 = 10: old locks go, mark 8 stays.
        const qint32 tag = (control->Tag() & ~LockBitsMask) | (lockBits & LockBitsMask);
        if (tag != control->Tag()) {
            control->SetTag(tag);
            changed = true;
        }
        // Only bands print on a condition; a printable keeps its Hint.
        auto* band = qobject_cast<TQRCustomBand*>(control);
        // No condition leaves the Hint alone; an empty one clears it.
        if (band && condition && band->Hint() != *condition) {
            band->SetHint(*condition);
            changed = true;
        }
        control->update();
    }
    if (changed)
        form->SetModified();
    return changed;
}
