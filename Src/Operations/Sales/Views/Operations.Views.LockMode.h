#pragma once

#include "Operations.Views.SalesView.h"

// Switches the printer's lock mode on or off with its main and information
// texts, both kept in the settings file whole.
class TLockModeView : public TSalesView
{
    Q_OBJECT
public:
    explicit TLockModeView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TLockModeView"); }

    void SaveState() override;
    void LoadState() override;
    void ButtonSendClick();

    QLabel* const ActionLabel;
    QComboBox* const Action;
    QLabel* const MainTextLabel;
    QPlainTextEdit* const MainText;
    QLabel* const InfoTextLabel;
    QPlainTextEdit* const InfoText;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::LockMode {

// A memo's text: its lines joined by CR LF, no break after the last.
QString MemoLinesText(const QPlainTextEdit* memo);
void SetMemoLinesText(QPlainTextEdit* memo, const QString& text);

// The settings value of a memo's text: the readable line notation (line
// breaks by name, "<" escaped) with its blanks at either end kept; and back.
QString EncodeStoredText(const QString& text);
QString DecodeStoredText(const QString& value);

} // namespace Operations::Views::LockMode
