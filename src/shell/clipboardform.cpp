/*
 * Gives the clipboard window its object name, fixed caption and starting size.
 */
#include "clipboardform.h"

QPointer<Tfrmtest> frmtest;

Tfrmtest::Tfrmtest(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmtest"));
    SetCaption(QStringLiteral("Copied to clipboard"));
    resize(256, 194);
}
