#include "Operations.Views.Online.h"

#include "Operations.Views.Factory.h"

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
}

} // namespace Operations::Views::Online
