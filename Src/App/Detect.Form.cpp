/*
 * Runs a printer search inside a modal window and lets the user pick one of the devices found. The
 * first show queues RunScan, which hands Progress and Found to the detector as callbacks. Both
 * callbacks process pending events, so clicks and keys are handled while RunScan is still on the
 * stack. FScanning tells the handlers whether to stop the search or close the window, and FAbort
 * carries the stop request back to the detector. FDevices and the list rows grow together, so a
 * row number is also the index of its device.
 */
#include "Detect.Form.h"

#include "Common.Exception.h"
#include "Common.Format.h"
#include "ImageStore.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.LabelFit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace Detect::Form {

// Both factories are called anew in RunScan, so a replacement takes effect with the next search.
TSerialScanFactory SerialScanFactory = App::Detector::SystemSerialScan;
TNetworkScanFactory NetworkScanFactory = App::Detector::SystemNetworkScan;

} // namespace Detect::Form

namespace {

// Beyond this many rows the window stops growing and the list scrolls.
constexpr int MaxFittedRows = 10;

// Rethrows the stored exception to learn its type, so the pointer must not be null. A type with no
// readable message gives an empty text, and RunScan then adds no reason to the status.
QString ErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return {};
    }
}

} // namespace

TDetectForm::TDetectForm(QWidget* owner, TScanKind scanKind)
    : TModalForm(owner)
    , FScanKind(scanKind)
{
    setWindowTitle(QStringLiteral("Wykrywanie urządzenia"));
    if (owner)
        setFont(owner->font());
    const auto s = [this](int pixels) { return UI::Modal::Scaled(*this, pixels); };
    setFixedSize(s(720), s(116));

    FStatus = new QLabel(QStringLiteral("Przygotowanie skanu portów…"), this);
    FStatus->setWordWrap(true);
    FStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FStatus->setGeometry(s(12), s(12), s(696), s(30));

    FProgress = new QProgressBar(this);
    FProgress->setTextVisible(false);
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    FProgress->setGeometry(s(12), s(46), s(696), s(16));

    FList = new QListWidget(this);
    // The list has no height and stays hidden until FitList shows it for the first device; until
    // then the buttons occupy its place at 72.
    FList->setGeometry(s(12), s(72), s(696), 0);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FList->hide();

    FOKBtn = new QPushButton(QStringLiteral("OK"), this);
    FOKBtn->setGeometry(s(532), s(72), s(84), s(32));
    FOKBtn->setEnabled(false);
    SetButtonResult(FOKBtn, UI::Modal::mrOk, true, false);

    FCancelBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    FCancelBtn->setGeometry(s(624), s(72), s(84), s(32));
    // Cancel gets a handler instead of a fixed modal result, because during a search it must leave
    // the window open.
    connect(FCancelBtn, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { ListDoubleClick(); });

    ImageStore::AssignButtonIcon(FOKBtn, QStringLiteral("fiscalprinterok"));
    ImageStore::AssignButtonIcon(FCancelBtn, QStringLiteral("fiscalprintercancel"));

    Translation::UI::TranslateComponent(this);
    UI::LabelFit::FitLabels(this);
    UI::Modal::CenterOverOwner(*this, owner);
}

// Must run before the search starts, since RunScan reads these values once, when it builds the
// network scan.
void TDetectForm::SetNetworkParams(const QString& subnetTemplate, const TNetDetectParams& params)
{
    FNetTemplate = subnetTemplate;
    FNetPorts = params.Ports;
    FNetConnTO = params.ConnectTimeout;
    FNetDetectTO = params.DetectTimeout;
}

void TDetectForm::showEvent(QShowEvent* event)
{
    TModalForm::showEvent(event);
    if (FScanStarted)
        return;
    FScanStarted = true;
    // The zero timer lets the show finish before the long search begins. With the window as its
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { RunScan(); });
}

// The callbacks process events, so a second call could arrive in the middle of a search; the
// FScanning check turns it away.
void TDetectForm::RunScan()
{
    if (FScanning)
        return;
    FScanning = true;
    FScanned = false;
    FAbort = false;
    const auto progress
        = [this](const QString& text, int position, int max, bool& abort) { Progress(text, position, max, abort); };
    const auto found = [this](const TDetectedDevice& device) { Found(device); };
    QString failure;
    try {
        if (FScanKind == skNetwork) {
            TNetDetectParams params;
            params.Ports = FNetPorts;
            params.ConnectTimeout = FNetConnTO;
            params.DetectTimeout = FNetDetectTO;
            App::Detector::DetectNetworkDevices(
                Detect::Form::NetworkScanFactory(FNetTemplate, params), progress, found);
        } else {
            App::Detector::DetectSerialDevices(Detect::Form::SerialScanFactory(), progress, found);
        }
    } catch (...) {
        // Whatever broke the search, the window leaves its scanning state so
        // that Cancel closes it.
        failure = ErrorText(std::current_exception());
        // A failure counts as an abort, so the status says "Przerwano" with the number found so
        // far, followed by the error text. Devices found before it stay selectable.
        FAbort = true;
    }
    // From here on Cancel, Escape and the close box close the window instead of only requesting a
    // stop.
    FScanning = false;
    FScanned = true;
    FProgress->setValue(FProgress->maximum());
    const int count = int(FDevices.size());
    QString status;
    if (FAbort)
        status = Common::Format(Translate(QStringLiteral("Przerwano. Znaleziono: %d.")), count);
    else if (count > 0)
        status = Common::Format(
            Translate(QStringLiteral("Znaleziono urządzeń: %d. Wybierz dwuklikiem albo zaznacz i naciśnij OK.")),
            count);
    else
        status = Translate(QStringLiteral("Nie znaleziono urządzenia."));
    if (!failure.isEmpty())
        status += QLatin1Char(' ') + failure;
    FStatus->setText(status);
}

