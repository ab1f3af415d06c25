/*
 * Checks that files and programs reach the desktop through replaceable hooks, with links kept
 * local and arguments left unsplit. A global environment fills those hooks with versions that fail
 * the running test. A test that expects desktop calls therefore keeps a TDesktopRecorder in scope
 * and reads the urls and programs it collected.
 */
#include "App.Desktop.h"

#include "DesktopRecorder.h"

#include <gtest/gtest.h>

namespace {

// No test of this binary may start a program or open a link on the desktop:
// outside a recorder every attempt fails the test.
class TNoDesktopEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        App::Desktop::OpenUrlHook = [](const QUrl& url) {
            ADD_FAILURE() << "the desktop was asked to open " << url.toString().toStdString();
            return false;
        };
        App::Desktop::StartProgramHook = [](const QString& program, const QStringList&) {
            ADD_FAILURE() << "the desktop was asked to start " << program.toStdString();
            return false;
        };
        App::Desktop::OpenFileWatchedHook = [](const QString& fileName, const std::function<void()>&) {
            ADD_FAILURE() << "the desktop was asked to open " << fileName.toStdString();
        };
    }
};

// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const NoDesktop
    = ::testing::AddGlobalTestEnvironment(new TNoDesktopEnvironment);

TEST(AppDesktop, FilesOpenAsLocalLinksAndProgramsGetTheirArgumentsUntouched)
{
    TDesktopRecorder desktop;
    EXPECT_TRUE(App::Desktop::OpenFile(QStringLiteral("/tmp/a b;c.log")));
    EXPECT_TRUE(App::Desktop::StartProgram(
        QStringLiteral("xdg-email"), { QStringLiteral("--subject"), QStringLiteral("a; rm -rf ~") }));
    // A fatal check, because at(0) below needs an element.
    ASSERT_EQ(desktop.Urls.size(), 1u);
    EXPECT_TRUE(desktop.Urls.at(0).isLocalFile());
    EXPECT_EQ(desktop.Urls.at(0).toLocalFile(), "/tmp/a b;c.log");
    ASSERT_EQ(desktop.Programs.size(), 1u);
    EXPECT_EQ(desktop.Programs.at(0).second, (QStringList { "--subject", "a; rm -rf ~" }));
}

TEST(AppDesktop, EmptyHooksDoNothing)
{
    TDesktopRecorder desktop;
    // An empty hook cannot be called, so the false results below show that both functions test it
    // first.
    App::Desktop::OpenUrlHook = nullptr;
    App::Desktop::StartProgramHook = nullptr;
    EXPECT_FALSE(App::Desktop::OpenFile(QStringLiteral("/tmp/x")));
    EXPECT_FALSE(App::Desktop::StartProgram(QStringLiteral("true"), {}));
}

} // namespace
