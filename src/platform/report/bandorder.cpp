/*
 * Puts the bands of a report into a fixed order: page header, title and column header, then the
 * nested detail sections, then summary, page footer and overlay. Several passes run over the same
 * list, and each band is taken by the first pass that claims it; a set of finished bands keeps the
 * later ones from repeating it. What no pass claims is appended at the end, so no band is lost.
 */
#include "bandorder.h"

#include "quickrep.h"

#include <QSet>

namespace {

class Arranger
{
public:
    Arranger(const TQuickRep* report, const QList<TQRCustomBand*>& bands)
        : m_report(report), m_bands(bands)
    {
    }

    QList<TQRCustomBand*> run()
    {
        addType(rbPageHeader);
        addType(rbTitle);
        addType(rbColumnHeader);
        addSection(m_report, 0);
        addType(rbSummary);
        addType(rbPageFooter);
        addType(rbOverlay);
        for (TQRCustomBand* band : m_bands)
            add(band);
        return m_result;
    }

private:
    static bool isMasteredBy(const TQRBasePanel* master, const TQRBasePanel* owner,
                             const TQuickRep* report)
    {
        // A band without a master belongs to the report itself.
        return master == owner || (master == nullptr && owner == report);
    }

    void add(TQRCustomBand* band)
    {
        // Null is accepted so that callers can pass a header or footer band without checking that
        // there is one.
        if (!band || m_done.contains(band))
            return;
        // Marked before the children are visited, so a chain of child bands that leads back to
        // itself ends here.
        m_done.insert(band);
        m_result.append(band);
        // Child bands follow their parent, in chain order.
        for (TQRCustomBand* other : m_bands) {
            auto* child = qobject_cast<TQRChildBand*>(other);
            if (child && child->ParentBand() == band)
                add(child);
        }
    }

    void addType(TQRBandType type)
    {
        for (TQRCustomBand* band : m_bands)
            if (qobject_cast<TQRBand*>(band) && band->BandType() == type)
                add(band);
    }

    // Group headers, detail and sub-details of `master` (the report or a sub-detail), then
    // the footers of its groups innermost first. Depth bounds pathological master chains.
    void addSection(const TQRBasePanel* master, int depth)
    {
        // Bands below this depth are not lost: the last loop of run() still appends them.
        if (depth > 32)
            return;
        QList<TQRGroup*> groups;
        for (TQRCustomBand* band : m_bands) {
            auto* group = qobject_cast<TQRGroup*>(band);
            if (group && isMasteredBy(group->Master(), master, m_report) &&
                !m_done.contains(group)) {
                groups.append(group);
                add(group);
            }
        }
        if (master == m_report) {
            addType(rbGroupHeader);
            addType(rbDetail);
        } else {
            // The cast relies on `master` being a sub-detail here, as the recursive call below
            // passes nothing else. The band comes after its group headers and is marked as done
            // before its own sub-details are visited.
            add(static_cast<TQRCustomBand*>(const_cast<TQRBasePanel*>(master)));
        }
        for (TQRCustomBand* band : m_bands) {
            auto* sub = qobject_cast<TQRSubDetail*>(band);
            if (sub && sub != master && isMasteredBy(sub->Master(), master, m_report) &&
                !m_done.contains(sub)) {
                // The header must go in before the recursion and the footer after it, so that they
                // enclose the whole section.
                add(sub->HeaderBand());
                addSection(sub, depth + 1);
                add(sub->FooterBand());
            }
        }
        for (TQRCustomBand* band : m_bands) {
            auto* other = qobject_cast<TQRLoopBand*>(band);
            if (other && isMasteredBy(other->Master(), master, m_report))
                add(other);
        }
        // Groups G1 and G2 put their headers in that order, so their footers come as G2, G1 and
        // the pairs nest.
        for (auto it = groups.crbegin(); it != groups.crend(); ++it)
            add((*it)->FooterBand());
        // Takes in the sub-details and group footers that no section above has claimed.
        if (master == m_report) {
            addType(rbSubDetail);
            addType(rbGroupFooter);
        }
    }

    const TQuickRep* m_report;
    // A reference to the caller's list, which must outlive this object; ArrangeBands uses it
    // within a single expression.
    const QList<TQRCustomBand*>& m_bands;
    QList<TQRCustomBand*> m_result;
    QSet<TQRCustomBand*> m_done;
};

} // namespace

QList<TQRCustomBand*> ArrangeBands(const TQuickRep* report, const QList<TQRCustomBand*>& bands)
{
    return Arranger(report, bands).run();
}
