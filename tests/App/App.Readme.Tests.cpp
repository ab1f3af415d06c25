// The README's account of what the program does not do yet stays true as
// views land: its count of operations that still show the placeholder is
// the view factory's own.
#include "App.Views.h"
#include "Operations.Registry.h"
#include "Operations.Views.Factory.h"
#include "Operations.Visibility.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

TEST(Readme, SaysHowManyListedOperationsStillShowThePlaceholder)
{
    App::Views::RegisterViews();
    QSet<int> listed;
    QSet<int> placeholder;
    for (const TOperationInfo& row : Operations::Registry::OperationCatalogue) {
        if (!Operations::Visibility::IsOperationVisible(row.Id)
            || !Operations::Visibility::IsGroupVisible(QString::fromUtf8(row.Group)))
            continue;
        listed.insert(row.Id);
        if (!Operations::Views::Factory::HasOperationView(row.Id))
            placeholder.insert(row.Id);
    }

    QFile readme(QStringLiteral(PELMAR_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const QRegularExpression statement(
        QStringLiteral("(\\d+) of the (\\d+) operations listed in the operations window"));
    const QRegularExpressionMatch match = statement.match(text);
    ASSERT_TRUE(match.hasMatch()) << "the README no longer says how many operations show the placeholder";
    EXPECT_EQ(match.captured(1).toInt(), placeholder.size()) << "update the count in README.md";
    EXPECT_EQ(match.captured(2).toInt(), listed.size()) << "update the count in README.md";
}

} // namespace
