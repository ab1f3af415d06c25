/*
 * Collects the data for a training or fiscalizing entry on three tabs and sends it to the printer.
 * The chosen protocol variant drives the view: it decides which fields are enabled, which tabs are
 * visible and which checks run. Sending goes from the form's own checks, through Params, which
 * copies the controls into a plain structure, to SendAction, which ends with the fiscalization
 * command. The office list and the office code fill each other, with FUpdatingCode stopping the
 * echo. Saving and loading extend the base class with the editors' texts, the date and a special
 * rule for the device category.
 */
#include "Operations.Views.Fiscalization.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.FieldMark.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Header.h"
#include "Protocol.Commands.PrinterSettings.h"
#include "Protocol.Commands.ReadVersion.h"
#include "QRCode.Form.h"
#include "TaxOffices.h"
#include "Translation.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace Fiscalization = Protocol::Commands::Fiscalization;
namespace Fields = Protocol::Commands::Fields;
using App::ExceptionGuard::Slot;

namespace {

// Vertical distance in pixels from the top of a label to the top of the control under it; the page
// layouts add it to each row's label position.
constexpr int LabelToControl = 17;
constexpr int ReadButtonWidth = 44;
constexpr int ReadButtonHeight = 40;
constexpr int SelectorWidth = 180;
constexpr int SelectorHeight = 24;
constexpr int CodeWidth = 100;

// Keys in the view's state section. DeviceCategoryKey has the same text as the object name of the
// DeviceCategory combo; SaveState and LoadState give that entry a treatment of its own.
const QString TekstUrzedu = QStringLiteral("TekstUrzedu");
const QString TekstPunktu = QStringLiteral("TekstPunktu");
const QString DataUprawnien = QStringLiteral("DataUprawnien");
const QString DeviceCategoryKey = QStringLiteral("DeviceCategory");

// The set contains a letter outside ASCII, so it has to be read with fromUtf8; as Latin-1 that
// letter would turn into two wrong characters.
const char* const IdentifierCharacters = "ABCDEFGHIJKLŁMNOPQRSTUVWXYZ0123456789-/";
const char* const SampleNIP = "123-456-78-90";

// The parameters "Automatyczny raport miesięczny" and its summary, switched
// off on KESTRO printers before they are fiscalized.
constexpr int MonthlyReportParameter = 116;
constexpr int MonthlyReportSummaryParameter = 117;

// The page is created without a parent because addTab hands it to the tab widget, which then owns
// it.
QWidget* AddPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, caption);
    return page;
}

// A plain container for an editor frame. The page layout places the host and the editor fills it,
// which is why an editor's parent is the host and not the tab page; ButtonSendClick relies on
// this.
QWidget* AddHost(QWidget* parent, const QString& name)
{
    auto* host = new QWidget(parent);
    host->setObjectName(name);
    return host;
}

TPrintTextEditorFrame* AddEditor(QWidget* host, const QString& name)
{
    auto* editor = new TPrintTextEditorFrame(host);
    editor->setObjectName(name);
    return editor;
}

TRadioGroup* AddRadioGroup(QWidget* parent)
{
    auto* group = new TRadioGroup(parent);
    group->setObjectName(QStringLiteral("Mode"));
    group->setTitle(QStringLiteral(TRANSLATABLE(" Opcje ")));
    group->SetItems({ QStringLiteral(TRANSLATABLE("Wpis do RAM - tryb szkoleniowy")),
        QStringLiteral(TRANSLATABLE("Wpis do EPROM - fiskalizacja")) });
    // Starts on the first item, the training entry, so the fiscalizing entry has to be picked
    // deliberately or come from a loaded state.
    group->SetItemIndex(0);
    return group;
}

QCheckBox* AddCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

TDateTimeSelector* AddDateSelector(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QStringLiteral("FIdentifierDate"));
    selector->SetDataType(DateTimeSelector::dtDate);
    // Today's date is only the starting value; LoadState replaces it when a readable date is
    // stored.
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    selector->resize(SelectorWidth, SelectorHeight);
    return selector;
}

// A button beside the fields, not in the bottom row.
QPushButton* Inline(QPushButton* button)
{
    button->setProperty("AnchorBottom", false);
    return button;
}

// UTF-8 bytes as pairs of upper-case hexadecimal digits, and back: an odd
// count gives an empty text, a pair that is no number the byte 0.
QString HexOfUtf8(const QString& text)
{
    return TConverter::BytesToHexStr(text.toUtf8(), true);
}

// Each pair of digits becomes one byte and the whole row is decoded as UTF-8 at the end, because a
// letter may span several bytes: "C581" gives the bytes C5 and 81, which together are the single
// letter "Ł".
QString Utf8OfHex(const QString& hex)
{
    if (hex.size() % 2 != 0)
        return QString();
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        bool ok = false;
        // A pair of hexadecimal digits is at most 255, so the value fits the one byte it is stored
        // in.
        const uint value = hex.mid(i, 2).toUInt(&ok, 16);
        bytes.append(char(ok ? value : 0));
    }
    return QString::fromUtf8(bytes);
}

// Turns unreadable text into 0, which lets LoadState pass the parts of a stored date on without
// testing each one.
int NumberOrZero(const QString& text)
{
    int value = 0;
    return Fields::TryParseInt(text, value) ? value : 0;
}

// Clears a flag when it goes, also when the work raises.
class TFlagScope
{
public:
    explicit TFlagScope(bool& flag)
        : FFlag(flag)
    {
        FFlag = true;
    }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

} // namespace

