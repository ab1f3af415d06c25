/*
 * Adds the option ticks, the status and the value type to the shared application form and lays
 * them out between the function row and the memos. The base class handles the clicks and calls
 * back here for the command, the answer's decoding and the layout. One command builder serves both
 * functions, and it gets the whole form whichever function is chosen.
 */
#include "Operations.Views.ApplicationStateControl.h"

#include "Protocol.Commands.AppStatus.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace Protocol::Commands;

namespace {

constexpr int StateControlMargin = 4;
constexpr int OptionsHeight = 58;

} // namespace

TApplicationStateControlView::TApplicationStateControlView(QWidget* owner)
    : TApplicationControlView(owner, QStringLiteral(TRANSLATABLE("Sterowanie statusem aplikacji")),
        { QStringLiteral(TRANSLATABLE("1 - Odczytaj komendy od aplikacji PC")),
            QStringLiteral(TRANSLATABLE("2 - Ustaw status transakcji aplikacji PC")) })
    , OptionsLabel(AddRowLabel(QStringLiteral("OptionsLabel"), QStringLiteral(TRANSLATABLE("Opcje"))))
    , Options(new QListWidget(this))
    , StateLabel(AddRowLabel(QStringLiteral("StateLabel"), QStringLiteral(TRANSLATABLE("Status"))))
    , State(AddRowList(QStringLiteral("State"),
          { QStringLiteral(TRANSLATABLE("0 - Nieznany")), QStringLiteral(TRANSLATABLE("1 - Rozpoczęta (w toku)")),
              QStringLiteral(TRANSLATABLE("2 - Odrzucona")), QStringLiteral(TRANSLATABLE("3 - Anulowana")),
              QStringLiteral(TRANSLATABLE("4 - Zakończona pozytywnie")),
              QStringLiteral(TRANSLATABLE("5 - Zakończona negatywnie")), QStringLiteral(TRANSLATABLE("10 - Drukowana")),
              QStringLiteral(TRANSLATABLE("11 - Wydrukowana")),
              QStringLiteral(TRANSLATABLE("12 - Postęp transakcji")) }))
    , ValueTypeLabel(AddRowLabel(QStringLiteral("ValueTypeLabel"), QStringLiteral(TRANSLATABLE("Typ wartości"))))
    , ValueType(AddRowList(QStringLiteral("ValueType"),
          { QStringLiteral(TRANSLATABLE("0 - Żadna")), QStringLiteral(TRANSLATABLE("1 - Kwota")),
              QStringLiteral(TRANSLATABLE("2 - Rabat procentowy")),
              QStringLiteral(TRANSLATABLE("3 - Rabat kwotowy")) }))
{
    Options->setObjectName(QStringLiteral("Options"));
    for (const char* text : AppStatus::ApplicationOptionTexts) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), Options);
        // Without the selectable flag a row can be ticked but not highlighted, so the tick is the
        // only state an option has.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Possible only in this constructor, where FunctionReads already resolves to this class, and
    // needed because the base constructor leaves the buttons unset.
    UpdateButtons();
    TApplicationStateControlView::ArrangeControls();
}

// Row i supplies bit i, so the order of ApplicationOptionTexts fixes the meaning of the mask.
// Ticks in rows 0 and 2 give 1 + 4 = 5; no ticks give 0.
int TApplicationStateControlView::OptionMask() const
{
    int mask = 0;
    for (int i = 0; i < Options->count(); ++i)
        if (Options->item(i)->checkState() == Qt::Checked)
            mask |= 1 << i;
    return mask;
}

// CodeOf would cut a two-digit status to its first digit, so two characters are taken and the
// space is removed: "12 - ..." gives "12", and "4 - ..." gives "4 " and then "4".
QByteArray TApplicationStateControlView::BuildCommand(int codePage) const
{
    // "10 - Drukowana" sets 10.
    const QString state = State->currentText().left(2).remove(QLatin1Char(' '));
    return AppStatus::BuildApplicationCommand(CodeOf(FunctionType), CodeOf(TransactionType), state, CodeOf(ValueType),
        TransactionAmount->text(), DataText(), OptionMask(), codePage);
}

QStringList TApplicationStateControlView::DecodeAnswer(const QString& answer) const
{
    return AppStatus::DecodeApplicationAnswer(answer);
}

// The tops follow from the heights: the first row's lists start at 24 + 17 = 41 and end before 64,
// the second row's end before 110. The options cover 133 to 190, which puts the data label at 196.
// A change to OptionsHeight moves the memos along with it.
void TApplicationStateControlView::ArrangeControls()
{
    LayOutRow(24, { FunctionType, TransactionType }, { FunctionTypeLabel, TransactionTypeLabel });
    LayOutRow(70, { State, ValueType, TransactionAmount }, { StateLabel, ValueTypeLabel, TransactionAmountLabel });
    const int width = qMax(0, this->width() - 2 * StateControlMargin);
    OptionsLabel->setGeometry(StateControlMargin, 116, width, OptionsLabel->height());
    Options->setGeometry(StateControlMargin, 133, width, OptionsHeight);
    PlaceMemos(Options->geometry().bottom() + 6);
}
