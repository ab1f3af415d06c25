#pragma once

#include "Operations.Views.h"
#include "Protocol.Commands.GeneratedReport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TDateTimeSelector;
class TJSONEditor;
class TReportPicture;

// Has the printer generate a report over a range of daily-report dates or
// numbers and reads it in chunks, showing it as the printer's picture, as a
// picture the rendering library draws from the printer's printout records,
// or as JSON. The picture follows the visual style (paper in the editor's
// background, ink in its text colour); copies and saves take it as it came.
class TGeneratedReportView : public TOperationView
{
    Q_OBJECT
public:
    // The record size the printer's printout records come in.
    static constexpr int RecordSize = 82;
    // The name of a picture the program cannot show, in the Documents folder.
    static constexpr const char* ExternalPictureBase = "Raport";
    static constexpr const char* ExternalPictureExtension = ".PNG";
    // How a picture is coloured for the screen (StyleSync::TintImage); a
    // null result means the picture is too large to colour. Tests stand in
    // for a copy that memory cannot hold.
    using TTint = std::function<QImage(const QImage& picture, const QColor& paper, const QColor& ink)>;
    static TTint TintHook;

    explicit TGeneratedReportView(QWidget* owner = nullptr);
    ~TGeneratedReportView() override;

    QString ClassName() const override { return QStringLiteral("TGeneratedReportView"); }

    void SaveState() override;
    void AfterLoadState() override;
    // "Odbierz" only.
    void SetActionsEnabled(bool enabled) override;

    void ReportTypeChange();
    void RangeTypeChange();
    void DataFormatChange();
    void RecordTypesButtonClick();
    void ButtonReadClick();
    void CopyToClipboardClick();
    void SaveToFileClick();
    // The copy or save of the picture or JSON to the file, without a dialog.
    void SaveToFile(const QString& fileName);

    TGeneratedReportRequest BuildRequest() const;
    // The checked record types: bit i for item i.
    int RecordTypeFlags() const;
    void SetRecordTypeFlags(int flags);

    void ShowResult(const TGeneratedReportChunk& chunk);
    void ShowPNGStream(const QByteArray& png);
    void RenderTextVisualization(const QByteArray& data);
    void ShowJSON(const QByteArray& data);

    // The picture as received or rendered, untinted, and its PNG bytes.
    const QImage& Master() const { return FMaster; }
    const QByteArray& MasterBytes() const { return FMasterBytes; }
    // The picture shown: the master tinted to the style.
    QImage ShownPicture() const;

    QLabel* const Title;
    QLabel* const ReportTypeLabel;
    QComboBox* const ReportType;
    QLabel* const MaxDataSizeLabel1;
    QLineEdit* const MaxDataSize;
    QLabel* const MaxDataSizeLabel2;
    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    TDateTimeSelector* const FromDate;
    QLineEdit* const FromNumber;
    QLabel* const ToLabel;
    TDateTimeSelector* const ToDate;
    QLineEdit* const ToNumber;
    QLabel* const EventOrRecordTypeLabel;
    QComboBox* const EventType;
    QPushButton* const RecordTypesButton;
    QListWidget* const RecordTypesList;
    QLabel* const DataFormatLabel;
    QComboBox* const DataFormat;
    QProgressBar* const ProgressBar;
    QScrollArea* const ScrollBox;
    TReportPicture* const Image;
    TJSONEditor* const JSONEditor;
    QMenu* const PopupMenu;
    QAction* const CopyToClipboardItem;
    QAction* const SaveToFileItem;
    QPushButton* const ButtonRead;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateRecordTypesCaption();
    void Progress(int position, int total);
    // False when the picture is too large to colour: nothing shows.
    bool SetMaster(const QImage& picture, const QByteArray& bytes);
    void ClearMaster();
    void SyncStyle();
    void TintPicture();
    void ShowExternally(const QByteArray& png);
    void ArrangeControls();

    QImage FMaster;
    QByteArray FMasterBytes;
    bool FSyncing = false;
};
