/*
 * Builds the form that has the device print protected-memory documents: a tick list of document
 * kinds, a range type, and two pairs of range inputs that share one spot. Changing the range type
 * only swaps the pair on view; it does not alter the values of the other. On a send, GetDocument
 * copies the inputs into one structure, from which the command is built and run on the device
 * session. The combo signal used here reports only choices made by the user, so RangeTypeChange
 * must also be called by hand after construction and after a state load.
 */
#include "Operations.Views.ProtectedMemoryDocument.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.EDocumentTypes.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace Online = Protocol::Commands::Online;
namespace CheckLists = Operations::Views::EDocumentTypes;
using App::ExceptionGuard::Slot;
using Protocol::Commands::Fields::Trim;

namespace {

constexpr int DocumentSelectorWidth = 180;
constexpr int DocumentSelectorHeight = 24;
constexpr int DocumentSmallButtonSize = 28;

// The parent owns the returned selector. Its start value comes from a date alone, while the data
// type lets the user set a time as well.
TDateTimeSelector* DocumentSelector(QWidget* parent, const char* name, const QDate& day)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QString::fromLatin1(name));
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->SetDateTime(Common::Conversions::EncodeDate(day));
    selector->resize(DocumentSelectorWidth, DocumentSelectorHeight);
    return selector;
}

} // namespace

// The order of the list items is the order of the mask bits: "Raport fiskalny" is bit 0 and
// "Informacja" bit 8, so moving an item changes what a tick means. The date range starts as today
// to tomorrow.
TProtectedMemoryDocumentView::TProtectedMemoryDocumentView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wydruk danych dokumentu z pamięci chronionej")))
    , DocumentTypeLabel(AddLabel(QStringLiteral("DocumentTypeLabel"), QStringLiteral(TRANSLATABLE("Typ dokumentu"))))
    , DocumentType(CheckLists::AddCheckList(this, QStringLiteral("DocumentType"),
          { QStringLiteral(TRANSLATABLE("Raport fiskalny")), QStringLiteral(TRANSLATABLE("Paragon")),
              QStringLiteral(TRANSLATABLE("Paragon anulowany")), QStringLiteral(TRANSLATABLE("Faktura")),
              QStringLiteral(TRANSLATABLE("Faktura anulowana")), QStringLiteral(TRANSLATABLE("Raport dobowy")),
              QStringLiteral(TRANSLATABLE("Wydruk niefiskalny")), QStringLiteral(TRANSLATABLE("Zdarzenie")),
              QStringLiteral(TRANSLATABLE("Informacja")) }))
    , SelectAllButton(AddButton(QStringLiteral("SelectAllButton"), QString(), QStringLiteral("fiscalprinterselectall")))
    , SelectNoneButton(
          AddButton(QStringLiteral("SelectNoneButton"), QString(), QStringLiteral("fiscalprinterselectnone")))
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QStringLiteral(TRANSLATABLE("Typ zakresu wydruków"))))
    , RangeType(AddCombo(QStringLiteral("RangeType"),
          { QStringLiteral(TRANSLATABLE("Według dat")), QStringLiteral(TRANSLATABLE("Według numerów wydruku")),
              QStringLiteral(TRANSLATABLE("Według numerów JPK")) },
          1))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QStringLiteral("0")))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QStringLiteral("10000")))
    , FromDateAndTime(DocumentSelector(this, "FromDateAndTime", QDate::currentDate()))
    , ToDateAndTime(DocumentSelector(this, "ToDateAndTime", QDate::currentDate().addDays(1)))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    for (QPushButton* button : { SelectAllButton, SelectNoneButton }) {
        button->setProperty("AnchorBottom", false);
        // Only a starting size: ArrangeControls later takes the height the button really has and
        // makes it square.
        button->resize(DocumentSmallButtonSize, DocumentSmallButtonSize);
    }
    SelectAllButton->setToolTip(QStringLiteral(TRANSLATABLE("Zaznacz wszystkie")));
    SelectNoneButton->setToolTip(QStringLiteral(TRANSLATABLE("Odznacz wszystkie")));
    connect(SelectAllButton, &QPushButton::clicked, this, Slot([this] { SelectAllButtonClick(); }));
    connect(SelectNoneButton, &QPushButton::clicked, this, Slot([this] { SelectNoneButtonClick(); }));
    connect(RangeType, &QComboBox::activated, this, Slot([this] { RangeTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The handler has not run yet for the starting index, and both pairs of inputs would otherwise
    // stay visible on top of each other.
    RangeTypeChange();
    ArrangeControls();
}

void TProtectedMemoryDocumentView::AfterLoadState()
{
    // The base class goes first, so that the visible pair is chosen from the index it leaves
    // behind.
    TDedicatedViewBase::AfterLoadState();
    RangeTypeChange();
}

void TProtectedMemoryDocumentView::SetActionsEnabled(bool enabled)
{
    // Only sending is blocked; the inputs stay open for editing.
    ButtonSend->setEnabled(enabled);
}

void TProtectedMemoryDocumentView::RangeTypeChange()
{
    // Index 0 is the date range; both number ranges, 1 and 2, share the same two edits.
    const bool dates = RangeType->currentIndex() == 0;
    for (TDateTimeSelector* selector : { FromDateAndTime, ToDateAndTime }) {
        selector->setVisible(dates);
        selector->setEnabled(dates);
    }
    for (QLineEdit* edit : { FromNumber, ToNumber }) {
        edit->setVisible(!dates);
        edit->setEnabled(!dates);
    }
}

void TProtectedMemoryDocumentView::SelectAllButtonClick()
{
    // All bits are set, so the call does not depend on the item count; the nine items need only
    // bits 0 to 8, the mask 511.
    CheckLists::SetCheckedBits(DocumentType, ~0);
}

void TProtectedMemoryDocumentView::SelectNoneButtonClick()
{
    CheckLists::SetCheckedBits(DocumentType, 0);
}

// Reads both pairs of inputs whatever the range, and RangeTypeIndex tells the command builder
// which one counts. Ticks on items 1 and 3 give the mask 2 + 8 = 10. The numbers stay text,
// trimmed but not checked here.
TProtectedMemoryDocument TProtectedMemoryDocumentView::GetDocument() const
{
    TProtectedMemoryDocument document;
    document.RangeTypeIndex = RangeType->currentIndex();
    document.DocumentTypesMask = CheckLists::CheckedBits(DocumentType);
    document.FromDate = FromDateAndTime->DateTime();
    document.ToDate = ToDateAndTime->DateTime();
    document.FromNumber = Trim(FromNumber->text());
    document.ToNumber = Trim(ToNumber->text());
    return document;
}

void TProtectedMemoryDocumentView::ButtonSendClick()
{
    // The inputs are copied before the busy run starts, so the command matches what was on the
    // form at the click.
    const TProtectedMemoryDocument document = GetDocument();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Online::BuildProtectedMemoryDocumentCommand(document, session.OutputCodePage()));
    });
}

