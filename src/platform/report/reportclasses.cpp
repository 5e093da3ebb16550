/*
 * Registers the graphics types along with the component classes a report stream can name; this has
 * to happen before such a stream is read.
 */
#include "reportclasses.h"

#include "platform/components/classes.h"
#include "qrimage.h"
#include "qrlabels.h"
#include "qrrichtext.h"
#include "qrshape.h"
#include "quickrep.h"

void RegisterReportClasses()
{
    RegisterGraphicsTypes();
    RegisterClasses<TQuickRep, TQRBand, TQRChildBand, TQRGroup, TQRSubDetail, TQRLoopBand,
                    TQRStringsBand>();
    RegisterClasses<TQRLabel, TQRDBText, TQRExpr, TQRSysData, TQRMemo, TQRRichText, TQRDBRichText,
                    TQRShape, TQRImage, TQRDBImage>();
}
