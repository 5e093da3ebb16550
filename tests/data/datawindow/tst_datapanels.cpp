#include "datawindowfixture.h"

class Testdatapanels : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(Testdatapanels)
#include "tst_datapanels.moc"
