#pragma once

#include "Documents.Base.h"
#include "Operations.Views.h"
#include "Operations.Views.NonFiscalEditorGraphics.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.Commands.PrinterSettings.h"

#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class TPaperEditor;
struct TFilterOutcome;

// Operation 214: the free-form non-fiscal printout "200" composed on paper
// as the printer prints it. Attribute and special-line buttons and a context
// menu edit the paper; the mechanism sets the line width, the zoom the
// largest preview scale. The printout is kept in ".wnf" files and in the
// view's state, checked against what the printer would refuse and sent as
// non-fiscal packets. The printer's code parameters and stored graphics are
// read once the view is shown, so that the preview matches the print.
class TNonFiscalEditorView : public TOperationView, public INonFiscalEditorView
{
    Q_OBJECT
public:
    explicit TNonFiscalEditorView(QWidget* owner = nullptr);
    ~TNonFiscalEditorView() override;

    QString ClassName() const override { return QStringLiteral("TNonFiscalEditorView"); }

    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;
    // The send and detect buttons only: editing stays possible.
    void SetActionsEnabled(bool enabled) override;
    // Reads the printer's code parameters and graphics, then opens the
    // pending file.
    void Activate() override;

    // The file becomes the current one and is opened at the next Activate.
    void OpenPrintoutFile(const QString& fileName) override;
    QString PrintoutFile() const override { return FPrintoutFile; }
    // Atomic; raises when the file cannot be written.
    void SavePrintoutToFile(const QString& fileName);
    // Raises when the file cannot be read; the paper then stays as it was.
    void LoadPrintoutFromFile(const QString& fileName);

    void DeviceChange();
    void DetectButtonClick();
    void ZoomChange();
    void AttrClick(int button);
    void InsertClick(int button);
    void ClearAllClick();
    void ButtonSendClick();
    void SaveToFileClick();
    void LoadFromFileClick();
    void ScrollCaretIntoView();
    // Sets the kind items of the context menu for the caret line.
    void UpdateLineMenu();

    // The chosen profile: the mechanism list's index, 0 outside 0..3.
    THeaderDeviceProfile Profile() const;
    // The first failed check's message, empty when the printout may go;
    // info tells an information from a warning.
    QString CheckPrintout(bool& info);
    TEditorGraphics& Graphics() { return FGraphics; }
    const TCodePrintParams& CodeParams() const { return FCodeParams; }

    // The default folder of the file dialogs: "WydrukNiefiskalny" in the
    // user's Documents folder where there is one, else where a document
    // window's first save starts.
    static QString DefaultFolder();

    QLabel* const Title;
    QLabel* const DeviceLabel;
    QComboBox* const Device;
    QPushButton* const DetectButton;
    QLabel* const ZoomLabel;
    QComboBox* const Zoom;
    QCheckBox* const NoHeader;
    QCheckBox* const NoStripes;
    QLabel* const AttrsLabel;
    QLabel* const LinesLabel;
    QScrollArea* const Box;
    QPushButton* const ButtonSend;
    TPaperEditor* const Paper;
    QList<QToolButton*> FAttrButtons;
    QList<QToolButton*> FLineButtons;
    QList<QPushButton*> FFileButtons;
    QMenu* FLinePopup = nullptr;
    QMenu* FMenuKind = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A turn no control used scrolls the paper, 40 pixels a notch.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyMechanism();
    void ApplyCodeParams();
    void FitZoom();
    void CenterPaper();
    void SyncButtons();
    void PaperCaretMove();
    void PaperChange();
    void PaperContentFiltered(const TFilterOutcome& outcome);
    void ReadCodeParams();
    void BuildLineMenu();
    void LayOut();
    void FocusPaper();

    bool FSyncing = false;
    bool FAttrDoubleClick = false;
    bool FFitting = false;
    bool FDestroying = false;
    int FLastFitWidth = -1;
    TCodePrintParams FCodeParams;
    bool FCodeParamsRead = false;
    QString FPrintoutFile;
    QString FPendingFile;
    TEditorGraphics FGraphics;
};
