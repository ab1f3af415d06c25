#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QImage>

class QListWidget;
class TPathEditFrame;

// The customer's graphic display: four lines of text (each may be shown in
// negative), back to the cash-register mode, or a 126 x 32 picture sent as
// hexadecimal or Base64 text.
class TGraphicDisplayView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    enum TAction
    {
        aText = 0,
        aCashRegister = 1,
        aPictureHex = 2,
        aPictureBase64 = 3,
    };

    explicit TGraphicDisplayView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TGraphicDisplayView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;

    void ActionTypeChange();
    void ButtonSendClick();

    // The picture as the display shows it; null before one was loaded.
    const QImage& Picture() const { return FPicture; }

    QLabel* const ActionLabel;
    QComboBox* const ActionType;
    QLabel* const TextsLabel;
    QPlainTextEdit* const Texts;
    QLabel* const InversesLabel;
    QListWidget* const Inverses;
    QLabel* const ImageFileLabel;
    TPathEditFrame* const FImageFile;
    QLabel* const ImageLabel;
    QLabel* const PreviewImage;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    void LoadImageFile();

    QImage FPicture;
};

namespace Operations::Views::GraphicDisplay {

// Most memo lines a stored state may ask for.
constexpr int MaxStoredLines = 1000;

// The picture on the display's 126 x 32 canvas: its top-left part kept
// without scaling, the rest white; pure white stays white and every other
// colour becomes black.
QImage ToDisplayPicture(const QImage& picture);

} // namespace Operations::Views::GraphicDisplay