// Members are initialised in the order the class declares them, and this list depends on it:
// SetControlParent, called through the comma operator, has to run before the first label of a page
// is added, and the pages have to exist before that. The parent stays in force for the Add calls
// that follow, until the next page's first label or the nullptr before ButtonSend. The helpers for
// hosts, check boxes, the radio group and the date selector take their parent as an argument
// instead.
TFiscalizationView::TFiscalizationView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("NIP/Fiskalizacja")))
    , PageControl(new QTabWidget(this))
    , GeneralTabSheet(
          AddPage(PageControl, QStringLiteral("GeneralTabSheet"), QStringLiteral(TRANSLATABLE("Podstawowe dane"))))
    , TaxOfficeTabSheet(
          AddPage(PageControl, QStringLiteral("TaxOfficeTabSheet"), QStringLiteral(TRANSLATABLE("Urząd skarbowy"))))
    , ServicemanTabSheet(AddPage(PageControl, QStringLiteral("ServicemanTabSheet"),
          QStringLiteral(TRANSLATABLE("Punkt serwisowy i serwisant"))))
    , ProtocolVersionLabel((SetControlParent(GeneralTabSheet),
          AddLabel(QStringLiteral("ProtocolVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu")))))
    , ProtocolVersion(AddCombo(QStringLiteral("ProtocolVersion"),
          { QStringLiteral(TRANSLATABLE("Polski")), QStringLiteral(TRANSLATABLE("Macedoński")),
              QStringLiteral(TRANSLATABLE("Polski - online - pierwsza fiskalizacja")),
              QStringLiteral(TRANSLATABLE("Polski - online - po wymianie pamięci fiskalnej")) },
          Fiscalization::ProtocolOnlineFirst))
    , NIP1Label(AddLabel(QStringLiteral("NIP1Label"), QStringLiteral(TRANSLATABLE("NIP"))))
    , NIP1(AddEdit(QStringLiteral("NIP1"), QString::fromLatin1(SampleNIP)))
    , ButtonReadNIP1(
          Inline(AddButton(QStringLiteral("ButtonReadNIP1"), QString(), QStringLiteral("fiscalprinterread"))))
    , NIP2Label(AddLabel(QStringLiteral("NIP2Label"), QStringLiteral(TRANSLATABLE("NIP (drugi)"))))
    , NIP2(AddEdit(QStringLiteral("NIP2"), QString::fromLatin1(SampleNIP)))
    , Mode(AddRadioGroup(GeneralTabSheet))
    , DeviceCategoryLabel(
          AddLabel(QStringLiteral("DeviceCategoryLabel"), QStringLiteral(TRANSLATABLE("Kategoria kasy"))))
    , DeviceCategory(AddCombo(QStringLiteral("DeviceCategory"),
          { QStringLiteral(TRANSLATABLE("Ogólna")), QStringLiteral(TRANSLATABLE("Taksówkowa")),
              QStringLiteral(TRANSLATABLE("Apteczna")), QStringLiteral(TRANSLATABLE("Biletowa")),
              QStringLiteral(TRANSLATABLE("Do gastronomii")), QStringLiteral(TRANSLATABLE("Do automatów")),
              QStringLiteral(TRANSLATABLE("Wolnocłowa")), QStringLiteral(TRANSLATABLE("Do automatów biletowych")) },
          -1))
    , FileNumberLabel(AddLabel(QStringLiteral("FileNumberLabel"), QStringLiteral(TRANSLATABLE("Numer ewidencyjny"))))
    , FileNumber(AddEdit(QStringLiteral("FileNumber"), QString()))
    , NumberingTypeLabel(
          AddLabel(QStringLiteral("NumberingTypeLabel"), QStringLiteral(TRANSLATABLE("Numeracja paragonów"))))
    , NumberingType(AddCombo(QStringLiteral("NumberingType"),
          { QStringLiteral(TRANSLATABLE("Globalna")), QStringLiteral(TRANSLATABLE("Dobowa")) }, 0))
    , UseTypeLabel(AddLabel(QStringLiteral("UseTypeLabel"), QStringLiteral(TRANSLATABLE("Sposób użytkowania kasy"))))
    , UseType(AddCombo(QStringLiteral("UseType"),
          { QStringLiteral(TRANSLATABLE("Stała")), QStringLiteral(TRANSLATABLE("Rezerwowa")),
              QStringLiteral(TRANSLATABLE("Mobilna")), QStringLiteral(TRANSLATABLE("Wirtualna")),
              QStringLiteral(TRANSLATABLE("Inny")) },
          0))
    , OwnershipTypeLabel(
          AddLabel(QStringLiteral("OwnershipTypeLabel"), QStringLiteral(TRANSLATABLE("Typ własności kasy"))))
    , OwnershipType(AddCombo(QStringLiteral("OwnershipType"),
          { QStringLiteral(TRANSLATABLE("Własna")), QStringLiteral(TRANSLATABLE("Dzierżawiona")),
              QStringLiteral(TRANSLATABLE("Leasing")), QStringLiteral(TRANSLATABLE("Wynajem")),
              QStringLiteral(TRANSLATABLE("Inny")) },
          0))
    , TaxOfficeTextLabel((SetControlParent(TaxOfficeTabSheet),
          AddLabel(QStringLiteral("TaxOfficeTextLabel"), QStringLiteral(TRANSLATABLE("Nazwa urzędu")))))
    , TaxOfficeText(AddEdit(QStringLiteral("TaxOfficeText"), QString()))
    , TaxOfficeCityLabel(AddLabel(QStringLiteral("TaxOfficeCityLabel"), QStringLiteral(TRANSLATABLE("Miasto"))))
    , TaxOfficeCity(AddEdit(QStringLiteral("TaxOfficeCity"), QString()))
    , TaxOfficePostalCodeLabel(
          AddLabel(QStringLiteral("TaxOfficePostalCodeLabel"), QStringLiteral(TRANSLATABLE("Kod pocztowy"))))
    , TaxOfficePostalCode(AddEdit(QStringLiteral("TaxOfficePostalCode"), QString()))
    , ButtonSearch(Inline(AddButton(QStringLiteral("ButtonSearch"), QStringLiteral(TRANSLATABLE("Szukaj")), QString())))
    , TaxOfficeNameLabel(AddLabel(QStringLiteral("TaxOfficeNameLabel"), QStringLiteral(TRANSLATABLE("Lista urzędów"))))
    , TaxOfficeName(AddCombo(QStringLiteral("TaxOfficeName"), {}, -1))
    , TaxOfficeCodeLabel(AddLabel(QStringLiteral("TaxOfficeCodeLabel"), QStringLiteral(TRANSLATABLE("Kod (4 cyfry)"))))
    , TaxOfficeCode(AddEdit(QStringLiteral("TaxOfficeCode"), QString()))
    , TaxOfficeEditorHost(AddHost(TaxOfficeTabSheet, QStringLiteral("TaxOfficeEditorHost")))
    , FTaxOfficeEditor(AddEditor(TaxOfficeEditorHost, QStringLiteral("TaxOfficeEditor")))
    , ServicemanNameLabel((SetControlParent(ServicemanTabSheet),
          AddLabel(QStringLiteral("ServicemanNameLabel"), QStringLiteral(TRANSLATABLE("Imię i nazwisko serwisanta")))))
    , ServicemanName(AddEdit(QStringLiteral("ServicemanName"), QStringLiteral("Jan")))
    , ServicemanSurname(AddEdit(QStringLiteral("ServicemanSurname"), QStringLiteral("Przykładowy")))
    , ServicemanIdentifierNumberLabel(AddLabel(
          QStringLiteral("ServicemanIdentifierNumberLabel"), QStringLiteral(TRANSLATABLE("Nr identyfikatora"))))
    , ServicemanIdentifierNumber(AddEdit(QStringLiteral("ServicemanIdentifierNumber"), QStringLiteral("KMZ/975")))
    , ApplyIdentifierPatch(AddCheckBox(ServicemanTabSheet, QStringLiteral("ApplyIdentifierPatch"), QString()))
    , UseServicemanIdentifierDate(AddCheckBox(ServicemanTabSheet, QStringLiteral("UseServicemanIdentifierDate"),
          QStringLiteral(TRANSLATABLE("Data uprawnień"))))
    , FIdentifierDate(AddDateSelector(ServicemanTabSheet))
    , ServicePointTaxPayerIDLabel(
          AddLabel(QStringLiteral("ServicePointTaxPayerIDLabel"), QStringLiteral(TRANSLATABLE("NIP serwisu"))))
    , ServicePointTaxPayerID(AddEdit(QStringLiteral("ServicePointTaxPayerID"), QString::fromLatin1(SampleNIP)))
    , ButtonQRCode(Inline(AddButton(QStringLiteral("ButtonQRCode"), QStringLiteral(TRANSLATABLE("Kod QR")), QString())))
    , ServicePointEditorHost(AddHost(ServicemanTabSheet, QStringLiteral("ServicePointEditorHost")))
    , FServicePointEditor(AddEditor(ServicePointEditorHost, QStringLiteral("ServicePointEditor")))
    , ButtonSend((SetControlParent(nullptr),
          AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
              QStringLiteral("fiscalprinterwrite"))))
{
    resize(DesignWidth, 440);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    ButtonReadNIP1->setToolTip(QStringLiteral(TRANSLATABLE("Odczytaj NIP z pamięci fiskalnej urządzenia")));
    ButtonReadNIP1->resize(ReadButtonWidth, ReadButtonHeight);
    ApplyIdentifierPatch->setToolTip(
        QStringLiteral(TRANSLATABLE("Popraw \"Ł\" w identyfikatorze (dla starszych urządzeń)")));
    ButtonSearch->resize(ButtonSearch->width(), 25);
    ButtonQRCode->resize(ButtonQRCode->width(), 25);

    // The list starts with the result of an empty filter. Adding items to an empty combo selects
    // the first one, so the index is put back to -1 to show that no office has been chosen.
    QStringList offices;
    TaxOffices::FillOfficeList(offices, {});
    TaxOfficeName->addItems(offices);
    TaxOfficeName->setCurrentIndex(-1);
    Operations::Views::FitDropDownCount(TaxOfficeName);

    // The two combos report through activated, which only a user's choice emits, while the edits
    // use textChanged, which also fires when code sets the text. Code that changes a combo
    // therefore has to call its handler itself.
    connect(ProtocolVersion, &QComboBox::activated, this, Slot([this] { ProtocolVersionChange(); }));
    connect(NIP1, &QLineEdit::textChanged, this, Slot([this] { MarkNIP(); }));
    connect(ServicePointTaxPayerID, &QLineEdit::textChanged, this, Slot([this] { MarkNIP(); }));
    connect(ServicemanIdentifierNumber, &QLineEdit::textChanged, this,
        Slot([this] { ServicemanIdentifierNumberChange(); }));
    connect(
        UseServicemanIdentifierDate, &QCheckBox::toggled, this, Slot([this] { UseServicemanIdentifierDateClick(); }));
    connect(ButtonSearch, &QPushButton::clicked, this, Slot([this] { ButtonSearchClick(); }));
    connect(TaxOfficeName, &QComboBox::activated, this, Slot([this] { TaxOfficeNameChange(); }));
    connect(TaxOfficeCode, &QLineEdit::textChanged, this, Slot([this] { TaxOfficeCodeChange(); }));
    connect(ButtonReadNIP1, &QPushButton::clicked, this, Slot([this] { ButtonReadNIP1Click(); }));
    connect(ButtonQRCode, &QPushButton::clicked, this, Slot([this] { ButtonQRCodeClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // A resize of one page lays out all three; each layout reads the size of its own page.
    for (QWidget* page : { GeneralTabSheet, TaxOfficeTabSheet, ServicemanTabSheet })
        OnResized(page, [this] {
            ArrangeGeneralPage();
            ArrangeTaxOfficePage();
            ArrangeServicemanPage();
        });

    // None of the starting values went through the signals connected above, so the handlers run
    // once by hand to set the enabled states, visible tabs and field colours.
    ProtocolVersionChange();
    UseServicemanIdentifierDateClick();
    MarkNIP();
    ServicemanIdentifierNumberChange();
}

// Reads the combo directly, so the answer follows the current selection and not a set of
// parameters taken earlier.
bool TFiscalizationView::IsOnlineVariant() const
{
    const int variant = ProtocolVersion->currentIndex();
    return variant == Fiscalization::ProtocolOnlineFirst || variant == Fiscalization::ProtocolOnlineAfterMemoryChange;
}

// Copies the controls as they stand, without validating them. Indices may be -1, for instance the
// device category when an offline variant is chosen, since ButtonSendClick insists on a category
// only for the online ones.
TFiscalizationParams TFiscalizationView::Params() const
{
    TFiscalizationParams params;
    params.ProtocolIdx = ProtocolVersion->currentIndex();
    params.ModeIdx = Mode->ItemIndex();
    params.NIP1 = NIP1->text();
    params.NIP2 = NIP2->text();
    params.DeviceCategoryIdx = DeviceCategory->currentIndex();
    params.UseTypeIdx = UseType->currentIndex();
    params.OwnershipTypeIdx = OwnershipType->currentIndex();
    params.NumberingTypeIdx = NumberingType->currentIndex();
    params.TaxOfficeCode = TaxOfficeCode->text();
    // The office text comes from the editor frame. The edit named TaxOfficeText is only a search
    // filter for the office list and is not sent.
    params.TaxOfficeText = FTaxOfficeEditor->FormattedText();
    params.ServicePointText = FServicePointEditor->FormattedText();
    params.ServicemanName = ServicemanName->text();
    params.ServicemanSurname = ServicemanSurname->text();
    params.ServicemanIdentifierNumber = ServicemanIdentifierNumber->text();
    params.ApplyIdentifierPatch = ApplyIdentifierPatch->isChecked();
    params.FileNumber = FileNumber->text();
    params.ServicePointTaxPayerID = ServicePointTaxPayerID->text();
    return params;
}

// Applies the chosen variant to the form. The second NIP belongs to the Macedonian variant, the
// file number to the one after a memory change, and the classification combos and the other two
// tabs to both online variants. Disabled fields keep their contents, and Params still copies them.
void TFiscalizationView::ProtocolVersionChange()
{
    const int variant = ProtocolVersion->currentIndex();
    const bool online = IsOnlineVariant();
    NIP2->setEnabled(variant == Fiscalization::ProtocolMacedonian);
    NIP2Label->setEnabled(variant == Fiscalization::ProtocolMacedonian);
    FileNumber->setEnabled(variant == Fiscalization::ProtocolOnlineAfterMemoryChange);
    FileNumberLabel->setEnabled(variant == Fiscalization::ProtocolOnlineAfterMemoryChange);
    for (QWidget* control : std::initializer_list<QWidget*> { DeviceCategory, DeviceCategoryLabel, NumberingType,
             NumberingTypeLabel, UseType, UseTypeLabel, OwnershipType, OwnershipTypeLabel })
        control->setEnabled(online);
    PageControl->setTabVisible(PageControl->indexOf(TaxOfficeTabSheet), online);
    PageControl->setTabVisible(PageControl->indexOf(ServicemanTabSheet), online);
    // The page shown may just have been hidden, so the view returns to the first tab, which stays
    // visible for every variant.
    PageControl->setCurrentWidget(GeneralTabSheet);
}

// Rechecks both tax numbers whichever of them changed. This touches only the colours, so it can be
// repeated at will, as the constructor and AfterLoadState do.
void TFiscalizationView::MarkNIP()
{
    Operations::Views::FieldMark::Mark(NIP1, Fiscalization::IsValidNIP(NIP1->text()));
    Operations::Views::FieldMark::Mark(
        ServicePointTaxPayerID, Fiscalization::IsValidNIP(ServicePointTaxPayerID->text()));
}

// Keeps the identifier to upper-case letters, digits, dash and slash while it is typed or set by
// code: "kmz/97 5" becomes "KMZ/975". An identifier with nothing left in it is marked as invalid.
void TFiscalizationView::ServicemanIdentifierNumberChange()
{
    static const QString allowed = QString::fromUtf8(IdentifierCharacters);
    const QString text = ServicemanIdentifierNumber->text();
    QString normalised = text.toUpper();
    // Runs from the end so that removing a character does not shift the positions still to be
    // visited.
    for (qsizetype i = normalised.size() - 1; i >= 0; --i)
        if (!allowed.contains(normalised.at(i)))
            normalised.remove(i, 1);
    // setText emits textChanged and enters this method again. The second pass finds the text
    // already normalised and does not set it, which ends the recursion; without the comparison it
    // would not stop. The cursor goes to the end because setText discards its former position.
    if (normalised != text) {
        ServicemanIdentifierNumber->setText(normalised);
        ServicemanIdentifierNumber->setCursorPosition(int(normalised.size()));
    }
    Operations::Views::FieldMark::Mark(ServicemanIdentifierNumber, !normalised.isEmpty());
}

void TFiscalizationView::UseServicemanIdentifierDateClick()
{
    FIdentifierDate->setEnabled(UseServicemanIdentifierDate->isChecked());
}

// Refills the office list from the three filter fields and takes over the first match, so the
// editor and the code follow a search at once.
void TFiscalizationView::ButtonSearchClick()
{
    TTaxOfficeFilter filter;
    filter.NazwaUrzedu = TaxOfficeText->text();
    filter.Miasto = TaxOfficeCity->text();
    filter.Kod = TaxOfficePostalCode->text();
    QStringList offices;
    TaxOffices::FillOfficeList(offices, filter);
    TaxOfficeName->clear();
    TaxOfficeName->addItems(offices);
    Operations::Views::FitDropDownCount(TaxOfficeName);
    // Without a match the previous office's text and code are removed too, so they cannot be sent
    // by mistake after a failed search. Clearing the code calls TaxOfficeCodeChange, which ignores
    // anything but four characters.
    if (offices.isEmpty()) {
        TaxOfficeName->setCurrentIndex(-1);
        FTaxOfficeEditor->Clear();
        TaxOfficeCode->clear();
        return;
    }
    TaxOfficeName->setCurrentIndex(0);
    // Setting the index from code does not emit activated, so the handler is called directly.
    TaxOfficeNameChange();
}

// Splits the chosen entry into the editor's text and the code field. For "Urząd X [1234]", 14
// characters long, left(7) gives "Urząd X" and mid(9, 4) gives "1234".
void TFiscalizationView::TaxOfficeNameChange()
{
    const QString text = TaxOfficeName->currentText();
    // The code in brackets alone takes 6 characters, so a shorter or equal text, including the
    // empty one of no selection, has no name to split off and changes nothing.
    if (text.size() <= 6)
        return;
    // Setting the code below emits textChanged; the flag makes TaxOfficeCodeChange return, so it
    // does not search the list and select an entry again.
    const TFlagScope updating(FUpdatingCode);
    // "<name> [<code>]": the name alone as one plain line, the four digits.
    FTaxOfficeEditor->SetFormattedText(text.left(text.size() - 7));
    TaxOfficeCode->setText(text.mid(text.size() - 5, 4));
}

// The opposite direction: a complete code typed by the user selects its office. Only the entries
// now in the list are searched, so a filter narrows what can be found, and a code without a match
// leaves the selection and the editor as they are.
void TFiscalizationView::TaxOfficeCodeChange()
{
    const QString code = TaxOfficeCode->text();
    if (FUpdatingCode || code.size() != 4)
        return;
    // The brackets are part of the search so that the same four digits inside an office's name do
    // not count as its code.
    const QString wanted = QLatin1Char('[') + code + QLatin1Char(']');
    for (int i = 0; i < TaxOfficeName->count(); ++i)
        if (TaxOfficeName->itemText(i).contains(wanted)) {
            TaxOfficeName->setCurrentIndex(i);
            // Fills the editor from the entry found. The code field already holds the same text,
            // so it stays unchanged.
            TaxOfficeNameChange();
            return;
        }
}

// Only the exchange with the printer runs inside the busy wrapper. The code page is taken from the
// same session as the answer, and both are used afterwards to decode it.
void TFiscalizationView::ButtonReadNIP1Click()
{
    QByteArray answer;
    int codePage = 0;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonReadNIP1, [&] {
        TDeviceSession& session = Device();
        codePage = session.InputCodePage();
        answer = session.SendAndReceive(Fiscalization::BuildReadNIPRequest(), true);
    });
    // When the work did not run there is no answer to parse, and the field keeps its text.
    if (ran)
        NIP1->setText(Fiscalization::ParseNIPAnswer(answer, codePage));
}

// Hands copies of the serviceman's data to the dialog, which changes them through references. They
// go back into the controls only when it returns true, so a cancelled dialog leaves the form as it
// was.
void TFiscalizationView::ButtonQRCodeClick()
{
    int printerType = FServicePointEditor->PrinterType->currentIndex();
    QString text = FServicePointEditor->FormattedText();
    QString name = ServicemanName->text();
    QString surname = ServicemanSurname->text();
    QString identifier = ServicemanIdentifierNumber->text();
    TDateTime date = FIdentifierDate->DateTime();
    QString taxPayerID = ServicePointTaxPayerID->text();
    if (!QRCode::Form::EditServicemanQRCode(this, printerType, text, name, surname, identifier, date, taxPayerID))
        return;
    // The printer type is selected and its handler run before the text is set, so nothing that
    // handler does to the editor can replace the new text.
    FServicePointEditor->SelectPrinterType(printerType);
    FServicePointEditor->PrinterTypeChange();
    FServicePointEditor->SetFormattedText(text);
    ServicemanName->setText(name);
    ServicemanSurname->setText(surname);
    // Goes through ServicemanIdentifierNumberChange by way of textChanged, so an identifier from
    // the dialog is normalised like a typed one; the tax number below is marked the same way.
    ServicemanIdentifierNumber->setText(identifier);
    ServicePointTaxPayerID->setText(taxPayerID);
    FIdentifierDate->SetDateTime(date);
}

// Checks the form from the cheapest condition on and stops at the first failure, with the page and
// field in question brought to the front before the warning appears. The printer is not contacted
// until all the checks have passed.
void TFiscalizationView::ButtonSendClick()
{
    if (IsOnlineVariant() && DeviceCategory->currentIndex() < 0) {
        PageControl->setCurrentWidget(GeneralTabSheet);
        DeviceCategory->setFocus();
        TDialog::ShowWarning(
            Common::Format(Translate(QStringLiteral("Przed fiskalizacją należy dokonać wyboru w polu \"%s\".")),
                DeviceCategoryLabel->text()));
        return;
    }
    // The file number is required only for this variant, the one in which its field is enabled.
    // Trimming keeps a text of blanks from passing as a number.
    if (ProtocolVersion->currentIndex() == Fiscalization::ProtocolOnlineAfterMemoryChange
        && Fields::Trim(FileNumber->text()).isEmpty()) {
        PageControl->setCurrentWidget(GeneralTabSheet);
        FileNumber->setFocus();
        TDialog::ShowWarning(
            Common::Format(Translate(QStringLiteral("Przed fiskalizacją należy wprowadzić dane w polu \"%s\".")),
                FileNumberLabel->text()));
        return;
    }
    // One copy serves both the check below and the sending, so what was checked is exactly what
    // goes out.
    const TFiscalizationParams params = Params();
    // A control character would end a field early or open a frame inside
    // the printer: the texts may come from a scanned code or a stored file.
    const TFiscalizationField field = Fiscalization::FieldWithControlCharacter(params);
    if (field != TFiscalizationField::None) {
        if (QWidget* control = FieldControl(field)) {
            // setCurrentWidget needs a tab page. Most fields are direct children of their page,
            // but the two editors sit in a host, so the host is translated into the page that
            // holds it.
            PageControl->setCurrentWidget(control->parentWidget() == TaxOfficeEditorHost ? TaxOfficeTabSheet
                    : control->parentWidget() == ServicePointEditorHost                  ? ServicemanTabSheet
                                                                                         : control->parentWidget());
            control->setFocus();
        }
        TDialog::ShowWarning(Common::Format(
            Translate(QStringLiteral("Pole \"%s\" zawiera niedozwolony znak sterujący. Nic nie zostało wysłane.")),
            FieldCaption(field)));
        return;
    }
    // The work may use params by reference because the call returns only after the work is over,
    // as the use of its result in ButtonReadNIP1Click also requires.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] { SendAction(Device(), params); });
}

// Carries out the exchange in an order that matters, with the fiscalization command last. The
// first online variant gets only the header check before it, the one after a memory change gets
// the header check and then the version query, and the two offline variants get only the version
// query.
void TFiscalizationView::SendAction(TDeviceSession& session, const TFiscalizationParams& params)
{
    if (IsOnlineVariant())
        CheckHeader(session);
    if (params.ProtocolIdx != Fiscalization::ProtocolOnlineFirst) {
        namespace ReadVersion = Protocol::Commands::ReadVersion;
        // The same printer constant goes to the request and to both CRC questions, so that the
        // framing expected of the answer matches the request sent.
        const QByteArray version = session.SendAndReceive(ReadVersion::BuildVersionRequest(pdOrvanta),
            ReadVersion::VersionRequestHasCRC(pdOrvanta), ReadVersion::VersionResponseHasCRC(pdOrvanta));
        // The two monthly report parameters are written one command at a time, each with the value
        // 0, and only when the version answer contains this name.
        if (version.contains("KESTRO"))
            for (const int parameter : { MonthlyReportParameter, MonthlyReportSummaryParameter })
                session.ExecuteChecked(Protocol::Commands::PrinterSettings::BuildWriteSettingsCommand(
                    { { parameter, QStringLiteral("0") } }, session.OutputCodePage()));
    }
    session.ExecuteChecked(Fiscalization::BuildFiscalizationCommand(params, session.OutputCodePage()));
}

// Reads the header back from the printer and validates it. It returns quietly when all is well and
// reports any problem by raising.
void TFiscalizationView::CheckHeader(TDeviceSession& session)
{
    namespace Header = Protocol::Commands::Header;
    try {
        const QByteArray answer = session.SendAndReceive(Header::BuildHeaderReadRequest(), true);
        THeader header;
        // ParseHeader demands this output; the check has no use for it.
        bool tenLines = false;
        Header::ParseHeader(answer, header, tenLines, session.InputCodePage());
        Header::ValidateHeaderContents(header);
    } catch (const Exception& e) {
        throw Exception(
            Common::Format(Translate(QStringLiteral("Przed fiskalizacją należy zaprogramować prawidłowy nagłówek.\r\n"
                                                    "Sprawdzenie nagłówka zakończyło się błędem:\r\n\"%s\".")),
                e.Message()));
    }
}

// Gives the name under which a warning mentions a field. It is read from the visible labels, so
// the message matches the form in the language shown.
QString TFiscalizationView::FieldCaption(TFiscalizationField field) const
{
    switch (field) {
    case TFiscalizationField::NIP1:
        return NIP1Label->text();
    case TFiscalizationField::NIP2:
        return NIP2Label->text();
    case TFiscalizationField::TaxOfficeCode:
        return TaxOfficeCodeLabel->text();
    case TFiscalizationField::TaxOfficeText:
        // The editors have no label of their own, so the title of their tab stands in for one.
        return PageControl->tabText(PageControl->indexOf(TaxOfficeTabSheet));
    case TFiscalizationField::ServicePointText:
        return PageControl->tabText(PageControl->indexOf(ServicemanTabSheet));
    case TFiscalizationField::ServicemanName:
    // The first name and the surname share one label above both edits.
    case TFiscalizationField::ServicemanSurname:
        return ServicemanNameLabel->text();
    case TFiscalizationField::ServicemanIdentifierNumber:
        return ServicemanIdentifierNumberLabel->text();
    case TFiscalizationField::FileNumber:
        return FileNumberLabel->text();
    case TFiscalizationField::ServicePointTaxPayerID:
        return ServicePointTaxPayerIDLabel->text();
    case TFiscalizationField::None:
        break;
    }
    return QString();
}

// The counterpart of FieldCaption, giving the control to focus. A new field needs a case in both:
// here a missing one yields nullptr, which the caller skips, and there an empty name in the
// warning.
QWidget* TFiscalizationView::FieldControl(TFiscalizationField field) const
{
    switch (field) {
    case TFiscalizationField::NIP1:
        return NIP1;
    case TFiscalizationField::NIP2:
        return NIP2;
    case TFiscalizationField::TaxOfficeCode:
        return TaxOfficeCode;
    case TFiscalizationField::TaxOfficeText:
        return FTaxOfficeEditor;
    case TFiscalizationField::ServicePointText:
        return FServicePointEditor;
    case TFiscalizationField::ServicemanName:
        return ServicemanName;
    case TFiscalizationField::ServicemanSurname:
        return ServicemanSurname;
    case TFiscalizationField::ServicemanIdentifierNumber:
        return ServicemanIdentifierNumber;
    case TFiscalizationField::FileNumber:
        return FileNumber;
    case TFiscalizationField::ServicePointTaxPayerID:
        return ServicePointTaxPayerID;
    case TFiscalizationField::None:
        break;
    }
    return nullptr;
}

// Makes the category check of ButtonSendClick without a dialog and without moving the focus; the
// text goes to the caller through reason, which is empty when the answer is true.
bool TFiscalizationView::Recordable(QString& reason) const
{
    reason.clear();
    if (IsOnlineVariant() && DeviceCategory->currentIndex() < 0) {
        reason = Common::Format(Translate(QStringLiteral("Przed fiskalizacją należy dokonać wyboru w polu \"%s\".")),
            DeviceCategoryLabel->text());
        return false;
    }
    return true;
}

// Passes the state on to both editor frames as well, since they have actions of their own. The
// search and QR code buttons are left as they are.
void TFiscalizationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonReadNIP1->setEnabled(enabled);
    FTaxOfficeEditor->SetActionsEnabled(enabled);
    FServicePointEditor->SetActionsEnabled(enabled);
}

// Adds to the base class's state what needs its own form. The editors' texts are written as
// hexadecimal digits, so line breaks and national letters reach the store as plain ASCII.
void TFiscalizationView::SaveState()
{
    TDedicatedViewBase::SaveState();
    TViewStateStore& store = StateStore();
    const QString section = StateSection();
    store.WriteString(section, TekstUrzedu, HexOfUtf8(FTaxOfficeEditor->FormattedText()));
    store.WriteString(section, TekstPunktu, HexOfUtf8(FServicePointEditor->FormattedText()));
    // An empty selector (-1) is kept as 1899-12-29.
    const Fields::TDateFields date = Fields::DecodeDateTime(FIdentifierDate->DateTime());
    // The parts always stand at fixed places, the year at 0, the month at 5 and the day at 8, ten
    // characters in all for a four-digit year; LoadState cuts the text at the same positions.
    store.WriteString(section, DataUprawnien,
        Fields::FourDigits(date.Year) + QLatin1Char('-') + Fields::TwoDigits(date.Month) + QLatin1Char('-')
            + Fields::TwoDigits(date.Day));
    // A category is chosen afresh for every fiscalization; only a recording
    // keeps it.
    if (!InSnapshot())
        store.DeleteKey(section, DeviceCategoryKey);
}

// Restores in the same split as SaveState: first the base class, then the special entries. A
// missing or empty text leaves the editor's present contents alone.
void TFiscalizationView::LoadState()
{
    TDedicatedViewBase::LoadState();
    const TViewStateStore& store = StateStore();
    const QString section = StateSection();
    const QString officeText = store.ReadString(section, TekstUrzedu, QString());
    if (!officeText.isEmpty())
        FTaxOfficeEditor->SetFormattedText(Utf8OfHex(officeText));
    const QString pointText = store.ReadString(section, TekstPunktu, QString());
    if (!pointText.isEmpty())
        FServicePointEditor->SetFormattedText(Utf8OfHex(pointText));
    const QString dateText = store.ReadString(section, DataUprawnien, QString());
    TDateTime date = 0;
    // Parts that are not numbers arrive as 0, and TryEncodeDate decides whether the three make a
    // date. If it refuses, or the length is not 10, the selector keeps the date it had.
    if (dateText.size() == 10
        && Common::Conversions::TryEncodeDate(
            NumberOrZero(dateText.mid(0, 4)), NumberOrZero(dateText.mid(5, 2)), NumberOrZero(dateText.mid(8, 2)), date))
        FIdentifierDate->SetDateTime(date);
    // The category survives only while a snapshot is being loaded and a real choice, 0 or more, is
    // stored in it. In every other case it is emptied, so ButtonSendClick asks for it again in the
    // online variants.
    if (!(InSnapshot() && store.ReadInteger(section, DeviceCategoryKey, -1) >= 0))
        DeviceCategory->setCurrentIndex(-1);
}

// The loaded values reach the combo without activated, so the dependent states are worked out
// again here.
void TFiscalizationView::AfterLoadState()
{
    ProtocolVersionChange();
    UseServicemanIdentifierDateClick();
    MarkNIP();
}

// The buttons have to be laid out first, because the tab area is measured from the top of
// ButtonSend: it starts at 24 and ends 8 pixels above the button. qMax keeps the size from going
// negative in a very small view.
void TFiscalizationView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    PageControl->setGeometry(Margin, 24, qMax(0, width() - 2 * Margin), qMax(0, ButtonSend->y() - 8 - 24));
}

