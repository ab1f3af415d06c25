#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QDate>
#include <QImage>
#include <QLabel>

#include <functional>

class QMenu;
class QProgressBar;
class QScrollBar;
class QSlider;
class TGraphicDeviceDetectorFrame;
class TImageDropTarget;
class TPathEditFrame;

namespace Operations::Views::Graphic {

// The settings key of the design tool's download page, shared with the
// animation view; empty by default, which hides the link.
inline constexpr char DesignToolSection[] = "Grafika";
inline constexpr char DesignToolKey[] = "AdresNarzedziaProjektowego";
// The page's address when it is an http(s) one; else empty.
QString DesignToolUrl();

// The date operation 0's daily report is made for; today by default.
extern std::function<QDate()> TodayHook;

} // namespace Operations::Views::Graphic

// The placeholder shown instead of the preview while no picture is loaded.
class TGraphicPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphicPlaceholder(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The design tool's link: the caption as a link, a click anywhere on it.
class TLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& caption, QWidget* parent = nullptr);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Programs the printer's logo slots: a picture from a file, the clipboard or
// a drop, fitted to the chosen model, adjusted and dithered in a live
// preview, then sent to a slot; or a slot read back, its checksum read, or
// the slot deleted.
class TGraphicView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // The actions of the Operation list.
    enum
    {
        opReportDeleteUpload,
        opDeleteUpload,
        opUpload,
        opRead,
        opChecksum,
        opDelete,
    };

    explicit TGraphicView(QWidget* owner = nullptr);
    ~TGraphicView() override;
    QString ClassName() const override { return QStringLiteral("TGraphicView"); }

    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void OperationChange();
    void ControlChange();
    void PasteButtonClick();
    void ClearButtonClick();
    void AutoAdjustButtonClick();
    void DefaultsButtonClick();
    void ButtonSendClick();
    void ButtonReadClick();
    void LinkLabelLinkClick();
    void SavePreviewClick();
    // The picture-taking step every source ends in: fitted, resampled,
    // adjusted automatically.
    void TakePicture(const QImage& bitmap);

    const QImage& LoadedBitmap() const { return FLoadedBitmap; }
    // The dithered picture the preview shows; what is sent.
    const QImage& Preview() const { return FPreview; }
    TImageDropTarget* DropTarget() const { return FDrop; }
    // The file that keeps the picture between runs.
    static QString PictureFileName();

    QLabel* const DeviceLabel;
    TGraphicDeviceDetectorFrame* const FDetector;
    QLabel* const OperationLabel;
    QComboBox* const Operation;
    QLabel* const IndexLabel;
    QLineEdit* const IndexEdit;
    QScrollBar* const IndexUpDown;
    QLabel* const GraphicFileLabel;
    TPathEditFrame* const FGraphicFile;
    QLabel* const ChecksumLabel;
    QLineEdit* const Checksum;
    QPushButton* const PasteButton;
    QLabel* const DitheringAlgorithmLabel;
    QComboBox* const DitheringAlgorithm;
    QLabel* const ContrastLabel;
    QSlider* const Contrast;
    QLabel* const BrightnessLabel;
    QSlider* const Brightness;
    QCheckBox* const Inverse;
    QPushButton* const ClearButton;
    QPushButton* const FAutoAdjustButton;
    QPushButton* const FDefaultsButton;
    QFrame* const PreviewPanel;
    QLabel* const PreviewImage;
    TGraphicPlaceholder* const PlaceholderBox;
    TLinkLabel* const LinkLabel;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;
    QProgressBar* const ProgressBar;

protected:
    void ArrangeControls() override;

private:
    void DeviceChange();
    void PathChange();
    void AutoAdjust();
    void RenderPreview();
    void UpdateLabels();
    void UpdatePlaceholder();
    void SetTrackBars(int brightness, int contrast);
    void UpdateButtons();
    // The slot number, or -1 after telling the user what is wrong with it.
    int CheckedSlot();

    QImage FLoadedBitmap;
    QImage FPreview;
    TImageDropTarget* FDrop = nullptr;
    QMenu* FPreviewMenu = nullptr;
    bool FActionsEnabled = false;
};
