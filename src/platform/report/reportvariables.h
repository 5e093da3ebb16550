#pragma once

#include "platform/components/persistent.h"

#include <QStringList>

// The report's variable table, streamed as the parallel lists `Functions.Strings` (names) and
// `Functions.DATA` (their expressions). Kept exactly as read.
class TQRFunctions : public TPersistent
{
    Q_OBJECT

public:
    explicit TQRFunctions(QObject* parent = nullptr);

    const QStringList& Names() const { return m_names; }
    const QStringList& Data() const { return m_data; }
    // The expression of a name (without regard to case); empty when it is not there.
    QString DataOf(const QString& name) const;
    // Adds the name or replaces its expression.
    void SetData(const QString& name, const QString& data);
    void Clear();
    // PAGENUMBER, COLUMNNUMBER and REPORTTITLE, as a new report has them.
    void SetDefaults();

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    QStringList m_names;
    QStringList m_data;
};
