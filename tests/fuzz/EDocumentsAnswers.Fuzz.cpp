// Runs the e-document answer parsers over arbitrary answers: each raises
// only its own error and exactly when its tag is missing (or, for the
// list, stands first or follows an unknown state), and what it reads keeps
// to its kind.
#include "Common.Windows1250.h"
#include "Protocol.Commands.EDocuments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace Protocol::Commands::EDocuments;

// Parses one answer; false when the parser raised its own error.
bool ParsedWithoutError(int choice, const QString& answer)
{
    try {
        switch (choice % 5) {
        case 0:
            ParseMFHUBSettings(answer);
            break;
        case 1:
            ParseVisualizationParameters(answer);
            break;
        case 2: {
            int protocolIndex = 0;
            int stateIndex = 0;
            QString count;
            ParseEDocumentCount(answer, protocolIndex, stateIndex, count);
            break;
        }
        case 3: {
            const TEDBItem item = ParseEDocumentListItem(answer);
            const QChar state = answer.at(answer.indexOf(QStringLiteral("?EDB")) - 1);
            if (item.State
                != (state == QLatin1Char('0')       ? edbItem
                        : state == QLatin1Char('1') ? edbEndOfData
                                                    : edbInvalidParameters))
                std::abort();
            if (item.State != edbItem && (item.ProtocolIndex != 0 || item.StateIndex != 0 || !item.JPKId.isEmpty()))
                std::abort();
            break;
        }
        default: {
            const int kind = choice / 5 % 7 - 1;
            const TEReceiptSettings settings = ParseEReceiptSettings(answer, kind);
            if (settings.SettingsType != kind || settings.RemoteSettingsFlags < 0 || settings.RemoteSettingsFlags > 31)
                std::abort();
            if (kind == 4 && (settings.EncryptionIndex != 0 || settings.DataFormatIndex != 0))
                std::abort();
            BuildEReceiptSettingsCommand(settings, choice % 4);
            break;
        }
        }
    } catch (const EEDocumentsInvalid&) {
        return false;
    }
    return true;
}

} // namespace

// Input: one byte choosing the parser (and the settings kind, -1 to 5),
// then the answer as device bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString answer
        = Common::Windows1250::Decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const int choice = data[0];
    static const char* const Tags[] = { "?EMF", "?EPNG", "?EDB", "?EDB", "?EPAR" };
    const qsizetype tag = answer.indexOf(QString::fromLatin1(Tags[choice % 5 < 4 ? choice % 5 : 4]));
    bool expected = tag >= 0;
    if (choice % 5 == 3) {
        const QChar state = tag > 0 ? answer.at(tag - 1) : QChar();
        expected = tag > 0 && (state == QLatin1Char('0') || state == QLatin1Char('1') || state == QLatin1Char('2'));
    }
    if (ParsedWithoutError(choice, answer) != expected)
        std::abort();
    return 0;
}
