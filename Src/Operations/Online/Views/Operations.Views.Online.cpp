#include "Operations.Views.Online.h"

#include "Operations.Views.EReceiptDatabase.h"
#include "Operations.Views.EReceiptMFHUB.h"
#include "Operations.Views.EReceiptSettings.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.TransactionId.h"
#include "Operations.Views.VisualizationParameters.h"

namespace Operations::Views::Online {

namespace {

// The factory checks that the view made reports the same class name.
template <typename TView> [[maybe_unused]] void RegisterOnline(const char* className)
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
}

} // namespace Operations::Views::Online
