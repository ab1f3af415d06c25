// The tunnel, notification and console views as the operations window shows
// them: every control drawn, none lying over another.
#include "Operations.Views.Console.h"
#include "Operations.Views.Notifications.h"
#include "Operations.Views.TransmissionTunneling.h"
#include "Operations.Views.TransmissionTunnelingTest.h"
#include "Screenshot.h"
#include "TunnelingTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace TunnelingTest;

namespace {

// About the room the operations window gives a view.
constexpr QSize ViewArea(680, 640);

class TunnelLayoutTest : public TunnelViewTest
{
protected:
    // Builds one view, shows it at the window's size and hands its controls to both checks. The
    // caller supplies the list because each view type has its own members.
    template <typename TView>
    void Check(int operationId, const QString& name, const std::function<QList<QWidget*>(TView&)>& controlsOf)
    {
        auto view = Make<TView>(operationId);
        ASSERT_NE(view, nullptr);
        view->resize(ViewArea);
        // Shown before anything is measured, because Qt settles a layout's geometry by the time
        // the widget is shown.
        view->show();
        const QList<QWidget*> controls = controlsOf(*view);
        // A list of plain pointers does not convert to a list of const pointers, so a new one is
        // built from the iterators.
        AppTest::CheckScreenshot(*view, name, QList<const QWidget*>(controls.begin(), controls.end()));
        // Each pair is compared once. Geometry is relative to the parent widget, so the comparison
        // holds only for controls that share a parent. Controls that merely touch pass: columns 0
        // to 9 and 10 to 19 have no pixel in common.
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << name.toStdString() << ": " << controls[i]->objectName().toStdString() << " lies over "
                    << controls[j]->objectName().toStdString();
    }
};

// The lists are kept by hand. A control added to a view is checked only after it is added here
// too, and a container must not be listed beside its own children, whose coordinates start from a
// different origin.
TEST_F(TunnelLayoutTest, EveryControlShowsInItsPlace)
{
    Check<TTransmissionTunnelingView>(75, QStringLiteral("TransmissionTunneling"), [](TTransmissionTunnelingView& v) {
        return QList<QWidget*> { v.Title, v.FunctionTypeLabel, v.FunctionType, v.PortLabel, v.Port, v.QueueLabel,
            v.Queue, v.ConnectionTypeLabel, v.ConnectionType, v.ConnectionStringLabel, v.ConnectionString,
            v.BytesCountLabel, v.BytesCount, v.UsePC2, v.DataLabel, v.Data, v.ButtonSend, v.ButtonRead };
    });
    Check<TTransmissionTunnelingTestView>(
        79, QStringLiteral("TransmissionTunnelingTest"), [](TTransmissionTunnelingTestView& v) {
            return QList<QWidget*> { v.Title, v.PortLabel, v.Port, v.DataTypeLabel, v.DataType, v.ModeLabel, v.Mode,
                v.SizeLabel, v.Size, v.CountLabel, v.Count, v.IntervalLabel, v.Interval, v.UsePC2, v.LogLabel, v.Log,
                v.ButtonTest, v.CancelButton };
        });
    Check<TNotificationsView>(80, QStringLiteral("Notifications"), [](TNotificationsView& v) {
        return QList<QWidget*> { v.Title, v.FlagsLabel, v.Flags, v.SpecialFlag0, v.SpecialFlag1, v.ActionLabel,
            v.Action, v.AutoReceive, v.ClearQueues, v.Received, v.ButtonSend, v.ButtonRead };
    });
    Check<TConsoleView>(89, QStringLiteral("Console"), [](TConsoleView& v) {
        return QList<QWidget*> { v.Title, v.ConsoleTypeLabel, v.ConsoleType, v.UsePC2, v.Active, v.OpenConsole,
            v.CloseConsole, v.ConsoleInputLabel, v.ConsoleInput, v.ConsoleEcho, v.ConsoleTextLabel, v.ConsoleText,
            v.ButtonRead, v.ButtonSend, v.ButtonCancel };
    });
}

} // namespace
