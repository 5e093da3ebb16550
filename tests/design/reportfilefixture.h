#pragma once

// What the report-file tests share: the units a report file needs and the application object,
// a temporary folder, and the design windows a test opens, freed after each test.

#include "../filebytes.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "platform/components/application.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

class TReportFileFixture
{
public:
    // From initTestCase.
    void Init()
    {
        QVERIFY(m_dir.isValid());
        InitKelBasic();
        RegisterKelStartupClasses();
        InitReportFiles();
        m_application = std::make_unique<TApplication>();
    }

    // From cleanup.
    void FreeWindows()
    {
        for (const QPointer<TfrmKelDesign>& form : std::as_const(m_windows))
            delete form.data();
        m_windows.clear();
    }

    TfrmKelDesign* NewWindow()
    {
        auto* form = new TfrmKelDesign(Application);
        m_windows.append(form);
        return form;
    }

    QString Folder() const { return m_dir.path(); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    std::unique_ptr<TApplication> m_application;
    QTemporaryDir m_dir;
    QList<QPointer<TfrmKelDesign>> m_windows;
};
