// Loading recordings whose operation holds many keys (a command is five
// keys, a line of the view's snapshot one), as ".opr" and as ".wop":
// 5,000 to 40,000 keys, each key count in the same run, and the time per
// key; then a ".wop" at its size limit (16 MiB) and an ".opr" at its own
// (256 MiB). Keys are indexed once, so the time per key stays flat.
#include "Common.Windows1250.h"
#include "Operations.Recording.h"
#include "Operations.Recording.LegacyImport.h"
#include "Protocol.SequenceCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One operation with about the given number of keys: half of them in
// commands, half in snapshot lines.
std::unique_ptr<TRecordedOperation> Operation(int keys)
{
    auto op = std::make_unique<TRecordedOperation>();
    op->Id = 74;
    op->Title = QStringLiteral("Parametry pracy drukarki");
    for (int i = 0; i < keys / 10; ++i)
        op->Commands.append(TDeviceCommand { "1^c" + QByteArray::number(i) + "\r" + QByteArray::number(i % 7) + "\r",
            dckSend, true, true, false, false });
    for (int i = 0; i < keys / 2; ++i)
        op->State.append(QStringLiteral("Edit%1=wartość %1").arg(i));
    return op;
}

// The same operation as the earlier ".wop" list.
QByteArray WopText(const TRecordedOperation& op)
{
    QString text = QStringLiteral("[Lista]\r\nLiczba=1\r\n[Operacja.0]\r\nTytul=%1\r\nInterwal=0\r\nWersja=1\r\n"
                                  "Id=%2\r\nKomend=%3\r\n")
                       .arg(op.Title)
                       .arg(op.Id)
                       .arg(op.Commands.size());
    for (int i = 0; i < op.Commands.size(); ++i)
        text += QStringLiteral("K%1.Dane=%2\r\nK%1.Typ=0\r\nK%1.ReqCRC=1\r\nK%1.RespCRC=1\r\nK%1.PC2=0\r\n")
                    .arg(i)
                    .arg(Protocol::SequenceCodec::EncodeSequence(op.Commands.at(i).Data));
    text += QStringLiteral("Stan=%1\r\n").arg(op.State.size());
    for (int i = 0; i < op.State.size(); ++i)
        text += QStringLiteral("S%1=%2\r\n").arg(i).arg(Operations::Recording::EncodeTextLine(op.State.at(i)));
    return Common::Windows1250::Encode(text);
}

struct TFigure
{
    double Opr = 0;
    double Wop = 0;
};

TFigure Load(const QString& folder, int keys)
{
    TRecordedOperations list;
    list.Add(Operation(keys));
    const QString opr = folder + QStringLiteral("/keys.opr");
    list.SaveToFile(opr);
    const QByteArray wop = WopText(*list.Item(0));

    TFigure figure;
    TRecordedOperations loaded;
    auto start = Clock::now();
    loaded.LoadFromFile(opr);
    figure.Opr = SecondsSince(start);
    if (loaded.Count() != 1 || loaded.Item(0)->State.size() != keys / 2)
        std::fprintf(stderr, ".opr came back wrong\n");
    start = Clock::now();
    loaded.LoadFromWopBytes(wop);
    figure.Wop = SecondsSince(start);
    if (loaded.Count() != 1 || loaded.Item(0)->Commands.size() != keys / 10)
        std::fprintf(stderr, ".wop came back wrong\n");
    return figure;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    try {
        double perKeyAt5k[2] = {};
        for (const int keys : { 5000, 10000, 20000, 40000 }) {
            const TFigure figure = Load(folder.path(), keys);
            std::printf("%6d keys: .opr %7.1f ms (%5.2f us per key) | .wop %7.1f ms (%5.2f us per key)\n", keys,
                figure.Opr * 1e3, figure.Opr * 1e6 / keys, figure.Wop * 1e3, figure.Wop * 1e6 / keys);
            if (keys == 5000) {
                perKeyAt5k[0] = figure.Opr / keys;
                perKeyAt5k[1] = figure.Wop / keys;
            }
            if (keys == 40000)
                std::printf("time per key, 40,000 against 5,000: .opr %.2f, .wop %.2f (linear: 1)\n",
                    figure.Opr / keys / perKeyAt5k[0], figure.Wop / keys / perKeyAt5k[1]);
        }

        // A ".wop" just under its 16 MiB limit, one operation.
        TRecordedOperations loaded;
        constexpr qsizetype WopLimit = 16 * 1024 * 1024;
        const qsizetype sample = WopText(*Operation(40000)).size();
        int keys = int(40000 * (WopLimit - 64 * 1024) / sample) / 10 * 10;
        QByteArray wop = WopText(*Operation(keys));
        while (wop.size() > WopLimit) {
            keys -= 1000;
            wop = WopText(*Operation(keys));
        }
        auto start = Clock::now();
        loaded.LoadFromWopBytes(wop);
        std::printf(".wop of %.1f MiB (%d keys): %.2f s\n", wop.size() / 1048576.0, keys, SecondsSince(start));

        // An ".opr" just under its 256 MiB limit: operations of 40,000 keys.
        TRecordedOperations big;
        const QString opr = folder.filePath(QStringLiteral("big.opr"));
        big.Add(Operation(40000));
        big.SaveToFile(opr);
        const qint64 one = QFileInfo(opr).size();
        const int copies = int((Operations::Recording::LegacyImport::MaxOprFileSize - 1024) / one);
        for (int i = 1; i < copies; ++i)
            big.Add(big.Item(0)->Clone());
        big.SaveToFile(opr);
        big.Clear();
        start = Clock::now();
        loaded.LoadFromFile(opr);
        std::printf(".opr of %.1f MiB (%d operations of 40,000 keys): %.2f s\n", QFileInfo(opr).size() / 1048576.0,
            loaded.Count(), SecondsSince(start));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
