#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Communication.Hosting.h"
#include "Demo.MainWindow.h"
#include "Runner.Options.h"
#include "Styles.SystemMenu.h"

#include <QApplication>
#include <QDesktopServices>
#include <QtDebug>
#include <QUrl>

namespace {

// Every error that reaches a slot or the event loop is shown in the
// program's error box.
void ShowError(std::exception_ptr error)
{
    TDialog::ShowError(QStringLiteral("ZelkFiscalPrinterLibDemo"), App::ExceptionGuard::Describe(error).Message);
}

// A run from the command line has nobody to answer a box: it logs.
void LogError(std::exception_ptr error)
{
    qWarning().noquote() << "Error:" << App::ExceptionGuard::Describe(error).Message;
}

// The safety net: an exception that reached the event loop is shown, not
// thrown through Qt.
class TDemoApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            App::ExceptionGuard::HandleException(std::current_exception());
            return false;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    TDemoApplication application(argc, argv);
    TTestRunOptions options;
    const bool commandLineRun = TTestRunOptions::FromCommandLine(QCoreApplication::arguments().mid(1), options);
    App::ExceptionGuard::InstallHandler(commandLineRun ? LogError : ShowError);
    QCoreApplication::setApplicationName(QLatin1String(TDemoSettings::ProgramName));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));
    Communication::Hosting::SetVersionText(QCoreApplication::applicationVersion());
    Communication::Hosting::SetShowLogProc(
        [](const QString& fileName) { QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); });
    Styles::SystemMenu::ApplyStyle(QStringLiteral("Windows"));
    TZelkFiscalPrinterLibTest window;
    window.show();
    return application.exec();
}
