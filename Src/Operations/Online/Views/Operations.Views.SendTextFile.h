#pragma once

#include "Common.TextFile.h"
#include "Operations.Views.DedicatedBase.h"

// Sends the lines of a text, each decoded from the readable notation and
// written raw as one write, with nothing between them; the text comes from
// and goes to plain text files. The memo's lines are kept in the state
// section as "Linie" and "L_<i>".
class TSendTextFileView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TSendTextFileView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSendTextFileView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void AfterLoadState() override;

    void LoadButtonClick();
    // Writes in the encoding of the last load (Windows-1250 before any).
    void SaveButtonClick();
    void ButtonSendClick();

    QPushButton* const LoadButton;
    QPushButton* const SaveButton;
    QPlainTextEdit* const TextFile;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    Common::TextFile::TTextEncoding FEncoding = Common::TextFile::TTextEncoding::Windows1250;
};
