/*
 * Offers the printer models that can store graphics in a list, and can pick the entry from the
 * connected printer's own answers. FIndices ties the two sides together: list entry i stands for
 * row FIndices[i] of the device table, so both must keep the same order. The size getters read the
 * selected row. Detection narrows the candidate rows by name, version and paper width, then turns
 * the remaining row back into a list position.
 */
#include "Frame.GraphicDeviceDetector.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.h"
#include "Translation.h"

#include <QComboBox>
#include <QPushButton>

using App::ExceptionGuard::Slot;
namespace Devices = Protocol::Commands::GraphicDevices;

TGraphicDeviceDetectorFrame::TGraphicDeviceDetectorFrame(QWidget* owner)
    : QWidget(owner)
    , DeviceType(new QComboBox(this))
    , DetectButton(new QPushButton(QStringLiteral(TRANSLATABLE("Wykryj")), this))
    , FIndices(Devices::GraphicCapableRows())
{
    DeviceType->setObjectName(QStringLiteral("DeviceType"));
    DetectButton->setObjectName(QStringLiteral("DetectButton"));
    TOperationView::AssignButtonImage(DetectButton, QStringLiteral("fiscalprinterdetect"));
    int initial = 0;
    for (int i = 0; i < FIndices.size(); ++i) {
        const TGraphicDevice& device = Devices::Device(FIndices.at(i));
        DeviceType->addItem(Devices::DeviceCaption(device, true));
        // With several default rows the last one wins; with none the first entry stays selected.
        if (device.Default)
            initial = i;
    }
    Operations::Views::FitDropDownCount(DeviceType);
    DeviceType->setCurrentIndex(initial);
    setFixedHeight(40);
    // Qt emits activated only for a choice made by the user, so the code that sets the index
    // itself has to raise OnDeviceChange on its own.
    connect(DeviceType, &QComboBox::activated, this, Slot([this] { Q_EMIT OnDeviceChange(this); }));
    connect(DetectButton, &QPushButton::clicked, this, Slot([this] { DetectButtonClick(); }));
}

void TGraphicDeviceDetectorFrame::SetActionsEnabled(bool enabled)
{
    DetectButton->setEnabled(enabled);
}

TGraphicDevice TGraphicDeviceDetectorFrame::SelectedDevice() const
{
    const int index = DeviceType->currentIndex();
    // The index is -1 when nothing is selected. The fallback to first() needs at least one capable
    // row.
    return Devices::Device(index >= 0 && index < FIndices.size() ? FIndices.at(index) : FIndices.first());
}

int TGraphicDeviceDetectorFrame::MaxGraphicIndex() const
{
    // Slots count from 0: a GrCount of 8 gives 7.
    return SelectedDevice().GrCount - 1;
}

int TGraphicDeviceDetectorFrame::MaxGraphicWidth() const
{
    return SelectedDevice().GrWidth;
}

int TGraphicDeviceDetectorFrame::MaxGraphicHeight() const
{
    return SelectedDevice().GrHeight;
}

int TGraphicDeviceDetectorFrame::ItemIndex() const
{
    return DeviceType->currentIndex();
}

void TGraphicDeviceDetectorFrame::SetItemIndex(int index)
{
    if (index < 0 || index >= DeviceType->count())
        return;
    DeviceType->setCurrentIndex(index);
    Q_EMIT OnDeviceChange(this);
}

void TGraphicDeviceDetectorFrame::DetectButtonClick()
{
    // Stays -1 without a session or with an unreadable name too, so those cases can also end in
    // the warning below.
    int result = -1;
    QString name;
    QString version;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(DetectButton, [&] {
        if (!FSession)
            return;
        if (!Devices::ParseDeviceName(FSession->SendAndReceive("#v", false, false), name, version))
            return;
        QList<int> candidates = Devices::FilterByKeyword(FIndices, name);
        // Each further test is made only while several rows remain, so a name that fits one row
        // costs a single command.
        if (candidates.size() > 1) {
            candidates = Devices::FilterByVersion(candidates, version);
            // A firmware with its own row is that row, not the any-version one.
            candidates = Devices::PreferVersionedRows(candidates, version);
        }
        if (candidates.size() > 1) {
            const QString width = Devices::ParsePaperWidth(FSession->SendAndReceive("3$i", true, true));
            const QList<int> filtered = Devices::FilterByPaperWidth(candidates, width);
            // A width that fits none of the rows is disregarded, and the first remaining candidate
            // is taken.
            if (!filtered.isEmpty())
                candidates = filtered;
        }
        // Candidates are table rows, the list needs positions: with FIndices 2, 5, 7 the row 5
        // gives position 1.
        if (!candidates.isEmpty())
            result = int(FIndices.indexOf(candidates.first()));
    });
    if (!ran)
        return;
    if (result >= 0) {
        DeviceType->setCurrentIndex(result);
        Q_EMIT OnDeviceChange(this);
        return;
    }
    TDialog::ShowWarning(Common::Format(
        Translation::Translate(QStringLiteral("Odczytane dane\r\n(urządzenie: %s, wersja: %s)\r\nnie zostały "
                                              "rozpoznane.\r\nProszę ręcznie wybrać urządzenie z listy.")),
        name, version));
}

void TGraphicDeviceDetectorFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At a width of 300 the button starts at 204 and the list is 198 wide, which leaves a gap of
    // 6. The lower bound of 0 keeps a very narrow frame from giving the list a negative width.
    const int buttonWidth = 96;
    DetectButton->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
    DeviceType->setGeometry(0, (height() - DeviceType->sizeHint().height()) / 2, qMax(0, width() - buttonWidth - 6),
        DeviceType->sizeHint().height());
}