void TFiscalizationView::ArrangeGeneralPage()
{
    const int width = GeneralTabSheet->width();
    // Two equal columns with a margin on the left, between them and on the right. In the left one
    // the edit, a margin and the read button add up to exactly half.
    const int half = qMax(0, (width - 3 * Margin) / 2);
    ProtocolVersionLabel->setGeometry(Margin, 4, qMax(0, width - 2 * Margin), ProtocolVersionLabel->height());
    ProtocolVersion->setGeometry(Margin, 4 + LabelToControl, qMax(0, width - 2 * Margin), ProtocolVersion->height());

    NIP1->setGeometry(Margin, 52 + LabelToControl, qMax(0, half - ReadButtonWidth - Margin), NIP1->height());
    // The read button reaches up beside the label.
    NIP1Label->setGeometry(Margin, 52, NIP1->width(), NIP1Label->height());
    // The button's lower edge lines up with that of the edit. For an edit 24 pixels high the top
    // is 52 + 17 + 24 - 40 = 53, one pixel below the top of the label.
    ButtonReadNIP1->setGeometry(NIP1->x() + NIP1->width() + Margin,
        52 + LabelToControl + NIP1->height() - ReadButtonHeight, ReadButtonWidth, ReadButtonHeight);
    NIP2Label->setGeometry(2 * Margin + half, 52, half, NIP2Label->height());
    NIP2->setGeometry(2 * Margin + half, 52 + LabelToControl, half, NIP2->height());

    // The group keeps at least the height its two buttons need; the rows
    // below follow it.
    Mode->setGeometry(Margin, 98, qMax(0, width - 2 * Margin), 64);
    // setGeometry respects the group's minimum size, so its height is read back instead of
    // assumed. At 64 pixels the next rows start at 98 + 64 + 6 = 168 and at 216; a taller group
    // pushes both down.
    const int categoryTop = Mode->y() + Mode->height() + 6;
    const int useTop = categoryTop + 48;

    for (QWidget* label : std::initializer_list<QWidget*> { DeviceCategoryLabel, FileNumberLabel, NumberingTypeLabel })
        label->move(label->x(), categoryTop);
    for (QWidget* control : std::initializer_list<QWidget*> { DeviceCategory, FileNumber, NumberingType })
        control->move(control->x(), categoryTop + LabelToControl);
    SpreadControlsIn(width, { DeviceCategory, FileNumber, NumberingType },
        { DeviceCategoryLabel, FileNumberLabel, NumberingTypeLabel }, Margin);
    for (QWidget* label : std::initializer_list<QWidget*> { UseTypeLabel, OwnershipTypeLabel })
        label->move(label->x(), useTop);
    for (QWidget* control : std::initializer_list<QWidget*> { UseType, OwnershipType })
        control->move(control->x(), useTop + LabelToControl);
    SpreadControlsIn(width, { UseType, OwnershipType }, { UseTypeLabel, OwnershipTypeLabel }, Margin);
    // The label widths are copied last, from the controls as the spreading left them.
    for (const auto& [label, control] :
        { std::pair<QWidget*, QWidget*> { DeviceCategoryLabel, DeviceCategory }, { FileNumberLabel, FileNumber },
            { NumberingTypeLabel, NumberingType }, { UseTypeLabel, UseType }, { OwnershipTypeLabel, OwnershipType } })
        label->resize(control->width(), label->height());
}

