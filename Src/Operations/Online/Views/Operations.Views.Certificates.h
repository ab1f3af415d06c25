#pragma once

#include "Operations.Views.DedicatedBase.h"

class TPathEditFrame;

// Loads any file, shows its bytes as hexadecimal text, uploads that text in
// chunks ("@CERT") to one of the printer's five certificate files and reads
// a file back ("?CERT"). The client key ("client3_key.pem"), and any data
// holding a PEM private key, is a secret: masked in the traffic log and in
// captures (which then cannot be replayed), and its memo is kept out of
// snapshots.
class TCertificatesView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // The certificate files, in the order of the list: the list position
    // is the target of the commands.
    static constexpr int ClientKeyTarget = 2;

    explicit TCertificatesView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TCertificatesView"); }

    void SaveState() override;
    void SetActionsEnabled(bool enabled) override;

    // A path that names a file loads it whole (a file too large or
    // unreadable raises, the memo keeps its text); any other path changes
    // nothing.
    void CertificateFileChanged();
    void ButtonSendClick();
    void ButtonReadClick();

    bool DataIsSecret() const;

    QLabel* const CertificateFileLabel;
    TPathEditFrame* const FCertificateFile;
    QLabel* const CertificateTypeLabel;
    QComboBox* const CertificateType;
    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
