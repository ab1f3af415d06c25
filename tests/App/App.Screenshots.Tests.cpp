// Pictures of the main window and the diagnostics console, written to the
// build folder for a look by eye.
#include "App.Console.h"
#include "App.MainWindow.h"
#include "AppTestSupport.h"
#include "DesktopRecorder.h"
#include "FakeDocuments.h"
#include "ImageStore.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

namespace {

QString Save(QWidget& widget, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    widget.grab().save(path, "PNG");
    return path;
}

TEST(Screenshots, MainWindowAndConsole)
{
    AppTest::ResetSettings();
    QTemporaryDir logs;
    AppTest::SetSetting(Configuration::Logowanie::Section, Configuration::Logowanie::Folder, logs.path());
    TDesktopRecorder desktop;
    const auto store = std::make_unique<TImageStore>();
    TFakeDocuments documents;
    {
        TMainWindow window;
        window.show();
        AppTest::WaitFor([] { return false; }, 100);
        window.actNewInvoice->trigger();
        window.actDiagnostics->trigger();
        AppTest::WaitFor([] { return false; }, 100);
        ASSERT_NE(window.Console(), nullptr);
        for (const auto& [widget, name] : { std::pair<QWidget*, QString> { &window, "MainWindow.png" },
                 std::pair<QWidget*, QString> { window.Console(), "DiagnosticsConsole.png" } }) {
            const QString path = Save(*widget, name);
            const QImage image(path);
            EXPECT_FALSE(image.isNull()) << path.toStdString();
            EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
            EXPECT_EQ(image.size(), widget->size() * widget->devicePixelRatio());
        }
    }
    AppTest::ResetSettings();
}

} // namespace
