/*
 * Sets up the application, shows the main window, runs the event loop and then frees the shared
 * session, loggers and configuration. The save-failure report and the window hooks are in place
 * before the window exists.
 */
#include "App.Application.h"
#include "App.MainWindow.h"
#include "App.Session.h"
#include "App.Views.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "Operations.Form.h"
#include "Settings.Form.h"
#include "Translation.UI.h"

#include <QStringList>

#include <memory>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(App::Application::ProgramTitle));
    App::Application::UseFormFont();
    // Settings that cannot be saved are said where the user sees them.
    Configuration::SaveFailureReport = [](const QString& message) { App::Application::ShowErrorBox(message); };
    App::Session::StartUnit();
    App::Views::RegisterViews();
    App::Application::RunStartupStep(Translation::UI::ApplyStartupLanguage);
    Settings::Form::InstallWindowHook();
    Operations::Form::InstallWindowHook();
    // Declared outside the block below, so the image store outlives the main window.
    const auto imageStore = std::make_unique<TImageStore>();
    int result = 0;
    {
        // The inner block destroys the main window before the session, loggers and configuration
        // are freed.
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
