#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The e-receipt and e-document settings of the scripted printer, kept as a
// printer keeps them: "@EPAR" of each kind (the additional servers each on
// their own), "@EMF" and "@EPNG" are stored once the printer accepts them
// and answered by their queries ("?EPAR", "1?EPAR", "3?EPAR",
// "4?EPAR<n>/", "?EMF", "?EPNG") with check digits; the e-document
// database ("?EDB") answers from a script. Texts are kept as the device
// bytes that came.
//
//     TEDocumentsStore store;
//     Model.AddStore(store.Store());
//
// Thread-safe; the store may go before the model.
class TEDocumentsStore
{
public:
    // Fields as the printer sends them back.
    struct TSettings
    {
        QByteArray ServerAddress;
        QByteArray Encryption = "0";
        QByteArray DataFormat = "2";
        QByteArray Protocol = "0";
        QByteArray Key;
        QByteArray Mode = "0";
        QByteArray ConfirmationTimeout = "0";
        QByteArray TimeOfDisplayingMessage = "0";
        QByteArray InternetChecking = "0";
        QByteArray RemoteSettings = "0/0/0/0/0/"; // five fields, never set by a command
        QByteArray DocumentTypes = "0";
    };
    struct TServer
    {
        QByteArray Address;
        QByteArray Key;
    };
    struct THub
    {
        QByteArray Address;
        QByteArray MaxSize = "0";
        QByteArray DocumentTypes = "0";
    };
    struct TVisualization
    {
        QByteArray Strategy = "0";
        QByteArray CompressionLevel = "-1";
        QByteArray Filtering = "0";
    };

    TEDocumentsStore();
    ~TEDocumentsStore();

    TPrinterModel::TStore Store();

    // The list's answers: each item ("0?EDB" protocol "/" state "/" id "/"),
    // or any payload in its place; after them "1?EDB". A count answers the
    // protocol and state asked for and the number of list answers.
    void SetDatabase(const QList<QByteArray>& listAnswers);
    static QByteArray DatabaseItem(int protocolIndex, int stateIndex, const QByteArray& jpkId);

    void SetRemoteSettings(const QByteArray& fiveFields);

    TSettings Settings() const;
    TServer Server(int number) const;
    THub Hub() const;
    TVisualization Visualization() const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
