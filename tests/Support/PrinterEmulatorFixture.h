#pragma once

#include "Communication.Logger.h"
#include "PrinterEmulator.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A test with a scripted printer and a program-wide log of its own, so that
// it can check what the links logged.
class PrinterEmulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FLogFolder.isValid());
        Communication::Logger::SetLogger(std::make_unique<TLogger>(FLogFolder.filePath("test.log")));
    }

    void TearDown() override { Communication::Logger::SetLogger(nullptr); }

    // The program-wide log so far.
    QString LogText() const { return TestFiles::ReadLog(FLogFolder.filePath("test.log")); }

    TPrinterEmulator Printer;

private:
    QTemporaryDir FLogFolder;
};
