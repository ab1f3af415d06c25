#include "EDocumentsStore.h"

#include "CommandFields.h"

#include <QMap>

#include <mutex>

struct TEDocumentsStore::TState
{
    std::mutex Lock;
    TSettings Settings;
    QMap<int, TServer> Servers;
    THub Hub;
    TVisualization Visualization;
    QList<QByteArray> ListAnswers;
    int ListPosition = 0;

    std::optional<QByteArray> Handle(const QByteArray& payload, bool accepted);
    void StoreSettings(int kind, const QByteArray& body);
    QByteArray SettingsAnswer(const QByteArray& query) const;
    void StoreHub(const QByteArray& payload);
    QByteArray DatabaseAnswer(const QByteArray& payload);

    QByteArray ServerPart() const
    {
        return Settings.Encryption + "/" + Settings.DataFormat + "/" + Settings.Protocol + "/" + Settings.Key + "\r";
    }
    QByteArray ModePart() const
    {
        return Settings.Mode + "/" + Settings.ConfirmationTimeout + "/" + Settings.TimeOfDisplayingMessage + "/"
            + Settings.InternetChecking + "/";
    }
};

std::optional<QByteArray> TEDocumentsStore::TState::Handle(const QByteArray& payload, bool accepted)
{
    if (payload.contains("?EPAR"))
        return SettingsAnswer(payload);
    if (payload == "?EMF")
        return "?EMF" + Hub.Address + "\r" + Hub.MaxSize + "/" + Hub.DocumentTypes + "/";
    if (payload == "?EPNG")
        return "?EPNG" + Visualization.Strategy + "/" + Visualization.CompressionLevel + "/" + Visualization.Filtering
            + "/";
    if (payload.contains("?EDB"))
        return DatabaseAnswer(payload);
    if (!accepted)
        return std::nullopt;
    if (const qsizetype tag = payload.indexOf("@EPAR"); tag >= 0) {
        StoreSettings(tag == 0 ? 0 : payload.left(tag).toInt(), payload.mid(tag + 5));
    } else if (payload.contains("@EMF")) {
        StoreHub(payload);
    } else if (payload.startsWith("@EPNG")) {
        TCommandFields fields(payload.mid(5));
        Visualization.Strategy = fields.To('/');
        Visualization.CompressionLevel = fields.To('/');
        Visualization.Filtering = fields.To('/');
    }
    return std::nullopt;
}

void TEDocumentsStore::TState::StoreSettings(int kind, const QByteArray& body)
{
    TCommandFields fields(body);
    const auto serverPart = [&] {
        Settings.Encryption = fields.To('/');
        Settings.DataFormat = fields.To('/');
        Settings.Protocol = fields.To('/');
        Settings.Key = fields.To('\r');
    };
    const auto modePart = [&] {
        Settings.Mode = fields.To('/');
        Settings.ConfirmationTimeout = fields.To('/');
        Settings.TimeOfDisplayingMessage = fields.To('/');
        Settings.InternetChecking = fields.To('/');
    };
    switch (kind) {
    case 0:
        Settings.ServerAddress = fields.To('\r');
        serverPart();
        break;
    case 1:
        Settings.ServerAddress = fields.To('\r');
        break;
    case 2:
        fields.To('\r');
        serverPart();
        modePart();
        break;
    case 3:
        Settings.ServerAddress = fields.To('\r');
        serverPart();
        modePart();
        Settings.DocumentTypes = fields.To('/');
        break;
    case 4: {
        const int number = fields.To('/').toInt();
        TServer& server = Servers[number];
        server.Address = fields.To('\r');
        server.Key = fields.To('\r');
        break;
    }
    default:
        break;
    }
}

QByteArray TEDocumentsStore::TState::SettingsAnswer(const QByteArray& query) const
{
    if (query.startsWith("4?EPAR")) {
        const QByteArray number = TCommandFields(query.mid(6)).To('/');
        const TServer server = Servers.value(number.toInt());
        return "4?EPAR" + number + "/" + server.Address + "\r" + server.Key + "\r";
    }
    const QByteArray basic = Settings.ServerAddress + "\r" + ServerPart();
    if (query == "1?EPAR")
        return "1?EPAR" + basic + ModePart();
    if (query == "3?EPAR")
        return "3?EPAR" + basic + ModePart() + Settings.RemoteSettings + Settings.DocumentTypes + "/";
    return "?EPAR" + basic;
}

void TEDocumentsStore::TState::StoreHub(const QByteArray& payload)
{
    const qsizetype tag = payload.indexOf("@EMF");
    const QList<QByteArray> sent = payload.left(tag).split(';');
    TCommandFields fields(payload.mid(tag + 4));
    Hub.Address = fields.To('\r');
    if (sent.value(0) == "1")
        Hub.MaxSize = fields.To('/');
    if (sent.value(1) == "1")
        Hub.DocumentTypes = fields.To('/');
}

QByteArray TEDocumentsStore::TState::DatabaseAnswer(const QByteArray& payload)
{
    const qsizetype tag = payload.indexOf("?EDB");
    const QByteArray mode = payload.left(tag);
    if (mode == "0") {
        TCommandFields fields(payload.mid(tag + 4));
        const QByteArray protocol = fields.To('/');
        const QByteArray state = fields.To('/');
        return "0?EDB" + protocol + "/" + state + "/" + QByteArray::number(ListAnswers.size()) + "/";
    }
    if (mode == "1")
        ListPosition = 0;
    if (ListPosition >= ListAnswers.size())
        return "1?EDB";
    return ListAnswers.at(ListPosition++);
}

TEDocumentsStore::TEDocumentsStore()
    : F(std::make_shared<TState>())
{
}

TEDocumentsStore::~TEDocumentsStore() = default;

TPrinterModel::TStore TEDocumentsStore::Store()
{
    return [state = F](const QByteArray& payload, bool accepted) {
        std::lock_guard lock(state->Lock);
        return state->Handle(payload, accepted);
    };
}

void TEDocumentsStore::SetDatabase(const QList<QByteArray>& listAnswers)
{
    std::lock_guard lock(F->Lock);
    F->ListAnswers = listAnswers;
    F->ListPosition = 0;
}

QByteArray TEDocumentsStore::DatabaseItem(int protocolIndex, int stateIndex, const QByteArray& jpkId)
{
    return "0?EDB" + QByteArray::number(protocolIndex) + "/" + QByteArray::number(stateIndex) + "/" + jpkId + "/";
}

void TEDocumentsStore::SetRemoteSettings(const QByteArray& fiveFields)
{
    std::lock_guard lock(F->Lock);
    F->Settings.RemoteSettings = fiveFields;
}

TEDocumentsStore::TSettings TEDocumentsStore::Settings() const
{
    std::lock_guard lock(F->Lock);
    return F->Settings;
}

TEDocumentsStore::TServer TEDocumentsStore::Server(int number) const
{
    std::lock_guard lock(F->Lock);
    return F->Servers.value(number);
}

TEDocumentsStore::THub TEDocumentsStore::Hub() const
{
    std::lock_guard lock(F->Lock);
    return F->Hub;
}

TEDocumentsStore::TVisualization TEDocumentsStore::Visualization() const
{
    std::lock_guard lock(F->Lock);
    return F->Visualization;
}
