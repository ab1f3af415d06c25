#pragma once

#include "Operations.Views.ReadLines.h"

// Asks the printer for its type and software versions in one of the two
// protocol dialects and lists the answer's fields.
class TReadVersionView : public TReadLinesView
{
    Q_OBJECT
public:
    explicit TReadVersionView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadVersionView"); }

    // The memo is emptied first, so a failed read leaves it empty.
    void ButtonReadClick();
    // A user's choice of dialect empties the memo and disables copying.
    void ProtocolChange();

    QComboBox* const Protocol;
    QLabel* const InformationsLabel; // the result label
    QPlainTextEdit* const Informations; // the result memo
};
