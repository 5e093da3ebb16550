#include "editors/bandlinks.h"

#include "design/designer.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/selection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrbands.h"

#include <memory>

namespace {

// A band made by a panel: a designing control of the window, with its name label when the
// design settings show band names.
void PrepareNewBand(TQRCustomBand* band)
{
    if (ShowBandNames)
        CreateBandNameLabel(band);
    SetDesignMode(band);
}

// Frees a band the user asked to take away, unless it is locked; the selection forgets it and
// what stood on it at once.
bool FreeBand(TQRCustomBand* band)
{
    if (!CanDeleteControl(band)) {
        MessageBeep();
        return false;
    }
    TCustomKelDesignForm* form = OwnerDesignForm(band);
    delete band;
    if (form)
        form->PurgeSelection();
    return true;
}

} // namespace

TQRChildBand* AddChildBand(TQRCustomBand* band)
{
    if (!band)
        return nullptr;
    if (TQRChildBand* child = band->ChildBand())
        return child;
    auto* child = new TQRChildBand(band->Owner());
    // Named, so that a child band of its own can name it as its parent in the report file.
    if (child->Owner())
        SetUniqueName(child);
    if (TControl* parent = band->Parent())
        child->SetParentComponent(parent);
    child->SetParentBand(band);
    PrepareNewBand(child);
    return child;
}

bool FreeChildBand(TQRCustomBand* band)
{
    if (!band)
        return false;
    TQRChildBand* child = band->ChildBand();
    if (!child)
        return true;
    if (!CanDeleteControl(child)) {
        MessageBeep();
        return false;
    }
    if (TQRChildBand* grandChild = child->ChildBand())
        grandChild->SetParentBand(band);
    return FreeBand(child);
}

QString SubDetailBandName(const TQRSubDetail* subDetail, const QString& suffix)
{
    const QString base = subDetail ? subDetail->Name().mid(1) + suffix : suffix;
    const TComponent* owner = subDetail ? subDetail->Owner() : nullptr;
    // A digit second in the sub-detail's name ("S1") starts no valid name: the naming rule's.
    if (!TComponent::IsValidIdent(base))
        return UniqueComponentName(owner,
                                   QString::fromLatin1(TQRBand::staticMetaObject.className()));
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!owner || !owner->FindComponent(name))
            return name;
    }
}

TQRBand* AddSubDetailBand(TQRSubDetail* subDetail, bool header)
{
    if (!subDetail)
        return nullptr;
    if (TQRBand* band = header ? subDetail->HeaderBand() : subDetail->FooterBand())
        return band;
    const QString name =
        SubDetailBandName(subDetail, header ? QStringLiteral("Header") : QStringLiteral("Footer"));
    // Freed again should the name be refused: no nameless band stays behind in the window.
    auto band = std::make_unique<TQRBand>(subDetail->Owner());
    band->SetName(name);
    band->SetBandType(header ? rbGroupHeader : rbGroupFooter);
    if (TControl* parent = subDetail->Parent())
        band->SetParentComponent(parent);
    PrepareNewBand(band.get());
    if (header)
        subDetail->SetHeaderBand(band.get());
    else
        subDetail->SetFooterBand(band.get());
    return band.release();
}

bool FreeSubDetailBand(TQRSubDetail* subDetail, bool header)
{
    if (!subDetail)
        return false;
    TQRBand* band = header ? subDetail->HeaderBand() : subDetail->FooterBand();
    if (!band)
        return true;
    if (!CanDeleteControl(band)) {
        MessageBeep();
        return false;
    }
    if (header)
        subDetail->SetHeaderBand(nullptr);
    else
        subDetail->SetFooterBand(nullptr);
    return FreeBand(band);
}
