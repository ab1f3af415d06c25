/*
 * Builds the settings window and carries values between its controls and the configuration.
 * ShowSettings drives one pass: the constructor builds the controls, LoadSettings fills them, the
 * form runs modally, and SaveSettings writes them back only after OK. On OK, done first runs
 * FormCloseQuery, and a failed check keeps the window open, so SaveSettings can rely on checked
 * input. Several choices are stored as the bare index of a list item, which ties the order of
 * those lists to the stored values.
 */
#include "Settings.Form.h"

#include "App.ExceptionGuard.h"
#include "App.Session.h"
#include "App.WindowHooks.h"
#include "Common.Dialogs.h"
#include "Configuration.h"
#include "Configuration.LockPassword.h"
#include "Frame.CommunicationConfig.h"
#include "ImageStore.h"
#include "Styles.SystemMenu.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.Language.h"
#include "UI.RadioGroup.h"
#include "Update.Channel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace Komunikacja = Configuration::Komunikacja;
namespace Wyglad = Configuration::Wyglad;
namespace Aktualizacje = Configuration::Aktualizacje;

namespace {

// In the order of TErrorHandlingMode; the index is the stored value.
const char* const ErrorHandlingTexts[] = {
    TRANSLATABLE("Drukarka raportuje błędy użytkownikowi na wyświetlaczu"),
    TRANSLATABLE("Program odpytuje drukarkę o rezultaty wykonania komend"),
    TRANSLATABLE("Drukarka raportuje błędy i automatycznie odsyła rezultaty wykonania komend"),
    TRANSLATABLE("Drukarka automatycznie odsyła rezultaty wykonania komend"),
    TRANSLATABLE("Drukarka automatycznie odsyła rezultaty wykonania komend, które nie powodują odsyłania danych"),
};
// Follows the table above, so LoadSettings clamps the stored mode to the rows that exist: five
// texts allow 0 to 4.
constexpr int ErrorHandlingCount = int(std::size(ErrorHandlingTexts));
constexpr int MaxStyleRows = 30;

QString SectionKey(const char* name)
{
    return QLatin1String(name);
}

QString Key(const char* name)
{
    return QLatin1String(name);
}

// Accepts null, because a failed check may name no control. A control inside a disabled parent
// counts as disabled too.
bool CanTakeFocus(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

// Creates the controls first and calls FormCreate near the end, because that method works on
// buttons, groups and combo boxes that must already exist. No stored value is read here; that is
// left to LoadSettings.
TSettingsForm::TSettingsForm(QWidget* owner)
    : TModalForm(owner)
{
    setWindowTitle(QStringLiteral("Ustawienia"));
    const auto s = [this](int pixels) { return UI::Modal::Scaled(*this, pixels); };

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    PageControl = new QTabWidget(this);
    mainLayout->addWidget(PageControl, 1);

    // Made without a parent: addTab hands the page to the tab widget, which then owns it. The same
    // goes for the other pages.
    CommunicationTab = new QWidget;
    PageControl->addTab(CommunicationTab, QStringLiteral("Komunikacja"));

    ProtocolsErrorsTab = new QWidget;
    PageControl->addTab(ProtocolsErrorsTab, QStringLiteral("Protokoły i błędy"));

    AppearanceTab = new QWidget;
    PageControl->addTab(AppearanceTab, QStringLiteral("Wygląd"));
    auto* appearanceLayout = new QVBoxLayout(AppearanceTab);
    IconStyleGroup = new TRadioGroup(AppearanceTab);
    IconStyleGroup->setTitle(QStringLiteral("Rodzaj ikon"));
    // The position is the meaning: LoadSettings and SaveSettings take index 1 as simplified icons
    // and anything else as coloured ones.
    IconStyleGroup->SetItems({ QStringLiteral("Kolorowe"), QStringLiteral("Uproszczone (czarno-białe)") });
    IconSizeGroup = new TRadioGroup(AppearanceTab);
    IconSizeGroup->setTitle(QStringLiteral("Rozmiar ikon"));
    // Index 1 stands for small icons when loading and saving, so the two items must keep this
    // order.
    IconSizeGroup->SetItems({ QStringLiteral("Duże"), QStringLiteral("Małe") });
    StyleLabel = new QLabel(QStringLiteral("Styl wyglądu"), AppearanceTab);
    StyleCombo = new QComboBox(AppearanceTab);
    LanguageLabel = new QLabel(QStringLiteral("Język programu"), AppearanceTab);
    LanguageCombo = new QComboBox(AppearanceTab);
    // The index is used directly as the language number, both from GetLanguage and to SetLanguage,
    // so a new language has to go at the position of its number.
    LanguageCombo->addItems({ QStringLiteral("Polski"), QStringLiteral("English") });
    // Each language by its own name, whichever is current.
    UI::Language::KeepAsWritten(LanguageCombo);
    appearanceLayout->addWidget(IconStyleGroup);
    appearanceLayout->addWidget(IconSizeGroup);
    appearanceLayout->addWidget(StyleLabel);
    appearanceLayout->addWidget(StyleCombo);
    appearanceLayout->addWidget(LanguageLabel);
    appearanceLayout->addWidget(LanguageCombo);
    appearanceLayout->addStretch(1);

    BottomPanel = new QWidget(this);
    BottomPanel->setFixedHeight(s(48));
    mainLayout->addWidget(BottomPanel);
    auto* bottomLayout = new QHBoxLayout(BottomPanel);
    bottomLayout->setContentsMargins(s(8), s(8), s(8), s(8));
    bottomLayout->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("OK"), BottomPanel);
    CancelButton = new QPushButton(QStringLiteral("Anuluj"), BottomPanel);
    bottomLayout->addWidget(OKButton);
    bottomLayout->addWidget(CancelButton);
    SetButtonResult(OKButton, UI::Modal::mrOk, true, false);
    SetButtonResult(CancelButton, UI::Modal::mrCancel, false, true);

    auto* protocolsLayout = new QVBoxLayout(ProtocolsErrorsTab);
    auto* probeForm = new QFormLayout;
    ProbeLabel = new QLabel(QStringLiteral("Test dostępności"), ProtocolsErrorsTab);
    ProbeCombo = new QComboBox(ProtocolsErrorsTab);
    // The index itself is stored under TestDostepnosci. Reordering the items would change what
    // existing settings files mean.
    ProbeCombo->addItems({ QStringLiteral("DLE"), QStringLiteral("DLE2 (SUB)") });
    StatusTimeoutLabel = new QLabel(QStringLiteral("Timeout statusu [ms]"), ProtocolsErrorsTab);
    StatusTimeoutEdit = new QLineEdit(ProtocolsErrorsTab);
    probeForm->addRow(ProbeLabel, ProbeCombo);
    probeForm->addRow(StatusTimeoutLabel, StatusTimeoutEdit);
    protocolsLayout->addLayout(probeForm);
    ErrorHandlingGroup = new TRadioGroup(ProtocolsErrorsTab);
    ErrorHandlingGroup->setTitle(QStringLiteral("Tryb obsługi błędów"));
    protocolsLayout->addWidget(ErrorHandlingGroup);
    CommandParamsGroup = new QGroupBox(QStringLiteral("Opcjonalne parametry komend"), ProtocolsErrorsTab);
    auto* paramsForm = new QFormLayout(CommandParamsGroup);
    IgnoredParamLabel = new QLabel(QStringLiteral("Parametr ignorowany"), CommandParamsGroup);
    CashNameLabel = new QLabel(QStringLiteral("Nazwa kasy"), CommandParamsGroup);
    CashierNameLabel = new QLabel(QStringLiteral("Nazwa kasjera"), CommandParamsGroup);
    IgnoredParamEdit = new QLineEdit(CommandParamsGroup);
    CashNameEdit = new QLineEdit(CommandParamsGroup);
    CashierNameEdit = new QLineEdit(CommandParamsGroup);
    paramsForm->addRow(IgnoredParamLabel, IgnoredParamEdit);
    paramsForm->addRow(CashNameLabel, CashNameEdit);
    paramsForm->addRow(CashierNameLabel, CashierNameEdit);
    protocolsLayout->addWidget(CommandParamsGroup);
    ServiceGroup = new QGroupBox(QStringLiteral("Serwis"), ProtocolsErrorsTab);
    auto* serviceForm = new QFormLayout(ServiceGroup);
    LockPasswordLabel = new QLabel(QStringLiteral("Domyślne hasło blokady"), ServiceGroup);
    LockPasswordEdit = new QLineEdit(ServiceGroup);
    // Hides the characters on screen only; text() still returns what was typed, and SaveSettings
    // passes that on.
    LockPasswordEdit->setEchoMode(QLineEdit::Password);
    serviceForm->addRow(LockPasswordLabel, LockPasswordEdit);
    protocolsLayout->addWidget(ServiceGroup);
    protocolsLayout->addStretch(1);

    UpdatesTab = new QWidget;
    const int updatesIndex = PageControl->addTab(UpdatesTab, QStringLiteral("Aktualizacje"));
    auto* updatesLayout = new QVBoxLayout(UpdatesTab);
    AutoCheckUpdatesCheck
        = new QCheckBox(QStringLiteral("Automatycznie sprawdzaj dostępność aktualizacji programu"), UpdatesTab);
    updatesLayout->addWidget(AutoCheckUpdatesCheck);
    updatesLayout->addStretch(1);
    // The page is hidden, not left out, when no update channel is available. The check box
    // therefore always exists, and loading and saving need no special case.
    PageControl->setTabVisible(updatesIndex, Update::Channel::IsAvailable());

    // Must come before the height is worked out below, since the icons assigned here can enlarge
    // the buttons' size hints. The s(16) there covers the panel's top and bottom margins of s(8)
    // each: at a scale of one, a button 40 high needs 40 + 16 = 56, which wins over 48.
    FormCreate();
    // Room for the buttons with their pictures.
    BottomPanel->setFixedHeight(
        qMax(s(48), qMax(OKButton->sizeHint().height(), CancelButton->sizeHint().height()) + s(16)));
    resize(s(620), s(640));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window in the part of the screen left free by task bars. The area's own left
        // and top are added because they need not be 0 on a second screen. With an area of 1920 x
        // 1040 at 0,0 and a window of 620 x 640 the corner lands at 650,200.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

// Adds the parts made at run time: one communication frame per channel, the button icons, and the
// items of the error handling and style lists. Called once by the constructor; a second call would
// add the pages and styles again.
void TSettingsForm::FormCreate()
{
    FChannelPages = new QTabWidget(CommunicationTab);
    auto* communicationLayout = new QVBoxLayout(CommunicationTab);
    communicationLayout->setContentsMargins(0, 0, 0, 0);
    communicationLayout->addWidget(FChannelPages);

    FPCTab = new QWidget;
    FChannelPages->addTab(FPCTab, QStringLiteral("PC"));
    FPC2Tab = new QWidget;
    FChannelPages->addTab(FPC2Tab, QStringLiteral("PC2"));

    FCommFrame = new TCommunicationConfigFrame(FPCTab);
    FCommFrame->setObjectName(QStringLiteral("CommConfigFramePC"));
    // Each frame is bound to its channel here, before LoadSettings asks it to load anything. The
    // two frames are of one class and differ only by object name and channel.
    FCommFrame->SetChannel(QLatin1String(App::Session::ChannelPC));
    auto* pcLayout = new QVBoxLayout(FPCTab);
    pcLayout->setContentsMargins(0, 0, 0, 0);
    pcLayout->addWidget(FCommFrame);

    FCommFrame2 = new TCommunicationConfigFrame(FPC2Tab);
    FCommFrame2->setObjectName(QStringLiteral("CommConfigFramePC2"));
    FCommFrame2->SetChannel(QLatin1String(App::Session::ChannelPC2));
    auto* pc2Layout = new QVBoxLayout(FPC2Tab);
    pc2Layout->setContentsMargins(0, 0, 0, 0);
    pc2Layout->addWidget(FCommFrame2);

    // The frame that raises the event is the one overwritten: PC takes over the values of PC2, and
    // the other way round in the next line. Only the frames are involved at this point; the
    // configuration changes when SaveSettings runs.
    FCommFrame->OnCopySettings = [this](TCommunicationConfigFrame*) { FCommFrame->AssignFrom(*FCommFrame2); };
    FCommFrame2->OnCopySettings = [this](TCommunicationConfigFrame*) { FCommFrame2->AssignFrom(*FCommFrame); };

    ImageStore::AssignButtonIcon(OKButton, QStringLiteral("fiscalprinterok"));
    ImageStore::AssignButtonIcon(CancelButton, QStringLiteral("fiscalprintercancel"));

    QStringList errorHandlingItems;
    // The Polish letters take several bytes each in the source text, so the conversion has to be
    // from UTF-8, unlike the plain Latin-1 keys above.
    for (const char* text : ErrorHandlingTexts)
        errorHandlingItems << QString::fromUtf8(text);
    ErrorHandlingGroup->SetItems(errorHandlingItems);

    const QStringList styles = Styles::SystemMenu::StyleNames();
    StyleCombo->addItems(styles);
    // Shows all styles when they fit, within limits: 12 styles give 12 rows, 45 give 30, and an
    // empty list still gives 1.
    StyleCombo->setMaxVisibleItems(qBound(1, int(styles.size()), MaxStyleRows));
}

// Fills the controls from the configuration and brings stored numbers into the range of their
// lists, so that a damaged or hand-edited settings file still gives a usable selection. Has to run
// before the form is shown, as SaveSettings writes back whatever the controls hold.
void TSettingsForm::LoadSettings()
{
    const TConfiguration& config = Configuration::Config();
    const QString komunikacja = SectionKey(Komunikacja::Section);

    FCommFrame->SetConfigString(App::Session::ReadChannelConfig(QLatin1String(App::Session::ChannelPC)));
    FCommFrame->LoadLogging();
    FCommFrame->LoadTypeMemory();
    FCommFrame2->SetConfigString(App::Session::ReadChannelConfig(QLatin1String(App::Session::ChannelPC2)));
    FCommFrame2->LoadLogging();
    FCommFrame2->LoadTypeMemory();

    const int probe = config.ReadInteger(komunikacja, Key(Komunikacja::TestDostepnosci), 0);
    // A value outside the list falls back to the first item: with two items, both -1 and 2 select
    // DLE.
    ProbeCombo->setCurrentIndex(probe >= 0 && probe < ProbeCombo->count() ? probe : 0);
    StatusTimeoutEdit->setText(QString::number(config.ReadInteger(
        komunikacja, Key(Komunikacja::CzasOczekiwaniaStatusu), Komunikacja::DefaultCzasOczekiwaniaStatusu)));
    const int mode = config.ReadInteger(komunikacja, Key(Komunikacja::TrybObslugiBledow), 0);
    // Clamped to the nearest end, unlike the probe above: 7 selects the last mode, 4, and -1
    // selects 0.
    ErrorHandlingGroup->SetItemIndex(qBound(0, mode, ErrorHandlingCount - 1));
    IgnoredParamEdit->setText(config.ReadString(komunikacja, Key(Komunikacja::IgnorowanyParametr), QString()));
    CashNameEdit->setText(config.ReadString(komunikacja, Key(Komunikacja::OpcjonalnaNazwaKasy), QString()));
    CashierNameEdit->setText(config.ReadString(komunikacja, Key(Komunikacja::OpcjonalnaNazwaKasjera), QString()));
    LockPasswordEdit->setText(Configuration::LockPassword::Value());

    const QString wyglad = SectionKey(Wyglad::Section);
    IconStyleGroup->SetItemIndex(config.ReadBool(wyglad, Key(Wyglad::IkonyUproszczone), false) ? 1 : 0);
    IconSizeGroup->SetItemIndex(config.ReadBool(wyglad, Key(Wyglad::IkonyMale), false) ? 1 : 0);
    // MatchFixedString compares the whole name ignoring case. If the active style is not in the
    // list, the index becomes -1 and nothing is selected; SaveSettings then leaves the style
    // alone.
    StyleCombo->setCurrentIndex(StyleCombo->findText(Styles::SystemMenu::ActiveStyleName(), Qt::MatchFixedString));
    // Shows the language in use now, asked from the translation unit and not read from the
    // configuration here.
    LanguageCombo->setCurrentIndex(Translation::GetLanguage());
    AutoCheckUpdatesCheck->setChecked(config.ReadBool(SectionKey(Aktualizacje::Section),
        Key(Aktualizacje::SprawdzajAutomatycznie), Aktualizacje::DefaultSprawdzajAutomatycznie));

    PageControl->setCurrentWidget(CommunicationTab);
    FChannelPages->setCurrentWidget(FPCTab);
}

// Checks one channel's frame and, on failure, brings its page to the front before the warning, so
// the user sees the controls the message is about. Focus is set only after the message has been
// closed, and only if the frame named a control that can take it. Returns true without touching
// the pages when the frame is valid.
bool TSettingsForm::ValidateChannel(TCommunicationConfigFrame& frame, QWidget* tab, const char* channelPrefix)
{
    QString errMsg;
    QWidget* errControl = nullptr;
    if (frame.Validate(errMsg, errControl))
        return true;
    PageControl->setCurrentWidget(CommunicationTab);
    FChannelPages->setCurrentWidget(tab);
    // The prefix and the message are translated separately and then joined, so each needs its own
    // entry in the translations. The prefix brings its own dash and trailing blank.
    TDialog::ShowWarning(Translate(QString::fromUtf8(channelPrefix)) + Translate(errMsg));
    if (CanTakeFocus(errControl))
        errControl->setFocus();
    return false;
}

// True when the input may be saved. The checks run in the order PC, PC2, status timeout and stop
// at the first failure, so the user gets one warning at a time and lands on the page it concerns.
bool TSettingsForm::FormCloseQuery()
{
    if (!ValidateChannel(*FCommFrame, FPCTab, TRANSLATABLE("Kanał PC — ")))
        return false;
    if (!ValidateChannel(*FCommFrame2, FPC2Tab, TRANSLATABLE("Kanał PC2 — ")))
        return false;
    bool isNumber = false;
    // Surrounding blanks are allowed: " 500 " gives 500. Empty text, "1.5", "0x1F" and numbers too
    // large for an int clear isNumber; 0 and negative numbers parse, but are refused by the second
    // half of the test.
    const int timeout = StatusTimeoutEdit->text().trimmed().toInt(&isNumber, 10);
    if (!isNumber || timeout <= 0) {
        PageControl->setCurrentWidget(ProtocolsErrorsTab);
        TDialog::ShowWarning(QStringLiteral("Timeout statusu [ms] musi być dodatnią liczbą."));
        if (CanTakeFocus(StatusTimeoutEdit))
            StatusTimeoutEdit->setFocus();
        return false;
    }
    return true;
}

// Only OK is checked, so a window with invalid input can still be cancelled. Returning without
// calling the base class is what keeps the window open after a failed check.
void TSettingsForm::done(int result)
{
    if (result == UI::Modal::mrOk && !FormCloseQuery())
        return;
    TModalForm::done(result);
}

// Logging options are saved for either kind of channel, but the type memory only for one that has
// been set up. The empty string written for the other kind is what LoadSettings will hand back to
// the frame next time.
void TSettingsForm::SaveChannel(TCommunicationConfigFrame& frame, const QString& channel)
{
    // A channel nobody set up stays empty, not the link its controls show.
    const bool unconfigured = frame.IsUnconfigured();
    App::Session::WriteChannelConfig(channel, unconfigured ? QString() : frame.ConfigString());
    frame.SaveLogging();
    if (!unconfigured)
        frame.SaveTypeMemory();
}

// Writes every page to the configuration and applies icons, style and language to the running
// program at once. Expects input that has passed FormCloseQuery; it shows no warnings of its own.
// ShowSettings flushes the configuration afterwards.
void TSettingsForm::SaveSettings()
{
    TConfiguration& config = Configuration::Config();
    SaveChannel(*FCommFrame, QLatin1String(App::Session::ChannelPC));
    SaveChannel(*FCommFrame2, QLatin1String(App::Session::ChannelPC2));

    const QString komunikacja = SectionKey(Komunikacja::Section);
    // A combo box without a selection reports -1, which is stored as 0, the first item. The error
    // handling mode below is treated the same way.
    config.WriteInteger(komunikacja, Key(Komunikacja::TestDostepnosci), qMax(0, ProbeCombo->currentIndex()));
    bool isNumber = false;
    // Parsed exactly as in FormCloseQuery, so after OK the number is valid; the default below only
    // matters if this method is called without that check. The two places should be changed
    // together.
    const int timeout = StatusTimeoutEdit->text().trimmed().toInt(&isNumber, 10);
    config.WriteInteger(komunikacja, Key(Komunikacja::CzasOczekiwaniaStatusu),
        isNumber ? timeout : Komunikacja::DefaultCzasOczekiwaniaStatusu);
    config.WriteInteger(komunikacja, Key(Komunikacja::TrybObslugiBledow), qMax(0, ErrorHandlingGroup->ItemIndex()));
    config.WriteString(komunikacja, Key(Komunikacja::IgnorowanyParametr), IgnoredParamEdit->text().trimmed());
    config.WriteString(komunikacja, Key(Komunikacja::OpcjonalnaNazwaKasy), CashNameEdit->text().trimmed());
    config.WriteString(komunikacja, Key(Komunikacja::OpcjonalnaNazwaKasjera), CashierNameEdit->text().trimmed());
    // Not trimmed, unlike the three texts above: blanks at either end of the password are passed
    // on as typed.
    Configuration::LockPassword::SetValue(LockPasswordEdit->text());

    const QString wyglad = SectionKey(Wyglad::Section);
    const bool simpleIcons = IconStyleGroup->ItemIndex() == 1;
    const bool smallIcons = IconSizeGroup->ItemIndex() == 1;
    config.WriteBool(wyglad, Key(Wyglad::IkonyUproszczone), simpleIcons);
    config.WriteBool(wyglad, Key(Wyglad::IkonyMale), smallIcons);
    // There may be no image store; the choice is then only kept in the configuration.
    if (TImageStore* store = ImageStore::Store()) {
        store->ApplyIconStyle(simpleIcons);
        store->ApplyIconSize(smallIcons);
    }

    // Without a selection both the running style and the stored name stay as they are.
    if (StyleCombo->currentIndex() >= 0) {
        const QString style = StyleCombo->currentText();
        // A style that cannot be switched to leaves the current one.
        if (style.compare(Styles::SystemMenu::ActiveStyleName(), Qt::CaseInsensitive) != 0)
            Styles::SystemMenu::ApplyStyle(style);
        // Stored also when the chosen style was already active and nothing had to be switched.
        config.WriteString(wyglad, Key(Wyglad::Styl), style);
    }

    // The test also protects the cast: an index of -1 would turn into language 255.
    if (LanguageCombo->currentIndex() >= 0)
        Translation::UI::SetLanguage(quint8(LanguageCombo->currentIndex()));

    config.WriteBool(SectionKey(Aktualizacje::Section), Key(Aktualizacje::SprawdzajAutomatycznie),
        AutoCheckUpdatesCheck->isChecked());
}

namespace Settings::Form {

// Makes a fresh form for each call, so nothing typed before a cancel survives to the next opening.
// Translation comes after LoadSettings and so covers the filled form. Returns true only after OK;
// on any other result SaveSettings is not run.
bool ShowSettings()
{
    TSettingsForm form;
    form.LoadSettings();
    Translation::UI::TranslateComponent(&form);
    if (UI::Modal::Execute(form) != UI::Modal::mrOk)
        return false;
    // The form is closed by now but still exists until this function returns, so its controls can
    // be read.
    form.SaveSettings();
    // Written at once, so that a file that cannot be saved is said now and
    // not found out at the end.
    Configuration::Config().Flush();
    return true;
}

// Lets other code open the settings through the hook without knowing this form. The widget passed
// in is ignored, as ShowSettings makes the form without an owner. Called from main before the main
// window is made.
void InstallWindowHook()
{
    App::WindowHooks::SettingsDialog = [](QWidget*) { return ShowSettings(); };
}

} // namespace Settings::Form
