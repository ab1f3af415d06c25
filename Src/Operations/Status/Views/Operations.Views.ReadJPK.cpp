/*
 * Lets the user tick document types, give a starting JPK_ID and read the matching JPK data from
 * the printer. The constructor builds the controls, wires the buttons and places everything. A
 * read turns the ticked rows into a bit mask and passes it with the id and the IDZ choice to the
 * protocol command, which hands its lines back through ShowAndPump. Rows of the list and entries
 * of JPKDocTypes correspond by index, so both must keep the same order.
 */
#include "Operations.Views.ReadJPK.h"

#include "App.ExceptionGuard.h"
#include "Protocol.Commands.JPK.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using App::ExceptionGuard::Slot;
namespace JPK = Protocol::Commands::JPK;

namespace {

// Captions are appended in table order, so row n of the check list stands for JPKDocTypes[n];
// sorting or skipping one here would make CheckedTypeMask pick the wrong bits.
QStringList JPKCaptions()
{
    QStringList captions;
    for (const TJPKDocType& type : JPK::JPKDocTypes)
        captions << QString::fromUtf8(type.Caption);
    return captions;
}

} // namespace

TReadJPKView::TReadJPKView(QWidget* owner)
    : TCancellableReadView(owner, QStringLiteral(TRANSLATABLE("Odczyt JPK")), QStringLiteral(TRANSLATABLE("Dane")),
        QStringLiteral(TRANSLATABLE("Odbierz")), true)
    , DocumentsLabel(AddLabel(QStringLiteral("DocumentsLabel"), QStringLiteral(TRANSLATABLE("Typy dokumentów"))))
    , Documents(AddCheckList(QStringLiteral("Documents"), JPKCaptions()))
    , SelectAllButton(
          AddSmallButton(QStringLiteral("SelectAllButton"), QStringLiteral(TRANSLATABLE("Zaznacz wszystkie"))))
    , SelectNoneButton(
          AddSmallButton(QStringLiteral("SelectNoneButton"), QStringLiteral(TRANSLATABLE("Odznacz wszystkie"))))
    , FromJPKIdLabel(AddLabel(QStringLiteral("FromJPKIdLabel"), QStringLiteral(TRANSLATABLE("Od numeru JPK_ID"))))
    , FromJPKId(AddEdit(QStringLiteral("FromJPKId"), QStringLiteral("1")))
    , UseIDZ(AddCheck(QStringLiteral("UseIDZ"), QStringLiteral(TRANSLATABLE("Dołącz IDZ do danych"))))
{
    connect(SelectAllButton, &QPushButton::clicked, this, Slot([this] { SetAllChecked(true); }));
    connect(SelectNoneButton, &QPushButton::clicked, this, Slot([this] { SetAllChecked(false); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    // Called here, when the controls of this class exist, because a base constructor cannot reach
    // this override.
    ArrangeControls();
}

// Goes through the table by row and ORs in the bit of each ticked one: with rows 0 and 2 ticked
// the result is JPKDocTypes[0].Bit | JPKDocTypes[2].Bit, and with none ticked it is 0.
int TReadJPKView::CheckedTypeMask() const
{
    int mask = 0;
    for (std::size_t row = 0; row < JPK::JPKDocTypes.size(); ++row)
        if (IsChecked(Documents, int(row)))
            mask |= JPK::JPKDocTypes[row].Bit;
    return mask;
}

void TReadJPKView::SetAllChecked(bool checked)
{
    TCancellableReadView::SetAllChecked(Documents, checked);
}

void TReadJPKView::ButtonReadClick()
{
    // The inputs are taken before the read starts, so changing a control while it runs does not
    // alter the request.
    const qint64 fromId = JPK::StartId(FromJPKId->text());
    const bool withIDZ = UseIDZ->isChecked();
    const int mask = CheckedTypeMask();
    RunRead([&](TDeviceSession& session) {
        JPK::ReadJPK(session, fromId, withIDZ, mask, [this](const QStringList& lines) { return ShowAndPump(lines); });
    });
}

void TReadJPKView::SaveButtonClick()
{
    SaveLinesAs(QStringLiteral(TRANSLATABLE("Do jakiego pliku zapisać odczytane dane JPK?")));
}

void TReadJPKView::ArrangeControls()
{
    const int full = qMax(0, width() - 2 * Margin);
    DocumentsLabel->setGeometry(Margin, 24, full, DocumentsLabel->height());
    Documents->setGeometry(Margin, 41, full, 5 * 17 + 6);
    // Each row is placed from the one above: the list starts at 41 and is 5 * 17 + 6 = 91 high,
    // which puts the buttons at 41 + 91 + 4 = 136.
    const int buttonsTop = Documents->y() + Documents->height() + 4;
    SelectAllButton->move(Margin, buttonsTop);
    SelectNoneButton->move(SelectAllButton->x() + SelectAllButton->width() + Margin, buttonsTop);
    const int idTop = buttonsTop + SelectAllButton->height() + 4;
    FromJPKIdLabel->setGeometry(Margin, idTop, 150, FromJPKIdLabel->height());
    FromJPKId->setGeometry(Margin, idTop + 17, 150, FromJPKId->height());
    UseIDZ->setGeometry(FromJPKId->x() + FromJPKId->width() + 12, FromJPKId->y() + 3, qMax(0, width() - 170), 17);
    ArrangeMemoAndButtons(FromJPKId->y() + FromJPKId->height() + 6);
}
