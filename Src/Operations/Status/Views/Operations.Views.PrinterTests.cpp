/*
 * Lets the user tick tests, runs them on the printer and adds each result line to the memo as it
 * arrives. The tests are identified by position alone: table entry, list row and element of the
 * ticked array share one index. RunRead of the base class frames the run, while RunTests gets one
 * callback that asks whether to stop and one that shows a line.
 */
#include "Operations.Views.PrinterTests.h"

#include "App.ExceptionGuard.h"
#include "Protocol.Commands.PrinterTests.h"
#include "Translation.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
namespace PrinterTests = Protocol::Commands::PrinterTests;

namespace {

// Keeps the order of PrinterTestTable, on which the meaning of each row in the list depends.
QStringList Captions()
{
    QStringList captions;
    for (const TPrinterTest& test : PrinterTests::PrinterTestTable)
        captions << QString::fromUtf8(test.Caption);
    return captions;
}

} // namespace

// Results is a second pointer to the memo the base class has already created, not another widget.
TPrinterTestsView::TPrinterTestsView(QWidget* owner)
    : TCancellableReadView(owner, QStringLiteral(TRANSLATABLE("Testy drukarki")),
        QStringLiteral(TRANSLATABLE("Wyniki testów")), QStringLiteral(TRANSLATABLE("Testuj")), false)
    , Tests(AddCheckList(QStringLiteral("Tests"), Captions()))
    , Results(Data)
    , SelectAllButton(
          AddSmallButton(QStringLiteral("SelectAllButton"), QStringLiteral(TRANSLATABLE("Zaznacz wszystkie"))))
    , SelectNoneButton(
          AddSmallButton(QStringLiteral("SelectNoneButton"), QStringLiteral(TRANSLATABLE("Odznacz wszystkie"))))
{
    // The label and the memo come from the base class and take the object names of this view here.
    DataLabel->setObjectName(QStringLiteral("ResultsLabel"));
    Data->setObjectName(QStringLiteral("Results"));
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(SelectAllButton, &QPushButton::clicked, this, Slot([this] { CheckAllTests(true); }));
    connect(SelectNoneButton, &QPushButton::clicked, this, Slot([this] { CheckAllTests(false); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ArrangeControls();
}

void TPrinterTestsView::CheckAllTests(bool checked)
{
    SetAllChecked(Tests, checked);
}

void TPrinterTestsView::ButtonReadClick()
{
    // The ticks are copied before the run, so a box changed while the tests are going on does not
    // affect them. The size has to follow the number of tests: a row beyond the 27th would be
    // listed but not passed on.
    std::array<bool, 27> ticked {};
    for (std::size_t row = 0; row < ticked.size(); ++row)
        ticked[row] = IsChecked(Tests, int(row));
    RunRead([&](TDeviceSession& session) {
        PrinterTests::RunTests(
            session, ticked, [this] { return Cancelled(); }, [this](const QString& line) { ShowAndPump({ line }); });
    });
}

void TPrinterTestsView::ArrangeControls()
{
    const int full = qMax(0, width() - 2 * Margin);
    // The list is 14 * 17 + 6 = 244 pixels high and starts at 24, so it ends at 268 and the small
    // buttons stand at 272. The memo gets what is left below them.
    Tests->setGeometry(Margin, 24, full, 14 * 17 + 6);
    const int buttonsTop = Tests->y() + Tests->height() + 4;
    SelectAllButton->move(Margin, buttonsTop);
    SelectNoneButton->move(SelectAllButton->x() + SelectAllButton->width() + Margin, buttonsTop);
    ArrangeMemoAndButtons(buttonsTop + SelectAllButton->height() + 4);
}
