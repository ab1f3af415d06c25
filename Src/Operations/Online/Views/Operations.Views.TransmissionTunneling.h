#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QByteArray>

// Sends any of the nine functions of the printer's port tunnel ("^x") by
// hand, on the main link or on "PC2", and shows the answer of the three that
// read (queue size, queue data, network state). The numbers of function,
// port and queue are taken from the items' texts, which keep their leading
// number in every language.
class TTransmissionTunnelingView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr char DefaultConnectionString[] = "192.168.111.1:5005";

    explicit TTransmissionTunnelingView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTransmissionTunnelingView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    // The request of the current inputs, in the output code page.
    QByteArray BuildCommand(int codePage) const;
    // The memo's text as the request carries it: its lines joined by CR LF,
    // without a line end after the last.
    QString DataText() const;

    void ButtonSendClick();
    void ButtonReadClick();
    void DataChange();
    void UpdateButtons();

    QLabel* const FunctionTypeLabel;
    QComboBox* const FunctionType;
    QLabel* const PortLabel;
    QComboBox* const Port;
    QLabel* const QueueLabel;
    QComboBox* const Queue;
    QLabel* const ConnectionTypeLabel;
    QComboBox* const ConnectionType;
    QLabel* const ConnectionStringLabel;
    QLineEdit* const ConnectionString;
    QLabel* const BytesCountLabel;
    QLineEdit* const BytesCount;
    QCheckBox* const UsePC2;
    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    // Function 6 on "PP4n" or "PP5n" carries the connection text.
    bool ConnectsNetwork() const;

    bool FActionsEnabled = true;
    // The memo's text when the count was last taken from it: writing the
    // same text again (a restored state) changes no count.
    QString FCountedData;
};
