/*
 * Drives the printer session by hand and shows its traffic. Each button's slot goes through the
 * exception guard into a click method, which works on the application's shared session inside the
 * busy runner; the status and version reads then write their decoded answers to Log. The same box
 * receives the session's own log lines through OnLog, so traffic and answers appear together. The
 * constructor hooks this window into two places outside it, the session's callback and the busy
 * listeners, and the destructor has to unhook both.
 */
#include "App.Console.h"

#include "App.ExceptionGuard.h"
#include "App.Session.h"
#include "Common.Format.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.h"
#include "Protocol.Commands.ExtendedStatus.h"
#include "Protocol.Commands.ReadVersion.h"
#include "Protocol.Encoding.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.CaptionButton.h"
#include "UI.MonospacedFont.h"
#include "UI.ScreenFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

namespace ConsoleGuard = App::ExceptionGuard;
namespace KonsolaKeys = Configuration::Konsola;

QString YesNo(bool value)
{
    return value ? Translate("Tak") : Translate("Nie");
}

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent)
{
    auto* button = new TCaptionButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

} // namespace

// The members are initialised in the order the header declares them, not the order written here,
// so TopPanel and BottomBar must stay declared before the controls that take them as parent.
TMainForm::TMainForm(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , TopPanel(new QWidget(this))
    , OpenBtn(NewButton("OpenBtn", TRANSLATABLE("Otwórz"), TopPanel))
    , CloseBtn(NewButton("CloseBtn", TRANSLATABLE("Zamknij"), TopPanel))
    , DleBtn(NewButton("DleBtn", TRANSLATABLE("Status DLE"), TopPanel))
    , EnqBtn(NewButton("EnqBtn", TRANSLATABLE("Status ENQ"), TopPanel))
    , SubBtn(NewButton("SubBtn", TRANSLATABLE("Status SUB"), TopPanel))
    , DialectCombo(new QComboBox(TopPanel))
    , VersionBtn(NewButton("VersionBtn", TRANSLATABLE("Odczytaj wersję"), TopPanel))
    , BottomBar(new QWidget(this))
    , ClearLogChk(new QCheckBox(QString::fromUtf8(TRANSLATABLE("Czyść log")), BottomBar))
    , Log(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TMainForm"));
    // Ends with the program's name, so the window system adds it no second time.
    setWindowTitle(QStringLiteral(TRANSLATABLE("Diagnostyka - Pelmar 3")));
    resize(764, 481);
    UI::ScreenFit::CentreOnScreen(*this);

    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(48);
    DialectCombo->setObjectName(QStringLiteral("DialectCombo"));
    DialectCombo->addItems({ QStringLiteral("ORVANTA"), QStringLiteral(TRANSLATABLE("ORVANTA zgodny")) });
    auto* top = new QHBoxLayout(TopPanel);
    // The casts give the braced list a single element type, which the loop needs; the pointers
    // themselves are of two classes.
    for (QWidget* control : { static_cast<QWidget*>(OpenBtn), static_cast<QWidget*>(CloseBtn),
             static_cast<QWidget*>(DleBtn), static_cast<QWidget*>(EnqBtn), static_cast<QWidget*>(SubBtn),
             static_cast<QWidget*>(DialectCombo), static_cast<QWidget*>(VersionBtn) })
        top->addWidget(control);
    top->addStretch(1);

    BottomBar->setObjectName(QStringLiteral("BottomBar"));
    BottomBar->setFixedHeight(24);
    ClearLogChk->setObjectName(QStringLiteral("ClearLogChk"));
    auto* bottom = new QHBoxLayout(BottomBar);
    bottom->setContentsMargins(4, 0, 4, 0);
    bottom->addWidget(ClearLogChk);
    bottom->addStretch(1);

    Log->setObjectName(QStringLiteral("Log"));
    Log->setReadOnly(true);
    Log->setLineWrapMode(QPlainTextEdit::NoWrap);
    Log->setFont(UI::MonospacedFont::Font(QStringLiteral("Consolas")));
    Log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TopPanel);
    layout->addWidget(Log, 1);
    layout->addWidget(BottomBar);

    DialectCombo->setCurrentIndex(0);
    // This assignment replaces a callback set earlier. The lambda keeps a bare pointer to this
    // window, so it must not stay in the session once the window is destroyed.
    App::Session::Session().OnLog = [this](const QString& text) {
        Log->appendPlainText(
            QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("  ") + text);
    };
    // setChecked does not emit clicked, so loading the stored choice writes nothing back to the
    // configuration.
    ClearLogChk->setChecked(
        Configuration::Config().ReadBool(KonsolaKeys::Section, KonsolaKeys::CzyscLogPrzedKomunikacja, false));
    // Acts on the change to busy and not on the return to idle, so what an action logged stays
    // readable after it ends.
    FBusyListener = Operations::Views::Busy::AddBusyListener([this](bool busy) {
        if (busy && ClearLogChk->isChecked())
            Log->clear();
    });

    connect(ClearLogChk, &QCheckBox::clicked, this, ConsoleGuard::Slot([this] {
        Configuration::Config().WriteBool(
            KonsolaKeys::Section, KonsolaKeys::CzyscLogPrzedKomunikacja, ClearLogChk->isChecked());
    }));
    connect(OpenBtn, &QPushButton::clicked, this, ConsoleGuard::Slot([this] { OpenClick(); }));
    connect(CloseBtn, &QPushButton::clicked, this, ConsoleGuard::Slot([this] { CloseClick(); }));
    connect(DleBtn, &QPushButton::clicked, this, ConsoleGuard::Slot([this] { DleClick(); }));
    connect(EnqBtn, &QPushButton::clicked, this, ConsoleGuard::Slot([this] { EnqClick(); }));
    connect(SubBtn, &QPushButton::clicked, this, ConsoleGuard::Slot([this] { SubClick(); }));
    connect(VersionBtn, &QPushButton::clicked, this, ConsoleGuard::Slot([this] { VersionClick(); }));

    // Comes last, when the controls and their Polish captions exist.
    Translation::UI::TranslateComponent(this);
}