void TProtectedMemoryDocumentView::ArrangeControls()
{
    // The buttons must be placed first, because the room for the list is measured up to the top of
    // ButtonSend.
    LayOutButtons({ ButtonSend });
    const int full = qMax(0, width() - 2 * Margin);
    // The small buttons at the top right, square at the height their
    // pictures got, the label on their bottom line left of them.
    for (QPushButton* button : { SelectAllButton, SelectNoneButton })
        button->resize(button->height(), button->height());
    SelectNoneButton->move(width() - Margin - SelectNoneButton->width(), 20);
    SelectAllButton->move(SelectNoneButton->x() - Margin - SelectAllButton->width(), 20);
    const int listTop = SelectAllButton->y() + SelectAllButton->height() + 2;
    DocumentTypeLabel->setGeometry(Margin, listTop - DocumentTypeLabel->height() - 2,
        qMax(0, SelectAllButton->x() - 2 * Margin), DocumentTypeLabel->height());
    // The list takes the room the range's rows and the buttons leave, up to
    // all its rows, in whole rows.
    const int frame = 2 * DocumentType->frameWidth();
    // sizeHintForRow gives -1 for a list without rows; the lower limit of 1 keeps the division
    // below valid.
    const int rowHeight = std::max(1, DocumentType->sizeHintForRow(0));
    // The 6 and the 46 are the same offsets that place the range rows below; change them together,
    // or the list is sized for the wrong room.
    const int rangeRows = 6 + 46 + 17 + FromNumber->height() + Margin;
    const int room = ButtonSend->y() - rangeRows - listTop - frame;
    // With rows 18 high, a room of 130 gives 7 rows, 300 gives 16 cut to 9, and 40 gives 2 raised
    // to 5. The inner min keeps the lower limit from passing the upper one in a list of fewer than
    // five items, which std::clamp requires.
    const int rows = std::clamp(room / rowHeight, std::min(5, int(DocumentType->count())), int(DocumentType->count()));
    DocumentType->setGeometry(Margin, listTop, full, frame + rows * rowHeight);
    // Measured from the list's final height, so the range rows move up and down with it.
    const int rangeTop = DocumentType->y() + DocumentType->height() + 6;
    LayOutRow(rangeTop, { RangeType }, { RangeTypeLabel });
    LayOutRow(rangeTop + 46, { FromNumber, ToNumber }, { FromLabel, ToLabel });
    // The selectors take their positions from the edits, so this must come after the row of edits
    // is laid out.
    FromDateAndTime->setGeometry(FromNumber->x(), FromNumber->y(), DocumentSelectorWidth, DocumentSelectorHeight);
    ToDateAndTime->setGeometry(ToNumber->x() + 20, ToNumber->y(), DocumentSelectorWidth, DocumentSelectorHeight);
}
