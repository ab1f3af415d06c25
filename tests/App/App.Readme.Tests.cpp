// The README's account of what the program does not do stays true as views
// land: every operation of the catalogue, listed or hidden, opens a view of
// its own, so the README names no operation that shows the placeholder.
#include "App.Views.h"
#include "App.WindowHooks.h"
#include "Operations.Registry.h"
#include "Operations.Views.Factory.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

TEST(Readme, EveryOperationHasAViewAndTheReadmeNamesNoPlaceholder)
{
    App::Views::RegisterViews();
    for (const TOperationInfo& row : Operations::Registry::OperationCatalogue)
        EXPECT_TRUE(Operations::Views::Factory::HasOperationView(row.Id)) << "operation " << row.Id << " has no view";
    // The document windows' hook goes again: other tests start without it.
    App::WindowHooks::DocumentWindows = {};

    QFile readme(QStringLiteral(PELMAR_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    const QString text = QString::fromUtf8(readme.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("niezaimplementowana")))
        << "the README still names operations that show the placeholder";
}

} // namespace
