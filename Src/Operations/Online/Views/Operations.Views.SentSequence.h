#pragma once

#include "Operations.Views.DedicatedBase.h"

class QGroupBox;

// An editor of raw control sequences in the readable notation: control
// characters inserted by button, a frame's check digits renewed, sequences
// kept in ".seq" files (their bytes only) or on the clipboard, and the bytes
// sent to the printer unframed, with no answer read. The memo's lines are
// kept in the state section as "Sekw_Linie" and "Sekw_<i>".
class TSentSequenceView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TSentSequenceView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSentSequenceView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void AfterLoadState() override;
    // The last sequence the session sent, with its secrets already masked.
    void Activate() override;

    // Replaces the memo's selection (or inserts at the caret) with the text.
    void InsertText(const QString& text);
    void SpecialCharClick(int tag);
    void InsertCharClick();
    void CRCClick();
    void ClearButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();
    void ButtonSendClick();

    QPushButton* const ClearButton;
    QPushButton* const LoadButton;
    QPushButton* const SaveButton;
    QPushButton* const CopyButton;
    QPushButton* const PasteButton;
    QPlainTextEdit* const Sequence;
    QGroupBox* const GroupInsert;
    QPushButton* const InsertESC;
    QPushButton* const InsertCR;
    QPushButton* const InsertENQ;
    QPushButton* const InsertDLE;
    QPushButton* const InsertBEL;
    QPushButton* const InsertCAN;
    QLineEdit* const Code;
    QPushButton* const InsertChar;
    QPushButton* const CRC;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
