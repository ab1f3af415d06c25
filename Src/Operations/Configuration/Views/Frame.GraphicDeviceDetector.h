#pragma once

#include "Protocol.Commands.GraphicDevices.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QPushButton;
class TDeviceSession;

// The printer models that store logos, chosen from a list or recognised from
// the connected printer with "Wykryj"; tells its owner the chosen model's
// highest slot and largest logo.
class TGraphicDeviceDetectorFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphicDeviceDetectorFrame(QWidget* owner = nullptr);

    void SetActionsEnabled(bool enabled);
    // The selected row, or the first capable one when none is selected.
    TGraphicDevice SelectedDevice() const;
    int MaxGraphicIndex() const;
    int MaxGraphicWidth() const;
    int MaxGraphicHeight() const;

    int ItemIndex() const;
    // Out-of-range values change nothing; others select and raise OnDeviceChange.
    void SetItemIndex(int index);

    TDeviceSession* Session() const { return FSession; }
    void SetSession(TDeviceSession* session) { FSession = session; }

    void DetectButtonClick();

    QComboBox* const DeviceType;
    QPushButton* const DetectButton;

Q_SIGNALS:
    void OnDeviceChange(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<int> FIndices;
    TDeviceSession* FSession = nullptr;
};
