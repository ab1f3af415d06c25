#pragma once

#include "App.Session.h"
#include "App.WindowHooks.h"
#include "Device.Session.h"
#include "Documents.Base.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

// A document window for the main window's tests: a plain widget titled by
// kind that records what the main window asks of it in the events list:
// 0 open, 1 save, 2 save as, 3 send, 4 database test, 5 load last state,
// 6 save state.
class TFakeDocumentWindow : public QWidget, public IDocumentWindow
{
    Q_OBJECT
    Q_INTERFACES(IDocumentWindow)
public:
    explicit TFakeDocumentWindow(QStringList& events)
        : FEvents(events)
    {
    }

    void DocNew() override { Note(-1, QString()); }
    void DocOpenFile(const QString& fileName) override { Note(0, fileName); }
    void DocSave() override { Note(1, QString()); }
    void DocSaveAs() override { Note(2, QString()); }
    void DocSend() override { Note(3, QString()); }
    void DocDatabaseTest() override { Note(4, QString()); }

protected:
    void Note(int command, const QString& fileName)
    {
        FEvents << QStringLiteral("%1 %2 %3").arg(windowTitle()).arg(command).arg(fileName);
    }

private:
    QStringList& FEvents;
};

class TFakeReceiptWindow : public TFakeDocumentWindow, public IReceiptState
{
    Q_OBJECT
    Q_INTERFACES(IDocumentWindow IReceiptState)
public:
    using TFakeDocumentWindow::TFakeDocumentWindow;

    void LoadLastState() override { Note(5, QString()); }
    void SaveState() override { Note(6, QString()); }
};

// Registers the fake windows as the main window's document windows and
// clears the hook again when it goes.
class TFakeDocuments
{
public:
    TFakeDocuments()
    {
        namespace H = App::WindowHooks;
        H::DocumentWindows.Create = [this](H::TDocumentKind kind, QWidget*, TDeviceSession& session) {
            static const char* const captions[]
                = { "Nowy paragon", "Nowy paragon apteczny", "Nowa faktura", "Nowy generator" };
            TFakeDocumentWindow* window
                = kind == H::dkReceipt ? new TFakeReceiptWindow(Events) : new TFakeDocumentWindow(Events);
            window->resize(320, 200);
            window->setWindowTitle(QString::fromUtf8(captions[kind]));
            Windows.push_back(window);
            Events << QStringLiteral("create %1 open=%2").arg(window->windowTitle()).arg(session.IsOpen());
            return window;
        };
    }
    ~TFakeDocuments() { App::WindowHooks::DocumentWindows = {}; }
    TFakeDocuments(const TFakeDocuments&) = delete;
    TFakeDocuments& operator=(const TFakeDocuments&) = delete;

    // "create <title> open=<0|1>" and "<title> <command> <file>", in order.
    QStringList Events;
    std::vector<QPointer<QWidget>> Windows;
};
