#pragma once

// What the Properties command of the design popup writes once its dialog is confirmed: the
// lock bits on every selected control of the report, the print condition on its bands.

#include <QString>
#include <QtGlobal>
#include <optional>

class TCustomKelDesignForm;

// The lock bits of a control's Tag: 1 can't delete, 2 can't edit, 4 can't move.
inline constexpr qint32 LockBitsMask = 1 | 2 | 4;

// Gives every selected control of `form` the lock bits `lockBits` (other Tag bits stay, such
// as the label-printing mark 8 of a report) and every selected band the Hint `condition`, when
// there is one. Marks the report modified when any control changed; true when one did.
bool ApplyComponentSettings(TCustomKelDesignForm* form, qint32 lockBits,
                            const std::optional<QString>& condition);
