/*
 * Reads fiscal memory records from a starting date and time or from a starting number, in a chosen
 * command version, and shows the lines. RangeType's index decides both which starting field is
 * visible and which one the read is told to use. ButtonReadClick collects the settings, reads
 * inside the busy runner and passes the result to the base class for display.
 */
#include "Operations.Views.FiscalMemory.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.FiscalMemory.h"
#include "Translation.h"
#include "UI.Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace FiscalMemory = Protocol::Commands::FiscalMemory;

namespace {

// The left edge and the starting width of the field column, in pixels; resizeEvent later fits the
// width to the view.
constexpr int FieldLeft = 224;
constexpr int MemoryFieldWidth = 211;

using UI::Named;

} // namespace

TFiscalMemoryView::TFiscalMemoryView(QWidget* owner)
    : TRecordReadView(owner, QStringLiteral(TRANSLATABLE("Odczyt pamięci fiskalnej")))
    , VersionLabel(AddLabel(QStringLiteral("VersionLabel"), QStringLiteral(TRANSLATABLE("Wersja rozkazu")), 8, 30))
    , Version(Named(new QComboBox(this), "Version"))
    , HexadecimalFormat(
          Named(new QCheckBox(QStringLiteral(TRANSLATABLE("Format heksadecymalny")), this), "HexadecimalFormat"))
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QStringLiteral(TRANSLATABLE("Zakres")), 8, 84))
    , RangeType(Named(new QComboBox(this), "RangeType"))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Początek")), 8, 114))
    , FromDateAndTime(Named(new TDateTimeSelector(this), "FromDateAndTime"))
    , FromNumber(Named(new QLineEdit(this), "FromNumber"))
{
    // Items are added in the order of Versions, because the combo's index is sent on as
    // VersionIndex; sorting or filtering the list would pick the wrong version.
    for (const TFiscalMemoryVersion& version : FiscalMemory::Versions)
        Version->addItem(QString::fromUtf8(version.ListText));
    Version->setMaxVisibleItems(7);
    Version->setCurrentIndex(0);
    Version->setGeometry(FieldLeft, 26, MemoryFieldWidth, 23);
    HexadecimalFormat->setGeometry(FieldLeft, 54, MemoryFieldWidth, 20);
    RangeType->addItems(
        { QStringLiteral(TRANSLATABLE("Od daty i godziny")), QStringLiteral(TRANSLATABLE("Od numeru")) });
    RangeType->setCurrentIndex(0);
    RangeType->setGeometry(FieldLeft, 80, MemoryFieldWidth, 23);
    FromDateAndTime->SetDataType(DateTimeSelector::dtDateTime);
    FromDateAndTime->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
    // The date selector and the number edit take the same rectangle, and UpdateRangeControls shows
    // one of them at a time.
    FromDateAndTime->setGeometry(FieldLeft, 110, MemoryFieldWidth, 24);
    FromNumber->setGeometry(FieldLeft, 110, MemoryFieldWidth, 24);
    PlaceMemo(140);

    using App::ExceptionGuard::Slot;
    // This signal also comes for an index set in code, but only when the index really changes. The
    // first state, index 0, was set before the connection, so it needs the direct call below.
    connect(RangeType, &QComboBox::currentIndexChanged, this, Slot([this] { UpdateRangeControls(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    UpdateRangeControls();
}

// Repeated after loading so that the visible field matches the index even if no change was
// signalled.
void TFiscalMemoryView::AfterLoadState()
{
    TRecordReadView::AfterLoadState();
    UpdateRangeControls();
}

void TFiscalMemoryView::UpdateRangeControls()
{
    const bool byDate = RangeType->currentIndex() == 0;
    FromDateAndTime->setVisible(byDate);
    FromDateAndTime->setEnabled(byDate);
    FromNumber->setVisible(!byDate);
    FromNumber->setEnabled(!byDate);
}

// The result is declared outside the lambda so that it outlives the busy action and is shown once
// that has ended. If the runner did not run the action, the memo keeps its earlier text.
void TFiscalMemoryView::ButtonReadClick()
{
    TFiscalMemoryRead read;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TFiscalMemoryReadParams params;
        params.VersionIndex = Version->currentIndex();
        params.Hexadecimal = HexadecimalFormat->isChecked();
        // Both starting values are passed on, the hidden one included; ByNumber tells which of
        // them applies.
        params.ByNumber = RangeType->currentIndex() != 0;
        params.From = FromDateAndTime->DateTime();
        params.FromNumber = FromNumber->text();
        read = FiscalMemory::ReadFiscalMemory(Device(), params);
    });
    if (ran)
        ShowRead(read.Lines, read.LimitReached, FiscalMemory::RecordLimit);
}

// The refusal is the same whatever the fields hold, so no choice of version or range makes this
// read recordable.
QString TFiscalMemoryView::RecordRefusal() const
{
    return QStringLiteral(TRANSLATABLE("Odczyt pamięci fiskalnej nie może być nagrany; wykonaj go z jego widoku."));
}

// Fields keep their left edge and height and take the width that remains: a view 600 wide leaves
// 376 less the margin. The floor of 60 keeps them usable, and the width positive, in a very narrow
// view.
void TFiscalMemoryView::resizeEvent(QResizeEvent* event)
{
    TRecordReadView::resizeEvent(event);
    const int width = std::max(60, this->width() - FieldLeft - Margin);
    for (QWidget* field : std::initializer_list<QWidget*> { Version, HexadecimalFormat, RangeType, FromNumber })
        field->resize(width, field->height());
    // The date as wide as its fields need: stretched, a row of numbers no
    // longer reads as one value.
    FromDateAndTime->resize(std::min(width, FromDateAndTime->sizeHint().width()), FromDateAndTime->height());
}
