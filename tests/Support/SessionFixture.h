#pragma once

#include "Device.Session.h"

#include "Communication.h"
#include "PrinterEmulatorFixture.h"
#include "PrinterModel.h"
#include "TestValues.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QThread>

#include <algorithm>

constexpr int ReadTimeoutMs = 300;

// A session on loopback to the scripted printer, with short pauses and every
// log line and status text collected.
class SessionTest : public PrinterEmulatorTest
{
protected:
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        Port = Printer.Listen();
        Printer.SetResponder(Model.Responder());
        TDeviceSessionTimings timings;
        timings.AvailabilityPauseMs = 5;
        timings.ReportInitTimeoutMs = ReadTimeoutMs;
        timings.ReportChunkTimeoutMs = ReadTimeoutMs;
        timings.ReportPreparePauseMs = 5;
        timings.ReportProcessingPauseMs = 5;
        timings.EDocumentProcessingPauseMs = 5;
        Session.SetTimings(timings);
        Session.OnLog = [this](const QString& line) { LogLines << line; };
        Session.OnStatusChange = [this](const QString& text) { StatusTexts << text; };
        Session.Open(EmulatorConfig::Client(Port, ReadTimeoutMs));
        ASSERT_TRUE(Session.IsConnected());
        LogLines.clear();
    }

    void TearDown() override
    {
        Session.Close();
        PrinterEmulatorTest::TearDown();
    }

    // Requests the printer got since the session opened.
    std::vector<TEmulatorRequest> Requests() const { return Printer.Requests(); }

    QByteArray LastPayload() const
    {
        const auto requests = Printer.Requests();
        return requests.empty() ? QByteArray() : requests.back().Payload;
    }

    // Whether the printer got a frame with this payload (waiting for one that
    // was sent without waiting for an answer).
    ::testing::AssertionResult Received(const QByteArray& payload) const
    {
        return TestWait::Until(
            [&] {
                const auto requests = Printer.Requests();
                return std::any_of(requests.begin(), requests.end(), [&](const TEmulatorRequest& request) {
                    return request.Kind == TEmulatorRequest::TKind::Frame && request.Payload == payload;
                });
            },
            "the frame " + payload.toStdString());
    }

    bool Logged(const QString& text) const
    {
        return std::any_of(LogLines.begin(), LogLines.end(), [&](const QString& line) { return line.contains(text); });
    }

    quint16 Port = 0;
    TPrinterModel Model;
    TDeviceSession Session;
    QStringList LogLines;
    QStringList StatusTexts;
};
