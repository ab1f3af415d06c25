#pragma once

#include <array>
#include <QByteArray>
#include <QList>
#include <QString>

// The factory identity of a printer as the producer programs it.
struct TProducerDataParams
{
    int ProtocolIdx = 1; // 0 "Polski", 1 "... z opcjami producenta", 2 "... - online", 3 "Macedonski"
    bool SetUniqueNumber = true; // variant 0
    QString UniqueNumber;
    bool PharmacyVersion = false; // variant 0
    bool SetCommunicationProtocol = false; // variant 0
    int CommunicationProtocolIdx = -1; // 0 "ORVANTA", 1 "HUGIN SVEDA"
    bool SetDeviceType = false; // variant 0
    int DeviceTypeIdx = -1;
    // Pharmacy functions, ticket functions, 1830 daily reports, 80 mm mechanism.
    std::array<bool, 4> Options {};
    QString FactoryNumber; // variant 2
    QString MACAddress; // variant 2
    bool SetRepositoryServerAddress = false; // variant 2
    QString RepositoryServerAddress;
    QString DeviceNumber; // variant 3
};

namespace Protocol::Commands::ProducerData {

// 1 pharmacy, 2 tickets, 8 daily reports, 16 80 mm, in decimal.
QByteArray ProducerOptionsNumber(const std::array<bool, 4>& options);

// The commands in sending order, texts in the code page; none for an unknown
// variant or variant 0 with nothing chosen.
QList<QByteArray> BuildProducerDataCommands(const TProducerDataParams& params, int codePage);

// The repository address names a host after its scheme (the part before the
// first ":", "/" or end after "://" is not empty).
bool HasRepositoryHost(const QString& address);

} // namespace Protocol::Commands::ProducerData
