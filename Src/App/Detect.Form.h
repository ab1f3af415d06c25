#pragma once

#include "App.Detector.h"
#include "UI.Modal.h"

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

enum TScanKind
{
    skSerial,
    skNetwork
};

// The window that runs one search with its progress and lists the printers
// found. The search starts once the window is first shown and runs inside
// its message loop; until it ends, Cancel and the close box only stop it.
class TDetectForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TDetectForm(QWidget* owner, TScanKind scanKind = skSerial);

    // What the network search scans; the subnet template may be empty (the
    // machine's own subnet).
    void SetNetworkParams(const QString& subnetTemplate, const TNetDetectParams& params);

    // Runs the search now (the window queues it after its first show).
    void RunScan();

    bool Scanning() const { return FScanning; }
    bool Scanned() const { return FScanned; }
    bool Aborted() const { return FAbort; }
    const QList<TDetectedDevice>& Devices() const { return FDevices; }
    // The device of the selected row; false without one.
    bool SelectedDevice(TDetectedDevice& device) const;

    QLabel* StatusLabel() const { return FStatus; }
    QProgressBar* ProgressBar() const { return FProgress; }
    QListWidget* List() const { return FList; }
    QPushButton* OKButton() const { return FOKBtn; }
    QPushButton* CancelButton() const { return FCancelBtn; }

    void reject() override;
    // OK during the search (a device is found already) also stops it.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Progress(const QString& text, int position, int max, bool& abort);
    void Found(const TDetectedDevice& device);
    void FitList();
    void CancelClick();
    void ListDoubleClick();

    QLabel* FStatus;
    QProgressBar* FProgress;
    QListWidget* FList;
    QPushButton* FOKBtn;
    QPushButton* FCancelBtn;
    bool FAbort = false;
    bool FScanStarted = false;
    bool FScanning = false;
    bool FScanned = false;
    TScanKind FScanKind;
    QString FNetTemplate;
    QList<int> FNetPorts;
    int FNetConnTO = 500;
    int FNetDetectTO = 500;
    QList<TDetectedDevice> FDevices;
};

namespace Detect::Form {

// What the searches of the window scan. The program's own by default
// (App::Detector::SystemSerialScan and SystemNetworkScan); tests point them
// at loopback.
using TSerialScanFactory = std::function<App::Detector::TSerialScan()>;
using TNetworkScanFactory
    = std::function<App::Detector::TNetworkScan(const QString& subnetTemplate, const TNetDetectParams& params)>;
extern TSerialScanFactory SerialScanFactory;
extern TNetworkScanFactory NetworkScanFactory;

// A serial search in the window, shown modally; true with the selected
// device when it closed with OK.
bool DetectSerialDevice(QWidget* owner, TDetectedDevice& device);
// The same over the network; an empty template means the machine's own
// subnet.
bool DetectNetworkDevice(QWidget* owner, const QString& subnetTemplate, const QList<int>& ports, int connectTimeout,
    int detectTimeout, TDetectedDevice& device);

} // namespace Detect::Form
