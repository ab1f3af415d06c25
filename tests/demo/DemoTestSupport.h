#pragma once

#include "Demo.PortConfigEditor.h"
#include "Demo.Settings.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QTemporaryDir>

// A test with a settings folder of its own ($XDG_CONFIG_HOME) and a fixed
// list of serial ports for the port editor.
class DemoSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConfigHome.isValid());
        FPreviousConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", FConfigHome.path().toUtf8());
        FPreviousLister = TPortConfigStringEditor::SerialPortLister;
        TPortConfigStringEditor::SerialPortLister = [] {
            return QStringList({ QStringLiteral("COM10"), QStringLiteral("COM2"), QStringLiteral("COM1") });
        };
    }

    void TearDown() override
    {
        TPortConfigStringEditor::SerialPortLister = FPreviousLister;
        qputenv("XDG_CONFIG_HOME", FPreviousConfigHome);
    }

    QString SettingsFile() const { return TDemoSettings::DefaultFileName(); }

private:
    QTemporaryDir FConfigHome;
    QByteArray FPreviousConfigHome;
    Control::PortConfigString::TSerialPortLister FPreviousLister;
};
