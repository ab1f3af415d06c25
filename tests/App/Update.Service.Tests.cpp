#include "Update.Service.h"

#include "Configuration.h"
#include "Update.Channel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace {

namespace A = Configuration::Aktualizacje;

// What the program has open and running, and what lies in its settings
// folder: an update check would change one of them (a socket, a thread, a
// downloaded or noted file, a window).
struct TFootprint
{
    QStringList Descriptors; // targets of the open descriptors
    int Threads = 0;
    QStringList Files; // name, size and time of each file in the settings folder
    int Windows = 0;

    static TFootprint Now()
    {
        TFootprint footprint;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            footprint.Descriptors << QFileInfo(fds.filePath(fd)).symLinkTarget();
        footprint.Descriptors.sort();
        footprint.Threads
            = int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        const QDir folder(Configuration::SettingsFolder());
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            footprint.Files << file.fileName() + QLatin1Char(' ') + QString::number(file.size()) + QLatin1Char(' ')
                    + file.lastModified().toString(Qt::ISODateWithMs);
        for (const QWidget* widget : QApplication::topLevelWidgets())
            footprint.Windows += widget->isVisible();
        return footprint;
    }
};

// The update channel does not exist here: whatever the option says, the
// start-up check makes no request, starts nothing, writes nothing and shows
// nothing; the option itself is still kept.
TEST(UpdateService, TheStartUpCheckMakesNoRequestAndWritesNothing)
{
    Configuration::FreeConfig();
    QFile::remove(Configuration::SettingsFileName());
    ASSERT_FALSE(Update::Channel::IsAvailable());
    EXPECT_TRUE(Update::Service::CheckAutomatically());
    for (const bool value : { true, false }) {
        SCOPED_TRACE(value);
        Update::Service::SetCheckAutomatically(value);
        EXPECT_EQ(Configuration::Config().ReadBool(A::Section, A::SprawdzajAutomatycznie, !value), value);
        EXPECT_EQ(Update::Service::CheckAutomatically(), value);
        Configuration::Config().Flush();

        const TFootprint before = TFootprint::Now();
        Update::Service::StartAutomaticCheck();
        QTest::qWait(100);
        const TFootprint after = TFootprint::Now();
        EXPECT_EQ(after.Descriptors, before.Descriptors);
        EXPECT_EQ(after.Threads, before.Threads);
        EXPECT_EQ(after.Files, before.Files);
        EXPECT_EQ(after.Windows, before.Windows);
    }
    Configuration::FreeConfig();
    QFile::remove(Configuration::SettingsFileName());
}

} // namespace
