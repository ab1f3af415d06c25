#pragma once

#include "Operations.Views.ApplicationControl.h"

// The controlling end ("PC") of the exchange, with "^s": starts or cancels a
// transaction of the PC2 application, tells it that confirmations may be
// printed, or reads the transaction's status.
class TPC2ApplicationControlView : public TApplicationControlView
{
    Q_OBJECT
public:
    explicit TPC2ApplicationControlView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPC2ApplicationControlView"); }

protected:
    QByteArray BuildCommand(int codePage) const override;
    QStringList DecodeAnswer(const QString& answer) const override;
    // Function 1 ("2 - Odczytaj status transakcji") reads; the others send.
    bool FunctionReads(int functionIndex) const override { return functionIndex == 1; }
    void ArrangeControls() override;
};
