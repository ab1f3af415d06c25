/*
 * Offers three lists of numbered constants, sends the chosen numbers to the printer and selects
 * the items matching the numbers it answers. ComboValue and SelectComboValue are the two
 * directions of that conversion, and both rely on ValueOfItem to cut the number out of an item's
 * text. The values travel as text from the lists to the command builder and from the parser back
 * to the lists.
 */
#include "Operations.Views.VisualizationParameters.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.EDocuments.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace EDocuments = Protocol::Commands::EDocuments;
using App::ExceptionGuard::Slot;

namespace Operations::Views::VisualizationParameters {

namespace {

// The separator needs a space on both sides, so a leading minus sign is not taken for it: "-1 -
// Z_DEFAULT_COMPRESSION" is cut at position 2 and gives "-1".
QString ValueOfItem(const QString& text)
{
    const qsizetype separator = text.indexOf(QLatin1String(" - "));
    return (separator < 0 ? text : text.left(separator)).trimmed();
}

} // namespace

QString ComboValue(const QComboBox* combo)
{
    return ValueOfItem(combo->currentText());
}

void SelectComboValue(QComboBox* combo, const QString& value)
{
    // The comparison is between whole texts, not numbers: "8" selects "8 - PNG_FILTER_NONE" and
    // not the item for 128, while "08" would match nothing.
    const QString wanted = value.trimmed();
    for (int i = 0; i < combo->count(); ++i)
        if (ValueOfItem(combo->itemText(i)) == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    // Drops the earlier selection, so the list does not go on showing a value the printer did not
    // report.
    combo->setCurrentIndex(-1);
}

} // namespace Operations::Views::VisualizationParameters

using Operations::Views::VisualizationParameters::ComboValue;
using Operations::Views::VisualizationParameters::SelectComboValue;

// The number in front of an item is its value and differs from its position: "9 -
// Z_BEST_COMPRESSION" is at index 3. New items may be put anywhere, but must keep the number, " -
// " and name form that ValueOfItem cuts.
TVisualizationParametersView::TVisualizationParametersView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Parametry generowania wizualizacji e-dokumentu")))
    , StrategyLabel(AddLabel(QStringLiteral("StrategyLabel"), QStringLiteral(TRANSLATABLE("Strategia"))))
    , Strategy(AddCombo(QStringLiteral("Strategy"),
          { QStringLiteral("0 - Z_DEFAULT_STRATEGY"), QStringLiteral("1 - Z_FILTERED"),
              QStringLiteral("2 - Z_HUFFMAN_ONLY"), QStringLiteral("3 - Z_RLE"), QStringLiteral("4 - Z_FIXED") },
          0))
    , CompressionLevelLabel(
          AddLabel(QStringLiteral("CompressionLevelLabel"), QStringLiteral(TRANSLATABLE("Poziom kompresji"))))
    , CompressionLevel(AddCombo(QStringLiteral("CompressionLevel"),
          { QStringLiteral("-1 - Z_DEFAULT_COMPRESSION"), QStringLiteral("0 - Z_NO_COMPRESSION"),
              QStringLiteral("1 - Z_BEST_SPEED"), QStringLiteral("9 - Z_BEST_COMPRESSION") },
          0))
    , FilteringLabel(AddLabel(QStringLiteral("FilteringLabel"), QStringLiteral(TRANSLATABLE("Filtrowanie"))))
    , Filtering(AddCombo(QStringLiteral("Filtering"),
          { QStringLiteral("0 - PNG_NO_FILTERS"), QStringLiteral("8 - PNG_FILTER_NONE"),
              QStringLiteral("16 - PNG_FILTER_SUB"), QStringLiteral("32 - PNG_FILTER_UP"),
              QStringLiteral("64 - PNG_FILTER_AVG"), QStringLiteral("128 - PNG_FILTER_PAETH") },
          0))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ArrangeControls();
}

void TVisualizationParametersView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TVisualizationParametersView::ButtonSendClick()
{
    // The three values are taken before the busy run, so they belong together as they stood at the
    // click.
    const QString strategy = ComboValue(Strategy);
    const QString compressionLevel = ComboValue(CompressionLevel);
    const QString filtering = ComboValue(Filtering);
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(EDocuments::BuildVisualizationParametersCommand(
            strategy, compressionLevel, filtering, session.OutputCodePage()));
    });
}

void TVisualizationParametersView::ButtonReadClick()
{
    TVisualizationParameters parameters;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            // The bytes are decoded with the session's input code page before parsing, since the
            // parser works on the decoded text. The result stays in a local until the run
            // succeeds, so a failure changes none of the lists.
            parameters = EDocuments::ParseVisualizationParameters(Protocol::Encoding::DecodeFromPrinter(
                session.SendAndReceive(QByteArrayLiteral("?EPNG"), true), session.InputCodePage()));
        }))
        return;
    // The lists are matched one by one; a number unknown to one of them does not keep the others
    // from being set.
    SelectComboValue(Strategy, parameters.Strategy);
    SelectComboValue(CompressionLevel, parameters.CompressionLevel);
    SelectComboValue(Filtering, parameters.Filtering);
}

void TVisualizationParametersView::ArrangeControls()
{
    // The rows below start 46 pixels apart, at 24, 70 and 116.
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { Strategy }, { StrategyLabel });
    LayOutRow(70, { CompressionLevel }, { CompressionLevelLabel });
    LayOutRow(116, { Filtering }, { FilteringLabel });
}