// The first row holds the search filter, the second the office list and its code, and the editor
// takes the rest of the height.
void TFiscalizationView::ArrangeTaxOfficePage()
{
    const int width = TaxOfficeTabSheet->width();
    for (QWidget* label :
        std::initializer_list<QWidget*> { TaxOfficeTextLabel, TaxOfficeCityLabel, TaxOfficePostalCodeLabel })
        label->move(label->x(), 4);
    for (QWidget* control :
        std::initializer_list<QWidget*> { TaxOfficeText, TaxOfficeCity, TaxOfficePostalCode, ButtonSearch })
        control->move(control->x(), 4 + LabelToControl);
    // The search button takes part in the spreading as a fourth control but has no label, hence
    // the three labels.
    SpreadControlsIn(width, { TaxOfficeText, TaxOfficeCity, TaxOfficePostalCode, ButtonSearch },
        { TaxOfficeTextLabel, TaxOfficeCityLabel, TaxOfficePostalCodeLabel }, Margin);
    for (const auto& [label, control] : { std::pair<QWidget*, QWidget*> { TaxOfficeTextLabel, TaxOfficeText },
             { TaxOfficeCityLabel, TaxOfficeCity }, { TaxOfficePostalCodeLabel, TaxOfficePostalCode } })
        label->resize(control->width(), label->height());

    // The code has a fixed width at the right edge and is placed first, because the list beside it
    // stretches up to one margin before it.
    TaxOfficeCode->setGeometry(width - Margin - CodeWidth, 52 + LabelToControl, CodeWidth, TaxOfficeCode->height());
    TaxOfficeCodeLabel->setGeometry(TaxOfficeCode->x(), 52, CodeWidth, TaxOfficeCodeLabel->height());
    TaxOfficeName->setGeometry(
        Margin, 52 + LabelToControl, qMax(0, TaxOfficeCode->x() - 2 * Margin), TaxOfficeName->height());
    TaxOfficeNameLabel->setGeometry(Margin, 52, TaxOfficeName->width(), TaxOfficeNameLabel->height());
    const int editorTop = 100;
    TaxOfficeEditorHost->setGeometry(
        Margin, editorTop, qMax(0, width - 2 * Margin), qMax(0, TaxOfficeTabSheet->height() - editorTop - Margin));
    // The host has no layout of its own, so the editor is sized to it by hand each time.
    FTaxOfficeEditor->setGeometry(0, 0, TaxOfficeEditorHost->width(), TaxOfficeEditorHost->height());
}