TMainForm::~TMainForm()
{
    // The check keeps the destructor from calling Session() when the session is already gone;
    // there is then no callback to clear.
    if (App::Session::SessionExists())
        App::Session::Session().OnLog = nullptr;
    Operations::Views::Busy::RemoveBusyListener(FBusyListener);
}

// Adds no time stamp, which sets decoded answers apart from the session's log lines.
void TMainForm::AppendLine(const QString& line)
{
    Log->appendPlainText(line);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The console frees itself on close; its own read still writes to it.
    if (Operations::Views::Busy::IsRunningWithin(this)) {
        // Ignoring the event keeps the window open; the user can close it once the read has ended.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TMainForm::OpenClick()
{
    Operations::Views::Busy::RunBusyDisabling(OpenBtn, [] { App::Session::OpenSession(); });
}

void TMainForm::CloseClick()
{
    Operations::Views::Busy::RunBusyDisabling(CloseBtn, [] { App::Session::Session().Close(); });
}

void TMainForm::DleClick()
{
    Operations::Views::Busy::RunBusyDisabling(DleBtn, [this] {
        const TDleStatus status = App::Session::Session().ReadDleStatus(true);
        // The %s are filled in argument order, so a translation has to keep the three answers in
        // this sequence.
        AppendLine(Common::Format(Translate("DLE: online=%s, brak papieru=%s, błąd urządzenia=%s"),
            YesNo(status.OnLine), YesNo(status.OutOfPaper), YesNo(status.DeviceError)));
    });
}

void TMainForm::EnqClick()
{
    Operations::Views::Busy::RunBusyDisabling(EnqBtn, [this] {
        const TEnqStatus status = App::Session::Session().ReadEnqStatus(true);
        AppendLine(Common::Format(
            Translate("ENQ: fiskalna=%s, ostatnia komenda OK=%s, paragon otwarty=%s, ostatni paragon OK=%s"),
            YesNo(status.PrinterIsFiscal), YesNo(status.LastCommandOK), YesNo(status.ReceiptIsOpen),
            YesNo(status.LastReceiptOK)));
    });
}

void TMainForm::SubClick()
{
    // Declared outside so that the busy run covers the exchange and the decoding, while the
    // printing follows it. The lambda refers to this local, which relies on the runner finishing
    // the action before it returns.
    QStringList lines;
    Operations::Views::Busy::RunBusyDisabling(SubBtn, [&] {
        TDeviceSession& session = App::Session::Session();
        const QByteArray answer = session.ReadExtendedStatus(true);
        lines = Protocol::Commands::ExtendedStatus::DescribeExtendedStatus(
            Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()));
    });
    AppendLine(Translate("SUB: status rozszerzony"));
    for (const QString& line : lines)
        AppendLine(QStringLiteral("  ") + line);
}

void TMainForm::VersionClick()
{
    // Index 1 is the second entry added in the constructor, the compatible dialect; another index,
    // -1 for no selection included, means pdOrvanta. The choice is read once, before the busy run,
    // so the request, the parsing and the printed fields agree even if the combo box changes
    // meanwhile.
    const auto dialect = TProtocolDialect(DialectCombo->currentIndex() == 1 ? pdOrvantaCompatible : pdOrvanta);
    TVersionInfo info;
    Operations::Views::Busy::RunBusyDisabling(VersionBtn, [&] {
        TDeviceSession& session = App::Session::Session();
        // The two flags tell that the request carries check digits and that the answer is read
        // without them.
        const QByteArray answer
            = session.SendAndReceive(Protocol::Commands::ReadVersion::BuildVersionRequest(dialect), true, false);
        info = Protocol::Commands::ReadVersion::ParseVersionAnswer(
            dialect, Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()));
    });
    const QString blank = QStringLiteral(" ");
    // TVersionInfo serves both dialects, and each branch prints the fields that belong to its own.
    if (dialect == pdOrvanta) {
        AppendLine(Translate("Wersja modułu fiskalnego:") + blank + info.FiscalModuleVersion);
        AppendLine(Translate("Wersja modułu aplikacyjnego:") + blank + info.ApplicationModuleVersion);
        AppendLine(Translate("Typ mechanizmu drukującego:") + blank + info.PrintingDeviceType);
    } else {
        AppendLine(Translate("Typ drukarki:") + blank + info.PrinterType);
        AppendLine(Translate("Wersja oprogramowania:") + blank + info.ProgramVersion);
    }
}
