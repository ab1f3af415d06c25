#pragma once

#include "Operations.Views.DedicatedBase.h"

class QListWidget;

// Sets and clears the RTS and DTR lines of the printer's port "PP1" or
// "PP2" and reads the state of its lines, on the main or the "PC2" channel.
// A read ticks the lines found active in "Linie do ustawienia". Both lists
// are kept in the state section as the masks "LinesToSet" and
// "LinesToClear".
class TModemLinesView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TModemLinesView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TModemLinesView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    // "PP1" is port 2, "PP2" port 3.
    int PortNumber() const;
    void ButtonSendClick();
    void ButtonReadClick();

    QLabel* const PortLabel;
    QComboBox* const Port;
    QCheckBox* const UsePC2;
    QLabel* const LinesToSetLabel;
    QListWidget* const LinesToSet;
    QLabel* const LinesToClearLabel;
    QListWidget* const LinesToClear;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
