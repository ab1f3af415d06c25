#pragma once

#include "Operations.Views.DedicatedBase.h"

class QSlider;

// Makes the online register show its program's name, version and checksum
// on its display for a chosen time ("1;<s>?si"), or reads them ("0;<s>?si").
// The time always starts at 10 seconds.
class TVersionAndCRCView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TVersionAndCRCView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TVersionAndCRCView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // The label tells the time chosen.
    void IntervalChange();
    void ButtonSendClick();
    // The memo's lines are replaced only by a good answer.
    void ButtonReadClick();

    QLabel* const IntervalLabel;
    QSlider* const Interval;
    QLabel* const InfoLabel;
    QPlainTextEdit* const Info;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
