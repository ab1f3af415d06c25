#pragma once

#include "Operations.Views.h"
#include "Protocol.Commands.EDocumentRead.h"

#include <QImage>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TJSONEditor;
class TReportPicture;

// Downloads one e-document the printer keeps, by its JPK identifier or its
// printout number, and shows it on three pages: the signed JWS text, the JPK
// document taken out of it as JSON, and the printer's picture of it, which
// follows the visual style like the JSON page.
class TEDocumentView : public TOperationView
{
    Q_OBJECT
public:
    // The name of a picture handed to the desktop's viewer, before its
    // date and time.
    static constexpr const char* ExternalPictureBase = "Wydruk ";

    explicit TEDocumentView(QWidget* owner = nullptr);
    ~TEDocumentView() override;

    QString ClassName() const override { return QStringLiteral("TEDocumentView"); }

    // "Odbierz" only.
    void SetActionsEnabled(bool enabled) override;

    void ButtonReadClick();
    TEDocumentRequest BuildRequest() const;
    // The read time-out typed, 0 when empty or not a number.
    int ReadTimeoutMs() const;
    void ShowResult(const TEDocumentDownload& download);
    void ShowJWS(const QByteArray& jws);
    void ShowVisualization(const QByteArray& pngBase64);
    void TintVisualization();
    bool HasPicture() const;
    void CopyToClipboardClick();
    void SaveToFileClick();
    // The picture saved under the name with the extension of the type
    // (1 PNG, 2 JPEG, 3 bitmap); returns the name written, empty for none.
    QString SaveToFile(const QString& fileName, int typeIndex);

    // The picture as decoded, untinted.
    const QImage& Master() const { return FMaster; }

    QLabel* const Title;
    QComboBox* const NumberType;
    QLineEdit* const Number;
    QComboBox* const Contents;
    QLabel* const MaxDataSizeLabel;
    QLineEdit* const MaxDataSize;
    QProgressBar* const ProgressBar;
    QTabWidget* const PageControl;
    QWidget* const JWSTab;
    QWidget* const JPKTab;
    QWidget* const VisualizationTab;
    QPlainTextEdit* const JWS;
    TJSONEditor* const FJPK;
    QScrollArea* const ScrollBox;
    TReportPicture* const Image;
    QMenu* const PopupMenu;
    QAction* const CopyToClipboardItem;
    QAction* const SaveToFileItem;
    QLabel* const ReadTimeoutLabel;
    QLineEdit* const ReadTimeout;
    QPushButton* const ButtonRead;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Progress(int position, int total);
    void ShowExternally(const QByteArray& png);
    void SyncStyle();

    QImage FMaster;
    bool FSyncing = false;
};