// A max of 0 or less changes the text and leaves the bar alone. Otherwise the position is clamped:
// 12 of 10 shows as 10.
void TDetectForm::Progress(const QString& text, int position, int max, bool& abort)
{
    FStatus->setText(text);
    if (max > 0) {
        if (FProgress->maximum() != max)
            FProgress->setRange(0, max);
        FProgress->setValue(qBound(0, position, max));
    }
    // Events come before the flag is read, so a Cancel click waiting in the queue reaches the
    // detector through this very call.
    QCoreApplication::processEvents();
    abort = FAbort;
}

void TDetectForm::Found(const TDetectedDevice& device)
{
    FDevices.append(device);
    FList->addItem(device.Info.isEmpty() ? device.Caption : device.Caption + QStringLiteral(" — ") + device.Info);
    // Only the first device is selected automatically; later ones leave the user's choice alone.
    if (FList->currentRow() < 0)
        FList->setCurrentRow(0);
    FOKBtn->setEnabled(true);
    FitList();
    QCoreApplication::processEvents();
}

// Fits the list to its rows, then moves the buttons and the lower window edge below it. Unscaled,
// three rows of 20 with a frame of 1 give a height of 62, buttons at 72 + 62 + 10 = 144 and a
// window height of 144 + 32 + 12 = 188.
void TDetectForm::FitList()
{
    const int rows = FList->count();
    if (rows < 1 || rows > MaxFittedRows)
        return;
    int rowHeight = FList->sizeHintForRow(0);
    if (rowHeight < 1)
        rowHeight = FList->fontMetrics().height() + 2;
    const int listHeight = rows * rowHeight + 2 * FList->frameWidth();
    FList->setFixedHeight(listHeight);
    FList->show();
    const int top = FList->y() + listHeight + UI::Modal::Scaled(*this, 10);
    FOKBtn->move(FOKBtn->x(), top);
    FCancelBtn->move(FCancelBtn->x(), top);
    setFixedHeight(top + FOKBtn->height() + UI::Modal::Scaled(*this, 12));
}

// Leaves the device untouched when it returns false.
bool TDetectForm::SelectedDevice(TDetectedDevice& device) const
{
    const int row = FList->currentRow();
    if (row < 0 || row >= FDevices.size())
        return false;
    device = FDevices.at(row);
    return true;
}

void TDetectForm::CancelClick()
{
    if (FScanning)
        FAbort = true;
    else
        done(UI::Modal::mrCancel);
}

void TDetectForm::ListDoubleClick()
{
    if (FOKBtn->isEnabled() && FList->currentRow() >= 0)
        done(UI::Modal::mrOk);
}

void TDetectForm::reject()
{
    // The close box during the search only stops it.
    if (FScanning) {
        FAbort = true;
        return;
    }
    TModalForm::reject();
}

// Reached during a search when the user accepts a device already found; the flag then asks the
// detector to stop at its next progress report.
void TDetectForm::done(int result)
{
    if (FScanning)
        FAbort = true;
    TModalForm::done(result);
}

void TDetectForm::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape goes through the Cancel button, so it too stops a running search first and
    // closes the window only afterwards.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        FCancelBtn->click();
        return;
    }
    TModalForm::keyPressEvent(event);
}

namespace Detect::Form {

namespace {

bool RunDetectForm(TDetectForm& form, TDetectedDevice& device)
{
    const bool confirmed = UI::Modal::Execute(form) == UI::Modal::mrOk;
    return confirmed && form.SelectedDevice(device);
}

} // namespace

bool DetectSerialDevice(QWidget* owner, TDetectedDevice& device)
{
    TDetectForm form(owner, skSerial);
    return RunDetectForm(form, device);
}

bool DetectNetworkDevice(QWidget* owner, const QString& subnetTemplate, const QList<int>& ports, int connectTimeout,
    int detectTimeout, TDetectedDevice& device)
{
    TDetectForm form(owner, skNetwork);
    TNetDetectParams params;
    params.Ports = ports;
    params.ConnectTimeout = connectTimeout;
    params.DetectTimeout = detectTimeout;
    form.SetNetworkParams(subnetTemplate, params);
    // The constructor has already translated the window with its serial title, so this replacement
    // has to be translated separately.
    form.setWindowTitle(Translate(QStringLiteral("Wykrywanie urządzenia w sieci")));
    return RunDetectForm(form, device);
}

} // namespace Detect::Form
