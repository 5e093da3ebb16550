#pragma once

#include "platform/components/reader.h"

#include <QHash>

// How many controls the design window can show. A band (or the report) paints its controls
// recursing once per control, and once more per grab handle of each selected one (eight): about
// 29,000 widgets on one band overflow the usual 8 MB stack, 3,500 a stack of 1 MB. A band of the
// most controls, all of them selected, stays well within the usual stack.
inline constexpr qsizetype MaxControlsOnParent = 1000;
// All controls of one report, bands included: reading and showing them stays quick.
inline constexpr qsizetype MaxControlsInReport = 20000;

// The component reader of report files, data-module files and pasted component text: a
// component whose name its owner already uses is renamed by its class (QRLabel1, Table2, ...),
// each property that cannot be read asks the user whether to skip it, and what this program does
// not know (properties, objects of other classes) is kept to be written back. More controls
// than the design window can show are refused while reading.
class TKelReader : public TReader
{
public:
    explicit TKelReader(const QByteArray& data, qsizetype offset = 0);

    void ReaderSetName(TReader& reader, TComponent* component, QString& name);
    void ReaderError(TReader& reader, const QString& message, bool& handled);
    // After reading: says once which unknown classes were kept and whether the form inherits from
    // one that is not here, and asks once per class and property name about the unknown
    // properties, naming where they occur. Cancel stops with an EReadError; what was read is the
    // caller's to drop.
    void AskAboutKept();

private:
    void CountControl(TComponent* component);

    QHash<const TComponent*, qsizetype> m_onParent; // controls on each parent read into
    qsizetype m_controls = -1;                      // controls of the owner, once counted
    // The number each class was last renamed with in each owner.
    QHash<std::pair<const TComponent*, QString>, int> m_lastNumbers;
};
