#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Operations.Views.TunnelTimings.h"

#include <QByteArray>

// Tests a port tunnel end to end: writes a known byte pattern into a port's
// send queue ("Zapis i odczyt") and/or reads the port's receive queue until
// the pattern has come back, checking every byte, a given number of times
// with a pause between repetitions. With the port looped back both
// directions are tested; "Odczyt" checks a pattern a partner sends.
//
// A test is one busy run: no other device action starts meanwhile, while
// the view keeps processing events and "Przerwij" stops it. While the
// recorder captures, a test records its writes and neither reads nor
// pauses.
class TTransmissionTunnelingTestView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TTransmissionTunnelingTestView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTransmissionTunnelingTestView"); }

    void SetActionsEnabled(bool enabled) override;
    // Only "Zapis i odczyt" sends anything.
    bool Recordable(QString& reason) const override;

    // 2, 3, 98 or 99 for the port item.
    int PortNumber() const;

    void ButtonTestClick();
    void CancelButtonClick();

    const TTunnelTimings& Timings() const { return FTimings; }
    void SetTimings(const TTunnelTimings& timings) { FTimings = timings; }

    QLabel* const PortLabel;
    QComboBox* const Port;
    QLabel* const DataTypeLabel;
    QComboBox* const DataType;
    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const SizeLabel;
    QLineEdit* const Size;
    QLabel* const CountLabel;
    QLineEdit* const Count;
    QLabel* const IntervalLabel;
    QLineEdit* const Interval;
    QCheckBox* const UsePC2;
    QLabel* const LogLabel;
    QPlainTextEdit* const Log;
    QPushButton* const ButtonTest;
    QPushButton* const CancelButton;

protected:
    void ArrangeControls() override;

private:
    struct TRange
    {
        int First = 0;
        int Last = 255;
    };

    void RunTest();
    // Each false when the test is to end.
    bool WritePattern(TDeviceSession& session, int port, const TRange& range, qint64 size);
    bool ReadPattern(TDeviceSession& session, int port, const TRange& range, qint64 size);
    bool CheckBytes(const QByteArray& hex, const TRange& range, int& previous) const;
    bool Pause();
    void AddLogLine(qint64 repetition);

    TTunnelTimings FTimings;
    bool FCancelled = false;
};

namespace Operations::Views::TransmissionTunnelingTest {

// count bytes of the pattern as hexadecimal text, two upper-case digits a
// byte: the values first..last over and over, starting at the offset-th of
// the pattern.
QByteArray PatternHex(int first, int last, qint64 offset, int count);

} // namespace Operations::Views::TransmissionTunnelingTest
