#pragma once

#include "App.Session.h"
#include "App.WindowHooks.h"
#include "Device.Session.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

// Document windows for the main window's hooks: plain widgets titled by
// kind, recording what the main window asks of them. Registers itself and
// clears the hooks again when it goes.
class TFakeDocuments
{
public:
    TFakeDocuments()
    {
        namespace H = App::WindowHooks;
        H::DocumentWindows.Create = [this](H::TDocumentKind kind, QWidget*, TDeviceSession& session) {
            static const char* const captions[]
                = { "Nowy paragon", "Nowy paragon apteczny", "Nowa faktura", "Nowy generator" };
            auto* window = new QWidget;
            window->resize(320, 200);
            window->setWindowTitle(QString::fromUtf8(captions[kind]));
            window->setProperty("Kind", int(kind));
            Windows.push_back(window);
            Events << QStringLiteral("create %1 open=%2").arg(window->windowTitle()).arg(session.IsOpen());
            return window;
        };
        H::DocumentWindows.Run = [this](QWidget* window, H::TDocumentCommand command, const QString& fileName) {
            const bool receipt = window->property("Kind").toInt() == H::dkReceipt;
            if ((command == H::dcLoadLastState || command == H::dcSaveState) && !receipt)
                return false;
            Events << QStringLiteral("%1 %2 %3").arg(window->windowTitle()).arg(int(command)).arg(fileName);
            return true;
        };
    }
    ~TFakeDocuments() { App::WindowHooks::DocumentWindows = {}; }
    TFakeDocuments(const TFakeDocuments&) = delete;
    TFakeDocuments& operator=(const TFakeDocuments&) = delete;

    // "create <title> open=<0|1>" and "<title> <command> <file>", in order.
    QStringList Events;
    std::vector<QPointer<QWidget>> Windows;
};
