#pragma once

#include "Operations.Views.CancellableRead.h"

// Runs the printer's hardware self-tests the user ticks and lists each
// result as it comes; the run can be stopped between tests.
class TPrinterTestsView : public TCancellableReadView
{
    Q_OBJECT
public:
    explicit TPrinterTestsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPrinterTestsView"); }

    void CheckAllTests(bool checked);
    void ButtonReadClick();

    QListWidget* const Tests;
    QPlainTextEdit* const Results; // the memo, named as the list shows it
    QPushButton* const SelectAllButton;
    QPushButton* const SelectNoneButton;

protected:
    void ArrangeControls() override;
};
