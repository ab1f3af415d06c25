#pragma once

#include "Operations.Views.DedicatedBase.h"

class TPathEditFrame;

// Uploads a trusted e-receipt server certificate (DER, or the first one of
// a PEM file) to the printer, which keeps at most five: the file, loaded
// when its path is chosen or confirmed, becomes hexadecimal DER in the memo,
// which may also be typed; blanks are dropped, the text is checked to be
// certificates only and sent in "@CERT6" chunks of 112 bytes.
class TEReceiptCertificateUploadView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TEReceiptCertificateUploadView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptCertificateUploadView"); }

    // The base's keys and "CertificateFile" with the path.
    void SaveState() override;
    // A snapshot brings the memo itself: its path is set without loading
    // the file. Otherwise a changed path loads the file again.
    void LoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void CertificateFileChanged();
    void UpdateSizeInfo();
    void DataChange();
    void ButtonSendClick();

    // The number of certificates in the PEM file loaded last; 0 after a DER
    // file or when no file is at the path.
    int PemBlocks() const { return FPemBlocks; }

    QLabel* const CertificateFileLabel;
    TPathEditFrame* const FCertificateFile;
    QLabel* const DataLabel;
    QLabel* const SizeInfo;
    QPlainTextEdit* const Data;
    QLabel* const Note;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // The size line beside the data label, or under it where it does not
    // fit there.
    void PlaceSizeInfo();
    // The file at the path into the memo, or the memo emptied: empty for no
    // path; with a warning (false) for a path to no readable file or a
    // file that holds anything but certificates.
    bool LoadCertificateFile();

    int FPemBlocks = 0;
    bool FFileRefused = false; // the last load warned
};