void TFiscalizationView::ArrangeServicemanPage()
{
    const int width = ServicemanTabSheet->width();
    // Right of the three edits: the patch box, a gap, the date's 172 pixels.
    const int third = qMax(10, (width - 176 - 20 - 2 * Margin) / 3);
    ServicemanName->setGeometry(Margin, 4 + LabelToControl, third - Margin, ServicemanName->height());
    ServicemanSurname->setGeometry(Margin + third, 4 + LabelToControl, third - Margin, ServicemanSurname->height());
    // One label spans both name edits: it starts at the margin and ends at 2 * third, where the
    // surname edit ends.
    ServicemanNameLabel->setGeometry(Margin, 4, 2 * third - Margin, ServicemanNameLabel->height());
    ServicemanIdentifierNumber->setGeometry(
        Margin + 2 * third, 4 + LabelToControl, third - Margin, ServicemanIdentifierNumber->height());
    ServicemanIdentifierNumberLabel->setGeometry(ServicemanIdentifierNumber->x(), 4,
        ServicemanIdentifierNumber->width(), ServicemanIdentifierNumberLabel->height());
    ApplyIdentifierPatch->setGeometry(
        ServicemanIdentifierNumber->x() + ServicemanIdentifierNumber->width() + Margin, 4 + LabelToControl + 3, 20, 17);
    UseServicemanIdentifierDate->setGeometry(width - 176, 4, 172, 17);
    // The smaller of 180 and 172 applies, so the selector is as wide as the check box above it and
    // ends 4 pixels before the page's edge.
    FIdentifierDate->setGeometry(width - 176, 4 + LabelToControl, qMin(SelectorWidth, 172), SelectorHeight);

    ServicePointTaxPayerIDLabel->setGeometry(Margin, 52, 200, ServicePointTaxPayerIDLabel->height());
    ServicePointTaxPayerID->setGeometry(Margin, 52 + LabelToControl, 200, ServicePointTaxPayerID->height());
    ButtonQRCode->setGeometry(ServicePointTaxPayerID->x() + ServicePointTaxPayerID->width() + Margin,
        52 + LabelToControl - 1, ButtonQRCode->width(), ButtonQRCode->height());
    const int editorTop = 100;
    // The editor area follows the same pattern as on the tax office page: from 100 down to one
    // margin above the bottom, never with a negative height.
    ServicePointEditorHost->setGeometry(
        Margin, editorTop, qMax(0, width - 2 * Margin), qMax(0, ServicemanTabSheet->height() - editorTop - Margin));
    FServicePointEditor->setGeometry(0, 0, ServicePointEditorHost->width(), ServicePointEditorHost->height());
}
