#include "Operations.Views.Online.h"

#include "Operations.Views.Certificates.h"
#include "Operations.Views.DataInitialization.h"
#include "Operations.Views.DLEENQTest.h"
#include "Operations.Views.EReceiptCertificateDelete.h"
#include "Operations.Views.EReceiptCertificateList.h"
#include "Operations.Views.EReceiptCertificateUpload.h"
#include "Operations.Views.EReceiptDatabase.h"
#include "Operations.Views.EReceiptMFHUB.h"
#include "Operations.Views.EReceiptSettings.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.MAC.h"
#include "Operations.Views.ModemLines.h"
#include "Operations.Views.ReadPublicKeys.h"
#include "Operations.Views.ReadSequence.h"
#include "Operations.Views.SendTextFile.h"
#include "Operations.Views.SentSequence.h"
#include "Operations.Views.SetCertificates.h"
#include "Operations.Views.TimeMeasurement.h"
#include "Operations.Views.TransactionId.h"
#include "Operations.Views.TransmissionLog.h"
#include "Operations.Views.VisualizationParameters.h"

namespace Operations::Views::Online {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void RegisterOnline(const char* className)
{
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

void RegisterOnlineViews()
{
    RegisterOnline<TEReceiptSettingsView>("TEReceiptSettingsView");
    RegisterOnline<TTransactionIdView>("TTransactionIdView");
    RegisterOnline<TEReceiptMFHUBView>("TEReceiptMFHUBView");
    RegisterOnline<TVisualizationParametersView>("TVisualizationParametersView");
    RegisterOnline<TEReceiptDatabaseView>("TEReceiptDatabaseView");
    RegisterOnline<TMACView>("TMACView");
    RegisterOnline<TDataInitializationView>("TDataInitializationView");
    RegisterOnline<TReadPublicKeysView>("TReadPublicKeysView");
    RegisterOnline<TSetCertificatesView>("TSetCertificatesView");
    RegisterOnline<TCertificatesView>("TCertificatesView");
    RegisterOnline<TEReceiptCertificateUploadView>("TEReceiptCertificateUploadView");
    RegisterOnline<TEReceiptCertificateListView>("TEReceiptCertificateListView");
    RegisterOnline<TEReceiptCertificateDeleteView>("TEReceiptCertificateDeleteView");
    RegisterOnline<TSentSequenceView>("TSentSequenceView");
    RegisterOnline<TReadSequenceView>("TReadSequenceView");
    RegisterOnline<TSendTextFileView>("TSendTextFileView");
    RegisterOnline<TTransmissionLogView>("TTransmissionLogView");
    RegisterOnline<TModemLinesView>("TModemLinesView");
    RegisterOnline<TTimeMeasurementView>("TTimeMeasurementView");
    RegisterOnline<TDLEENQTestView>("TDLEENQTestView");
}

} // namespace Operations::Views::Online
