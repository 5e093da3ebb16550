#include "datawindowfixture.h"

class Testdatamodulefiles : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(Testdatamodulefiles)
#include "tst_datamodulefiles.moc"
