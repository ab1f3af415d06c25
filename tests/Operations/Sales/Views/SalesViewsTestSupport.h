#pragma once

#include "AppTestSupport.h"
#include "ModalAnswerer.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.Sales.h"
#include "TestValues.h"
#include "UI.StringGrid.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QWidget>

namespace SalesTest {

// The settings file written and read again, as after a restart.
inline void Restart()
{
    Configuration::Config().Flush();
    Configuration::FreeConfig();
}

inline void NoErrors(const QStringList& errors)
{
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// "Łódź" in Mazovia, as the printer gets it.
inline QByteArray Lodz()
{
    return QByteArray("\x9C\xA2"
                      "d\xA6");
}

// The message of the box the action shows, which is answered with OK.
template <typename TAction> QString ErrorOf(TAction action)
{
    QString message;
    TModalAnswerer answerer;
    answerer.Then(AppTest::Press(QDialog::Accepted, &message));
    action();
    return message;
}

using ::U;

using AppTest::Choose;

// Fills the data rows from the first, one list of cells per row.
inline void SetRows(TStringGrid* grid, const QList<QStringList>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        for (int col = 0; col < rows[i].size(); ++col)
            grid->SetCells(col, grid->FixedRows() + i, rows[i][col]);
}

inline QStringList Row(const TStringGrid* grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->ColCount(); ++col)
        cells << grid->Cells(col, row);
    return cells;
}

inline QString LineNumberKey(const char* viewClass)
{
    return Configuration::Config().ReadString(
        QStringLiteral("Operacja.") + QLatin1String(viewClass), QStringLiteral("LineNumber"), QStringLiteral("<none>"));
}

// The sales views against the scripted printer, on an empty settings file;
// errors of clicks collected.
class SalesViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        AppTest::ResetSettings();
        Operations::Views::Sales::RegisterSalesViews();
        AppTest::TScriptedSessionTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    // The view of the operation as the operations window makes it: its
    // stored state loaded; its owner frees it.
    template <typename TView> TView* Make(int operationId)
    {
        return AppTest::MakeOperationView<TView>(operationId, &Owner, &Session).release();
    }

    // Those from the one numbered from on (counted from 0).
    QList<QByteArray> SentSince(qsizetype from) const { return Sent().mid(from); }

    QWidget Owner;
};

} // namespace SalesTest
