#include "Update.Service.h"

#include "Configuration.h"
#include "Update.Channel.h"

namespace Update::Service {

namespace {

// A check goes through the channel; the program has none, so it ends here.
void RequestCheck()
{
    if (!Update::Channel::IsAvailable())
        return;
}

} // namespace

bool CheckAutomatically()
{
    using namespace Configuration::Aktualizacje;
    return Configuration::Config().ReadBool(Section, SprawdzajAutomatycznie, DefaultSprawdzajAutomatycznie);
}

void SetCheckAutomatically(bool value)
{
    using namespace Configuration::Aktualizacje;
    Configuration::Config().WriteBool(Section, SprawdzajAutomatycznie, value);
}

void StartAutomaticCheck()
{
    if (CheckAutomatically())
        RequestCheck();
}

} // namespace Update::Service
