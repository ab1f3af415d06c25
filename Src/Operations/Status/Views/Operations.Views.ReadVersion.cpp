/*
 * Asks the printer for its version in the dialect chosen in the combo box and lists the parsed
 * fields as captioned lines. A click clears the memo, builds the request, decodes the answer from
 * Windows-1250 and passes the parsed result through VersionLines to ReadLines. The same dialect
 * value has to serve the request, the response check, the parser and the captions.
 */
#include "Operations.Views.ReadVersion.h"

#include "App.ExceptionGuard.h"
#include "Common.Format.h"
#include "Common.Windows1250.h"
#include "Device.Session.h"
#include "Protocol.Commands.ReadVersion.h"
#include "Translation.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Protocol::Commands::ReadVersion;

namespace {

QString Line(const char* format, const QString& value)
{
    // The format is translated before the value is put in, so the lookup sees the constant text
    // with its %s.
    return Common::Format(Translate(QString::fromUtf8(format)), value);
}

QStringList VersionLines(TProtocolDialect dialect, const TVersionInfo& info)
{
    // This dialect fills three fields of its own; the other is shown by printer type and program
    // version.
    if (dialect == pdOrvanta)
        return { Line(TRANSLATABLE("Wersja modułu fiskalnego: %s"), info.FiscalModuleVersion),
            Line(TRANSLATABLE("Wersja modułu aplikacyjnego: %s"), info.ApplicationModuleVersion),
            Line(TRANSLATABLE("Typ mechanizmu drukującego: %s"), info.PrintingDeviceType) };
    return { Line(TRANSLATABLE("Typ drukarki: %s"), info.PrinterType),
        Line(TRANSLATABLE("Wersja oprogramowania: %s"), info.ProgramVersion) };
}

} // namespace

TReadVersionView::TReadVersionView(QWidget* owner)
    : TReadLinesView(owner, QStringLiteral(TRANSLATABLE("Typ i wersja")), 54)
    , Protocol(AddList(QStringLiteral("Protocol"),
          { QStringLiteral(TRANSLATABLE("Odeślij informacje o wersji używając protokołu ORVANTA")),
              QStringLiteral(TRANSLATABLE("Odeślij informacje o wersji używając protokołu ORVANTA ZGODNY")) },
          QRect(4, 24, 435, 23)))
    , InformationsLabel(ResultLabel)
    , Informations(ResultMemo)
{
    // Preselects the second entry, the compatible dialect, in place of the first one that AddList
    // selects.
    Protocol->setCurrentIndex(1);
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
    connect(Protocol, &QComboBox::activated, this, App::ExceptionGuard::Slot([this] { ProtocolChange(); }));
}

void TReadVersionView::ButtonReadClick()
{
    Informations->clear();
    // Index 0 is pdOrvanta and anything else the compatible dialect, so the order of the items in
    // the constructor matters.
    const TProtocolDialect dialect = Protocol->currentIndex() == 0 ? pdOrvanta : pdOrvantaCompatible;
    ReadLines([dialect](TDeviceSession& session) {
        // Both dialects go out with check digits, whatever other callers
        // send the request with; the answer carries none and is shown as
        // the printer sent it.
        const QByteArray answer
            = session.SendAndReceive(BuildVersionRequest(dialect), true, VersionResponseHasCRC(dialect));
        return VersionLines(dialect, ParseVersionAnswer(dialect, Common::Windows1250::Decode(answer)));
    });
}

void TReadVersionView::ProtocolChange()
{
    // Lines read in the former dialect would no longer match the choice shown, so they go together
    // with the right to copy.
    Informations->clear();
    ButtonCopy->setEnabled(false);
}
