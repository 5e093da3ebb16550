// The road of a data-module file: opened in a data-module window as File Open does, painted,
// each data set of its tree chosen as a click does (its panel filled from the data set and
// painted), saved as Save As does, and what was saved opened again. Every question is
// answered "go on".

#include "fuzzsupport.h"

#include "data/datawindow.h"
#include "design/reportfile.h"
#include "platform/components/application.h"
#include "shell/startup.h"

#include <QFile>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    InitializeUnits();
    static TApplication application;
    // A module that names another is never looked for: each input stands alone.
    DataModuleLoader = [](TComponent*, const QString&, const QString&) { return false; };
    return 0;
}

namespace {

// Each node of the tree made current in turn (the first few: each fills a panel).
void ChooseEachNode(TfrmKelDataBase* window)
{
    constexpr int MostChosen = 8;
    int chosen = 0;
    for (QTreeWidgetItemIterator it(window->Files); *it && chosen < MostChosen; ++it, ++chosen) {
        window->Files->setCurrentItem(*it);
        FuzzShowAndPaint(window);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzWriteFile(QStringLiteral("module.KDM"), data, size);
    const QString saved = FuzzDir() + QStringLiteral("/saved.KDM");
    QFile::remove(saved);
    bool written = false;
    {
        std::unique_ptr<TfrmKelDataBase> window(TfrmKelDataBase::CreateDataModule(Application));
        if (window->LoadFromFile(path)) {
            window->Show();
            window->RefreshTree();
            FuzzShowAndPaint(window.get());
            ChooseEachNode(window.get());
            // Saving may refuse (with its message) but never writes what cannot be read.
            written = window->SaveToFile(saved);
        }
    }
    if (written) {
        std::unique_ptr<TfrmKelDataBase> window(TfrmKelDataBase::CreateDataModule(Application));
        if (!window->LoadFromFile(saved))
            FuzzFail("a saved data module cannot be opened again");
    }
    return 0;
}
