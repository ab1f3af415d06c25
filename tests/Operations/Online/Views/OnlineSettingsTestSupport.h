#pragma once

#include "AppTestSupport.h"
#include "Configuration.h"
#include "ModalAnswerer.h"
#include "OnlineSettingsStore.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Online.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace OnlineSettingsTest {

using AppTest::Choose;
using AppTest::U;

// The online settings, log and KWZ views against the scripted printer with
// its server and USB store, on an empty settings file, errors of clicks
// collected. Every command waits for the printer's result, so what it got is
// known when the click returns.
class OnlineSettingsViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Online::RegisterOnlineViews();
        AppTest::TScriptedSessionTest::SetUp();
        Model.AddStore(Store.Store());
        UseErrorMode(ehmQueryResults);
        ASSERT_TRUE(Folder.isValid());
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it, never
    // shown (as the import of older recordings drives it): its stored state
    // loaded, its actions enabled.
    template <typename TView> std::unique_ptr<TView> Make(int operationId)
    {
        TOperationView* view = Operations::Views::Factory::CreateOperationView(operationId, &Owner, &Session);
        auto* typed = dynamic_cast<TView*>(view);
        EXPECT_NE(typed, nullptr) << operationId;
        if (!typed) {
            delete view;
            return nullptr;
        }
        typed->LoadState();
        typed->SetActionsEnabled(true);
        return std::unique_ptr<TView>(typed);
    }

    // Saves the view's state, frees the view and the settings store (as a
    // closing program does) and makes the view again.
    template <typename TView> std::unique_ptr<TView> Reopen(std::unique_ptr<TView> view, int operationId)
    {
        view->SaveState();
        view.reset();
        Configuration::Config().Flush();
        Configuration::FreeConfig();
        return Make<TView>(operationId);
    }

    // Opens the session again with these code pages ("Mazovia",
    // "Windows-1250", ...) for what it sends and what it reads.
    void UseCodePages(const QString& input, const QString& output)
    {
        QString config = EmulatorConfig::Client(Port, ReadTimeoutMs);
        config.replace(QStringLiteral("InputCodePage=Mazovia"), QStringLiteral("InputCodePage=") + input);
        config.replace(QStringLiteral("OutputCodePage=Mazovia"), QStringLiteral("OutputCodePage=") + output);
        Session.Close();
        Session.Open(config);
        ASSERT_TRUE(Session.IsConnected());
    }

    static QByteArray SettingsFileBytes()
    {
        Configuration::Config().Flush();
        QFile file(Configuration::SettingsFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString ErrorText() const { return Errors.join(QLatin1Char('\n')); }

    QWidget Owner;
    TOnlineSettingsStore Store;
    QTemporaryDir Folder;
};

// Clicks the button as soon as the running read processes events.
inline void ClickWhenPumped(QPushButton* button)
{
    QTimer::singleShot(0, button, [button] { button->click(); });
}

} // namespace OnlineSettingsTest
