/*
 * Gives the debug form its object name and fixed caption.
 */
#include "debugform.h"

QPointer<TfrmDebug> frmDebug;

TfrmDebug::TfrmDebug(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmDebug"));
    SetCaption(QStringLiteral("Debug"));
}
