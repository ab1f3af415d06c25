#include "Update.Service.h"

#include "Configuration.h"
#include "Update.Channel.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

namespace A = Configuration::Aktualizacje;

TEST(UpdateChannel, IsNeverAvailable)
{
    EXPECT_FALSE(Update::Channel::IsAvailable());
}

TEST(UpdateService, TheOptionIsStoredAndTheStartUpCheckDoesNothing)
{
    Configuration::FreeConfig();
    QFile::remove(Configuration::SettingsFileName());
    EXPECT_TRUE(Update::Service::CheckAutomatically());
    for (const bool value : { false, true }) {
        Update::Service::SetCheckAutomatically(value);
        EXPECT_EQ(Configuration::Config().ReadBool(A::Section, A::SprawdzajAutomatycznie, !value), value);
        EXPECT_EQ(Update::Service::CheckAutomatically(), value);
        Update::Service::StartAutomaticCheck();
    }
    Configuration::FreeConfig();
    QFile::remove(Configuration::SettingsFileName());
}

} // namespace
