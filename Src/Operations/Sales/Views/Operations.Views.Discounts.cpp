/*
 * Provides three forms that send a discount or surcharge: within a transaction, for the goods of
 * one tax rate, and on the subtotal. All three hand list indexes, not texts, to the command
 * builders, so the order of the list entries carries meaning. The last two share the kind names
 * and the description list, and enable the free description when the user-defined entry is chosen.
 * That state is set at construction, on the user's pick and after a state load.
 */
#include "Operations.Views.Discounts.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Discounts.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Discounts = Protocol::Commands::Discounts;
using App::ExceptionGuard::Slot;

namespace {

// The order matters, since callers send the index. The tax rate form uses the list as it is, while
// the subtotal form puts "Brak" in front, so "Rabat kwotowy" is 2 in the first and 3 in the
// second.
QStringList Kinds()
{
    return { QString::fromUtf8(TRANSLATABLE("Rabat procentowy")), QString::fromUtf8(TRANSLATABLE("Narzut procentowy")),
        QString::fromUtf8(TRANSLATABLE("Rabat kwotowy")), QString::fromUtf8(TRANSLATABLE("Narzut kwotowy")) };
}

} // namespace

namespace Operations::Views::Discounts {

// Gives 17 entries: 0 for none, 1 to 15 for the fixed words in the order below, and 16 for the
// user's own text. "promocja", for instance, is 9. Inserting or moving a word changes the number
// sent for those after it, and the last entry must stay in step with UserDescription.
QStringList DescriptionItems()
{
    // The words are plain ASCII, as QLatin1String needs, and are shown in quotes without
    // translation, unlike the first and last entries.
    static const char* const words[]
        = { "specjalny", "okolicznosciowy", "okazja", "swiateczny", "staly klient", "jubileuszowy", "urodzinowy",
              "dla pracownika", "promocja", "nagroda", "wyprzedaz", "przecena", "sezonowy", "nocny", "obsluga" };
    QStringList items { QString::fromUtf8(TRANSLATABLE("Brak")) };
    for (const char* word : words)
        items << QLatin1Char('"') + QLatin1String(word) + QLatin1Char('"');
    items << QString::fromUtf8(TRANSLATABLE("Definiowany przez uzytkownika"));
    return items;
}

} // namespace Operations::Views::Discounts

// The type list has nine entries: 0 for none, 1 to 4 for the ordinary kinds and 5 to 8 for the
// immediate ones in the same order. An immediate kind is thus the ordinary one plus 4: a
// percentage surcharge is 2, its immediate form 6.
TDiscountInTransactionView::TDiscountInTransactionView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Rabat / narzut w trakcie transakcji")))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"),
          { QString::fromUtf8(TRANSLATABLE("Brak")), QString::fromUtf8(TRANSLATABLE("Rabat procentowy")),
              QString::fromUtf8(TRANSLATABLE("Narzut procentowy")), QString::fromUtf8(TRANSLATABLE("Rabat kwotowy")),
              QString::fromUtf8(TRANSLATABLE("Narzut kwotowy")),
              QString::fromUtf8(TRANSLATABLE("Rabat procentowy natychmiastowy")),
              QString::fromUtf8(TRANSLATABLE("Narzut procentowy natychmiastowy")),
              QString::fromUtf8(TRANSLATABLE("Rabat kwotowy natychmiastowy")),
              QString::fromUtf8(TRANSLATABLE("Narzut kwotowy natychmiastowy")) },
          0))
    , NameLabel(AddLabel(QStringLiteral("NameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa"))))
    , Name(AddEdit(QStringLiteral("Name"), QString()))
    , ValueLabel(AddLabel(QStringLiteral("ValueLabel"), QString::fromUtf8(TRANSLATABLE("Wartość"))))
    , Value(AddEdit(QStringLiteral("Value"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TDiscountInTransactionView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // Name and value go as typed whatever the type, also when it is 0, so this form does not
        // require them to be filled.
        session.ExecuteChecked(Discounts::BuildDiscountInTransactionCommand(
            DiscountType->currentIndex(), Name->text(), Value->text(), session.OutputCodePage()));
    });
}

void TDiscountInTransactionView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { DiscountType }, { DiscountTypeLabel });
    LayOutRow(66, { Name }, { NameLabel });
    LayOutRow(108, { Value }, { ValueLabel });
}

