#include "App.Application.h"
#include "App.MainWindow.h"
#include "App.Session.h"
#include "Configuration.h"
#include "Documents.Views.h"
#include "ImageStore.h"
#include "Operations.Form.h"
#include "Operations.Views.Sales.h"
#include "Operations.Views.StatusRecords.h"
#include "Settings.Form.h"
#include "Translation.UI.h"

#include <QStringList>

#include <memory>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(App::Application::ProgramTitle));
    App::Session::StartUnit();
    Documents::Views::RegisterDocumentViews();
    App::Application::RunStartupStep(Translation::UI::ApplyStartupLanguage);
    Settings::Form::InstallWindowHook();
    Operations::Form::InstallWindowHook();
    Operations::Views::Sales::RegisterSalesViews();
    Operations::Views::StatusRecords::RegisterStatusRecordViews();
    const auto imageStore = std::make_unique<TImageStore>();
    int result = 0;
    {
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        TMainWindow mainWindow(arguments);
        mainWindow.show();
        result = TApplication::exec();
    }
    App::Session::FreeSession();
    App::Session::FreeLoggers();
    Configuration::FreeConfig();
    return result;
}
