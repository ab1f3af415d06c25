/*
 * Teaches the view factory to make the online area's views from their class names. A small
 * template turns a view type and its name into a factory entry, and the public function goes
 * through the list of types. An entry holds only a way to construct the view, so the constructors,
 * with their controls and connections, run when a creator is called and not when the list is
 * registered. The long run of includes is needed because a creator constructs its type, which a
 * forward declaration does not allow.
 */
#include "Operations.Views.Online.h"

#include "Operations.Views.Certificates.h"
#include "Operations.Views.Console.h"
#include "Operations.Views.DataInitialization.h"
#include "Operations.Views.DLEENQTest.h"
#include "Operations.Views.ECREFTSettings.h"
#include "Operations.Views.EFTPayment.h"
#include "Operations.Views.EReceiptCertificateDelete.h"
#include "Operations.Views.EReceiptCertificateList.h"
#include "Operations.Views.EReceiptCertificateUpload.h"
#include "Operations.Views.EReceiptDatabase.h"
#include "Operations.Views.EReceiptMFHUB.h"
#include "Operations.Views.EReceiptSettings.h"
#include "Operations.Views.EReceiptStatus.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.ForceTasks.h"
#include "Operations.Views.MAC.h"
#include "Operations.Views.ModemLines.h"
#include "Operations.Views.Notifications.h"
#include "Operations.Views.OrvaAPICertificate.h"
#include "Operations.Views.OrvaAPISettings.h"
#include "Operations.Views.ProtectedMemoryDocument.h"
#include "Operations.Views.ProtectedMemoryPrintouts.h"
#include "Operations.Views.ProxySettings.h"
#include "Operations.Views.ReadLogs.h"
#include "Operations.Views.ReadPublicKeys.h"
#include "Operations.Views.ReadSequence.h"
#include "Operations.Views.ReadUpgradeLogs.h"
#include "Operations.Views.SendTextFile.h"
#include "Operations.Views.SentSequence.h"
#include "Operations.Views.ServerAddress.h"
#include "Operations.Views.ServerConnectionErrors.h"
#include "Operations.Views.ServiceInspectionConfirmation.h"
#include "Operations.Views.SetCertificates.h"
#include "Operations.Views.TimeMeasurement.h"
#include "Operations.Views.TransactionId.h"
#include "Operations.Views.TransmissionLog.h"
#include "Operations.Views.TransmissionTunneling.h"
#include "Operations.Views.TransmissionTunnelingTest.h"
#include "Operations.Views.USBSettings.h"
#include "Operations.Views.VersionAndCRC.h"
#include "Operations.Views.VisualizationParameters.h"

namespace Operations::Views::Online {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> void RegisterOnline(const char* className)
{
    // The lambda captures nothing and so stays valid after this function returns. TView must have
    // a constructor that takes a QWidget pointer; a view without one stops the build here. The
    // owner is handed on unchanged, so whoever asks for the view decides its parent. Latin-1 is
    // enough for the name because class names in this list are plain ASCII.
    Factory::RegisterViewClass(QString::fromLatin1(className), [](QWidget* owner) { return new TView(owner); });
}

} // namespace

// No static object does this work by itself: until this function has run, none of the entries
// below has been handed to the factory. The entries do not use one another, so their order carries
// no dependency.
void RegisterOnlineViews()
{
    // The type and the string are tied together only by hand. A wrong letter in the string still
    // compiles and shows up when the view is made, as the name must equal what ClassName()
    // returns: TOrvaAPISettingsView, for example, returns "TOrvaAPISettingsView". Renaming a class
    // therefore means changing the type, its ClassName() and the string here.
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
    RegisterOnline<TOrvaAPISettingsView>("TOrvaAPISettingsView");
    RegisterOnline<TECREFTSettingsView>("TECREFTSettingsView");
    RegisterOnline<TEFTPaymentView>("TEFTPaymentView");
    RegisterOnline<TOrvaAPICertificateView>("TOrvaAPICertificateView");
    RegisterOnline<TServerAddressView>("TServerAddressView");
    RegisterOnline<TUSBSettingsView>("TUSBSettingsView");
    RegisterOnline<TReadLogsView>("TReadLogsView");
    RegisterOnline<TReadUpgradeLogsView>("TReadUpgradeLogsView");
    RegisterOnline<TServerConnectionErrorsView>("TServerConnectionErrorsView");
    RegisterOnline<TProtectedMemoryPrintoutsView>("TProtectedMemoryPrintoutsView");
    RegisterOnline<TProtectedMemoryDocumentView>("TProtectedMemoryDocumentView");
    RegisterOnline<TServiceInspectionConfirmationView>("TServiceInspectionConfirmationView");
    RegisterOnline<TForceTasksView>("TForceTasksView");
    RegisterOnline<TVersionAndCRCView>("TVersionAndCRCView");
    RegisterOnline<TEReceiptStatusView>("TEReceiptStatusView");
    RegisterOnline<TProxySettingsView>("TProxySettingsView");
    RegisterOnline<TTransmissionTunnelingView>("TTransmissionTunnelingView");
    RegisterOnline<TTransmissionTunnelingTestView>("TTransmissionTunnelingTestView");
    RegisterOnline<TNotificationsView>("TNotificationsView");
    RegisterOnline<TConsoleView>("TConsoleView");
    RegisterOnline<TSentSequenceView>("TSentSequenceView");
    RegisterOnline<TReadSequenceView>("TReadSequenceView");
    RegisterOnline<TSendTextFileView>("TSendTextFileView");
    RegisterOnline<TTransmissionLogView>("TTransmissionLogView");
    RegisterOnline<TModemLinesView>("TModemLinesView");
    RegisterOnline<TTimeMeasurementView>("TTimeMeasurementView");
    // A further online view needs two additions in this file, its header among the includes and a
    // line in this list. With the header alone the program builds, but this function does not
    // register the class.
    RegisterOnline<TDLEENQTestView>("TDLEENQTestView");
}

} // namespace Operations::Views::Online