// The tax rate goes out as the index of its letter, 0 for A up to 6 for G. The description list is
// named by its full path because the short name Discounts stands for the protocol namespace here.
TDiscountInTaxGroupView::TDiscountInTaxGroupView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Rabat / narzut do towarów w danej stawce PTU")))
    , PTULabel(AddLabel(QStringLiteral("PTULabel"), QString::fromUtf8(TRANSLATABLE("Stawka PTU"))))
    , PTU(AddCombo(QStringLiteral("PTU"),
          { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
              QStringLiteral("F"), QStringLiteral("G") },
          0))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"), Kinds(), 0))
    , DescriptionTypeLabel(
          AddLabel(QStringLiteral("DescriptionTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj opisu"))))
    , DescriptionType(AddCombo(QStringLiteral("DescriptionType"), Operations::Views::Discounts::DescriptionItems(), 0))
    , TotalLabel(AddLabel(QStringLiteral("TotalLabel"), QString::fromUtf8(TRANSLATABLE("Suma"))))
    , Total(AddEdit(QStringLiteral("Total"), QString()))
    , ValueLabel(AddLabel(QStringLiteral("ValueLabel"), QString::fromUtf8(TRANSLATABLE("Wartość"))))
    , Value(AddEdit(QStringLiteral("Value"), QString()))
    , DescriptionLabel(AddLabel(QStringLiteral("DescriptionLabel"), QString::fromUtf8(TRANSLATABLE("Opis"))))
    , Description(AddEdit(QStringLiteral("Description"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(DescriptionType, &QComboBox::activated, this, Slot([this] { DescriptionTypeChange(); }));
    // The signal reports later picks by the user; this call sets the description field for the
    // initial entry.
    DescriptionTypeChange();
}

void TDiscountInTaxGroupView::AfterLoadState()
{
    // Loading may change the index without raising activated, so the field is matched to it again.
    DescriptionTypeChange();
}

void TDiscountInTaxGroupView::DescriptionTypeChange()
{
    // Entries below UserDescription, and an empty selection (-1), disable the field but keep its
    // text.
    Description->setEnabled(DescriptionType->currentIndex() >= Discounts::UserDescription);
}

void TDiscountInTaxGroupView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The description is passed even while its field is disabled; the description type, sent
        // along with it, tells the builder which entry was chosen. Total and Value are both texts,
        // so their order must be kept by hand.
        session.ExecuteChecked(Discounts::BuildDiscountInTaxGroupCommand(PTU->currentIndex(),
            DiscountType->currentIndex(), DescriptionType->currentIndex(), Total->text(), Value->text(),
            Description->text(), session.OutputCodePage()));
    });
}

void TDiscountInTaxGroupView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // The rows start 42 apart, at 24, 66, 108 and 150; a new row has to keep that distance or
    // shift those below it.
    LayOutRow(24, { PTU, DiscountType }, { PTULabel, DiscountTypeLabel });
    LayOutRow(66, { DescriptionType }, { DescriptionTypeLabel });
    LayOutRow(108, { Total, Value }, { TotalLabel, ValueLabel });
    LayOutRow(150, { Description }, { DescriptionLabel });
}

// Differs from the tax rate form in its kind list: index 0 is "Brak" here, so the four shared
// kinds run from 1 to 4. Code that compares or copies kind indexes between the two forms must
// allow for that shift of one.
TSubtotalDiscountView::TSubtotalDiscountView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Rabat / narzut od podsumy")))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj"))))
    , DiscountType(AddCombo(
          QStringLiteral("DiscountType"), QStringList { QString::fromUtf8(TRANSLATABLE("Brak")) } + Kinds(), 0))
    , DescriptionTypeLabel(
          AddLabel(QStringLiteral("DescriptionTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj opisu"))))
    , DescriptionType(AddCombo(QStringLiteral("DescriptionType"), Operations::Views::Discounts::DescriptionItems(), 0))
    , SubtotalLabel(AddLabel(QStringLiteral("SubtotalLabel"), QString::fromUtf8(TRANSLATABLE("Podsuma"))))
    , Subtotal(AddEdit(QStringLiteral("Subtotal"), QString()))
    , ValueLabel(AddLabel(QStringLiteral("ValueLabel"), QString::fromUtf8(TRANSLATABLE("Wartość"))))
    , Value(AddEdit(QStringLiteral("Value"), QString()))
    , DescriptionLabel(AddLabel(QStringLiteral("DescriptionLabel"), QString::fromUtf8(TRANSLATABLE("Opis"))))
    , Description(AddEdit(QStringLiteral("Description"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(DescriptionType, &QComboBox::activated, this, Slot([this] { DescriptionTypeChange(); }));
    DescriptionTypeChange();
}

void TSubtotalDiscountView::AfterLoadState()
{
    // Same need as in the tax rate form: a restored description type has to set the field's state
    // without a signal.
    DescriptionTypeChange();
}

void TSubtotalDiscountView::DescriptionTypeChange()
{
    // Repeats the rule of TDiscountInTaxGroupView::DescriptionTypeChange; a change to the
    // description list affects both places.
    Description->setEnabled(DescriptionType->currentIndex() >= Discounts::UserDescription);
}

void TSubtotalDiscountView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // Kind and description type are both plain indexes and stand side by side, kind first, so
        // swapping them would still compile.
        session.ExecuteChecked(
            Discounts::BuildSubtotalDiscountCommand(DiscountType->currentIndex(), DescriptionType->currentIndex(),
                Subtotal->text(), Value->text(), Description->text(), session.OutputCodePage()));
    });
}

void TSubtotalDiscountView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { DiscountType }, { DiscountTypeLabel });
    LayOutRow(66, { DescriptionType }, { DescriptionTypeLabel });
    LayOutRow(108, { Subtotal, Value }, { SubtotalLabel, ValueLabel });
    LayOutRow(150, { Description }, { DescriptionLabel });
}
