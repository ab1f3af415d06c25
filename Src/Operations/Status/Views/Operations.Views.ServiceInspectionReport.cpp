/*
 * Prints a service inspection report, either the one the printer generates or one composed here
 * from the entered fields. The report type governs both the enabled state of the fields and the
 * way the commands are built. Sending copies the inputs into a parameter block, finds the line
 * width for a composed report, builds and checks the commands, then executes them in order. The
 * printer is used only inside the busy runner.
 */
#include "Operations.Views.ServiceInspectionReport.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.PrinterInfo.h"
#include "Protocol.Commands.Reports.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// Index of the composed report in the ReportType list; reordering the items there means changing
// this too.
constexpr int Composed = 1;

} // namespace

TServiceInspectionReportView::TServiceInspectionReportView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raport z przeglądów serwisowych")))
    , ReportTypeLabel(AddLabel(QStringLiteral("ReportTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj raportu"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"),
          { QStringLiteral(TRANSLATABLE("Raport wygenerowany przez urządzenie")),
              QStringLiteral(TRANSLATABLE("Raport wydrukowany jako wydruk niefiskalny")) },
          0))
    , ServiceLabel(AddLabel(QStringLiteral("ServiceLabel"), QStringLiteral(TRANSLATABLE("Nazwa serwisu"))))
    , Service(AddEdit(QStringLiteral("Service"), QString()))
    , ServicemanLabel(AddLabel(QStringLiteral("ServicemanLabel"), QStringLiteral(TRANSLATABLE("Imię i nazwisko"))))
    , Serviceman(AddEdit(QStringLiteral("Serviceman"), QString()))
    , ServicemanIdLabel(
          AddLabel(QStringLiteral("ServicemanIdLabel"), QStringLiteral(TRANSLATABLE("Identyfikator serwisanta"))))
    , ServicemanId(AddEdit(QStringLiteral("ServicemanId"), QString()))
    , InspectionResultLabel(
          AddLabel(QStringLiteral("InspectionResultLabel"), QStringLiteral(TRANSLATABLE("Wynik przeglądu"))))
    , InspectionResult(AddCombo(QStringLiteral("InspectionResult"),
          { QStringLiteral(TRANSLATABLE("Pozytywny")), QStringLiteral(TRANSLATABLE("Negatywny")) }, 0))
    , RemarksLabel(AddLabel(QStringLiteral("RemarksLabel"), QStringLiteral(TRANSLATABLE("Zalecenia"))))
    , Remarks(AddMemo(QStringLiteral("Remarks")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    Remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ReportType, &QComboBox::activated, this, Slot([this] { ReportTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Brings the fields in line with the initial choice: index 0 is the printer's own report, so
    // they start disabled.
    ReportTypeChange();
}

// The fields are disabled and not cleared, so their texts survive a switch to the other type and
// back.
void TServiceInspectionReportView::ReportTypeChange()
{
    const bool composed = ReportType->currentIndex() == Composed;
    for (QWidget* control : std::initializer_list<QWidget*> { Service, ServiceLabel, Serviceman, ServicemanLabel,
             ServicemanId, ServicemanIdLabel, InspectionResult, InspectionResultLabel, Remarks, RemarksLabel })
        control->setEnabled(composed);
}

void TServiceInspectionReportView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // The activated signal comes only from a user's choice, so a type restored from the saved
    // state has to be applied to the fields here.
    ReportTypeChange();
}

void TServiceInspectionReportView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// Splits the memo at line feeds and drops the one empty piece that a closing line feed leaves.
// "a\nb" and "a\nb\n" both give two lines, while "a\n\n" gives "a" and an empty line, so blank
// lines the user typed are kept.
QStringList TServiceInspectionReportView::RemarkLines() const
{
    const QString text = Remarks->toPlainText();
    if (text.isEmpty())
        return {};
    // An empty text has returned already, since splitting it would give one empty line instead of
    // none.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void TServiceInspectionReportView::ButtonSendClick()
{
    TServiceInspectionReportParams params;
    params.FromDevice = ReportType->currentIndex() != Composed;
    params.Service = Service->text();
    params.Serviceman = Serviceman->text();
    params.ServicemanId = ServicemanId->text();
    // The caption as displayed goes into the report, not the index of the choice.
    params.InspectionResult = InspectionResult->currentText();
    params.Remarks = RemarkLines();
    params.ReportDate = Common::Conversions::EncodeDateTime(QDateTime::currentDateTime());
    // The width used unless a composed report finds a better one; it stays when the detection
    // below returns false.
    params.LineCharCount = DefaultLineCharCount;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        // Taken inside the runner, so a failure to get the session passes through it like an error
        // of the sending itself.
        TDeviceSession& session = Device();
        if (!params.FromDevice) {
            // A failing query passes on before anything is printed.
            THeaderDeviceProfile profile = hdp42;
            if (session.DetectOnlineHeaderDevice(profile))
                params.LineCharCount = Protocol::Commands::PrinterInfo::ProfileLineCharCount(profile);
        }
        // The commands are built after the detection, because the line width and the session's
        // code page both enter into them.
        const QList<QByteArray> commands
            = Protocol::Commands::Reports::BuildServiceInspectionReportCommands(params, session.OutputCodePage());
        // Checks the whole list before the first command goes out, so one that cannot be framed
        // does not leave a report half printed.
        Protocol::FrameCheck::CheckAllFramable(commands);
        // A refusal stops the rest; the printout stays as far as it came.
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TServiceInspectionReportView::ArrangeControls()
{
    // The button is laid out first because the memo's lower end is taken from its position in the
    // last line.
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { ReportType }, { ReportTypeLabel });
    LayOutRow(66, { Service, Serviceman }, { ServiceLabel, ServicemanLabel });
    LayOutRow(108, { ServicemanId, InspectionResult }, { ServicemanIdLabel, InspectionResultLabel });
    RemarksLabel->setGeometry(Margin, 150, qMax(0, width() - 2 * Margin), RemarksLabel->height());
    // The remarks start 17 pixels below their label at 150 and take the height that remains above
    // the button.
    StretchDownTo(Remarks, 167, ButtonSend->y());
}
