/*
 * Builds the commands that program a printer's factory identity, and checks whether a repository
 * address names a host. ProtocolIdx picks the variant: variant 0 gives up to three independent
 * commands, variants 1 to 3 give one command each. The unique number and the options number are
 * prepared before the switch, though some variants leave the options out.
 */
#include "Protocol.Commands.ProducerData.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::ProducerData {

QByteArray ProducerOptionsNumber(const std::array<bool, 4>& options)
{
    // Paired by position with the options; the third weight is 8, not 4, so the first and third
    // options together give 9.
    static constexpr int Weights[4] = { 1, 2, 8, 16 };
    int sum = 0;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options.at(i))
            sum += Weights[i];
    return QByteArray::number(sum);
}

QList<QByteArray> BuildProducerDataCommands(const TProducerDataParams& params, int codePage)
{
    const auto encode
        = [codePage](const QString& text) { return Protocol::Encoding::EncodeForPrinter(text, codePage); };
    const QByteArray unique = encode(params.UniqueNumber);
    const QByteArray options = ProducerOptionsNumber(params.Options);
    QList<QByteArray> commands;
    switch (params.ProtocolIdx) {
    case 0:
        if (params.SetUniqueNumber)
            commands << "$$" + unique + (params.PharmacyVersion ? "/1/" : "/");
        if (params.SetCommunicationProtocol)
            commands << "1^v" + QByteArray::number(params.CommunicationProtocolIdx) + '/';
        if (params.SetDeviceType)
            commands << "2^v" + QByteArray::number(params.DeviceTypeIdx) + '/';
        break;
    case 1:
        commands << "1$$" + unique + '/' + options + '/';
        break;
    case 2: {
        const QByteArray common
            = unique + '/' + encode(params.FactoryNumber) + '/' + options + '/' + encode(params.MACAddress) + '/';
        // The form with the server address has its own prefix, and the address ends with CR, as
        // "/" can be part of the address itself.
        if (params.SetRepositoryServerAddress)
            commands << "2$$" + common + encode(params.RepositoryServerAddress) + '\r';
        else
            commands << "1$$" + common;
        break;
    }
    case 3:
        commands << "1$$" + unique + '/' + encode(params.DeviceNumber) + '/';
        break;
    default:
        break;
    }
    return commands;
}

bool HasRepositoryHost(const QString& address)
{
    QString rest = Fields::Trim(address);
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        rest = rest.mid(scheme + 3);
    qsizetype end = rest.size();
    for (const QChar stop : { QLatin1Char(':'), QLatin1Char('/') }) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0)
            end = qMin(end, at);
    }
    return !Fields::Trim(rest.left(end)).isEmpty();
}

} // namespace Protocol::Commands::ProducerData
