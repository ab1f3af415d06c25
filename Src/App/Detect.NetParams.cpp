/*
 * Asks which TCP ports a network search should try and with what timeouts, and keeps the answers
 * in the settings. AskNetDetectParams drives the form: it loads the stored values into the
 * controls, runs the window, and after OK saves them and returns the search parameters. The
 * controls are the only working copy, so edits take effect only on confirmation. Ports are stored
 * as one comma-separated text in which a trailing Y or N tells whether the port is ticked.
 */
#include "Detect.NetParams.h"

#include "Common.Dialogs.h"
#include "Configuration.h"
#include "ImageStore.h"
#include "Protocol.CharSets.h"
#include "Translation.UI.h"
#include "UI.InputFilters.h"
#include "UI.LabelFit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace Keys = Configuration::WykrywanieSieci;

namespace Detect::NetParams {

// Returns 0 for anything that is not a usable port, which is unambiguous because valid ports start
// at 1. " 9100 " gives 9100, while "70000", "12a" and an empty text give 0.
int PortNumber(const QString& text)
{
    bool isNumber = false;
    const int port = text.trimmed().toInt(&isNumber, 10);
    return isNumber && port >= 1 && port <= 65535 ? port : 0;
}

namespace {

// Text that does not fit an int, such as an empty field or 99999999999, yields a fixed default
// instead of an error. A typed 0 is a number and is kept.
int TimeoutOf(const QLineEdit& edit)
{
    bool isNumber = false;
    const int value = edit.text().trimmed().toInt(&isNumber, 10);
    return isNumber ? value : Keys::DefaultTimeoutLaczenia;
}

// Passing the list to the constructor appends the item and makes the list its owner. The check
// state must be set, or no check box is drawn. The text stays a bare number because Params and
// PortsText read it back.
QListWidgetItem* AddPortRow(QListWidget& list, int port, bool ticked)
{
    auto* item = new QListWidgetItem(QString::number(port), &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// On Cancel it returns before anything is written, so both the stored settings and the caller's
// params stay as they were. After OK the port list may still be empty, when no row is ticked.
bool AskNetDetectParams(QWidget* owner, TNetDetectParams& params)
{
    TNetParamsForm form(owner);
    form.LoadSettings();
    if (UI::Modal::Execute(form) != UI::Modal::mrOk)
        return false;
    form.SaveSettings();
    params = form.Params();
    return true;
}

} // namespace Detect::NetParams

TNetParamsForm::TNetParamsForm(QWidget* owner)
    : TModalForm(owner)
{
    setWindowTitle(QStringLiteral("Parametry wykrywania urządzenia w sieci"));
    if (owner)
        setFont(owner->font());
    const auto s = [this](int pixels) { return UI::Modal::Scaled(*this, pixels); };
    setFixedSize(s(470), s(200));

    auto* portsLabel = new QLabel(QStringLiteral("Sprawdzane porty"), this);
    portsLabel->setGeometry(s(12), s(12), s(160), s(18));
    FPortsList = new QListWidget(this);
    FPortsList->setGeometry(s(12), s(32), s(160), s(100));

    FAddBtn = new QPushButton(this);
    FAddBtn->setGeometry(s(180), s(32), s(36), s(36));
    FAddBtn->setToolTip(QStringLiteral("Dodaj port do listy"));
    FRemoveBtn = new QPushButton(this);
    FRemoveBtn->setGeometry(s(180), s(74), s(36), s(36));
    FRemoveBtn->setToolTip(QStringLiteral("Usuń zaznaczony port z listy"));
    // Without the image store the two buttons still say what they do.
    if (!ImageStore::Store()) {
        FAddBtn->setText(QStringLiteral("+"));
        FRemoveBtn->setText(QStringLiteral("−"));
    }

    auto* connLabel = new QLabel(QStringLiteral("Timeout łączenia [ms]"), this);
    connLabel->setGeometry(s(228), s(12), s(180), s(18));
    FConnEdit = new QLineEdit(this);
    FConnEdit->setGeometry(s(228), s(32), s(90), s(24));
    auto* detLabel = new QLabel(QStringLiteral("Timeout wykrywania [ms]"), this);
    detLabel->setGeometry(s(228), s(64), s(180), s(18));
    FDetEdit = new QLineEdit(this);
    FDetEdit->setGeometry(s(228), s(84), s(90), s(24));
    UI::InputFilters::AttachCharFilter(FConnEdit, Protocol::CharSets::DigitsRule(0));
    UI::InputFilters::AttachCharFilter(FDetEdit, Protocol::CharSets::DigitsRule(0));
    auto* protocolLabel = new QLabel(QStringLiteral("Protokół: ORVANTA"), this);
    protocolLabel->setGeometry(s(228), s(120), s(100), s(18));

    // Unscaled this is 330, so the button column ends at 458, leaving a margin of 12 to the right
    // edge.
    const int buttonsLeft = s(470 - 12 - 128);
    FDetectBtn = new QPushButton(QStringLiteral("Wykryj"), this);
    FDetectBtn->setGeometry(buttonsLeft, s(12), s(128), s(48));
    FCancelBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    FCancelBtn->setGeometry(buttonsLeft, s(66), s(128), s(48));
    FDefaultsBtn = new QPushButton(QStringLiteral("Domyślne"), this);
    FDefaultsBtn->setGeometry(buttonsLeft, s(120), s(128), s(48));
    SetButtonResult(FDetectBtn, UI::Modal::mrOk, true, false);
    SetButtonResult(FCancelBtn, UI::Modal::mrCancel, false, true);

    ImageStore::AssignButtonIcon(FAddBtn, QStringLiteral("fiscalprintertcpipportadd"));
    ImageStore::AssignButtonIcon(FRemoveBtn, QStringLiteral("fiscalprintertcpipportremove"));
    ImageStore::AssignButtonIcon(FDetectBtn, QStringLiteral("fiscalprinterdetect"));
    ImageStore::AssignButtonIcon(FCancelBtn, QStringLiteral("fiscalprintercancel"));
    ImageStore::AssignButtonIcon(FDefaultsBtn, QStringLiteral("fiscalprinterreconnect"));

    // These three buttons work on the open window; Detect and Cancel end it through the modal
    // results set above.
    connect(FAddBtn, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(FRemoveBtn, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(FDefaultsBtn, &QPushButton::clicked, this, [this] { DefaultsClick(); });

    Translation::UI::TranslateComponent(this);
    UI::LabelFit::FitLabels(this);
    UI::Modal::CenterOverOwner(*this, owner);
}

// Replaces the whole list with the ports in the text. "9100Y, 9101n,502,abc" gives 9100 ticked,
// 9101 and 502 unticked, and drops "abc", because "ab" is no port. Repeated ports are kept as
// separate rows.
void TNetParamsForm::SetPortsText(const QString& text)
{
    FPortsList->clear();
    for (const QString& rawItem : text.split(QLatin1Char(','))) {
        const QString item = rawItem.trimmed();
        if (item.isEmpty())
            continue;
        // The last character is the Y/N flag; an item typed without one
        // keeps all its digits and is not searched.
        const QChar flag = item.back().toUpper();
        const bool hasFlag = !flag.isDigit();
        // Only a non-digit is cut off; chopping without this check would turn "502" into port 50.
        const int port = Detect::NetParams::PortNumber(hasFlag ? item.chopped(1) : item);
        if (port > 0)
            Detect::NetParams::AddPortRow(*FPortsList, port, flag == QLatin1Char('Y'));
    }
}

// The inverse of SetPortsText: 9100 ticked and 502 unticked give "9100Y,502N". Each item gets a
// flag, including one that was read without it.
QString TNetParamsForm::PortsText() const
{
    QStringList items;
    for (int row = 0; row < FPortsList->count(); ++row) {
        const QListWidgetItem* item = FPortsList->item(row);
        items << item->text() + (item->checkState() == Qt::Checked ? QLatin1Char('Y') : QLatin1Char('N'));
    }
    return items.join(QLatin1Char(','));
}

// Makes room for about four rows whatever the number of ports; unscaled, rows of 20 give 4 * 20 +
// 8 = 88. An empty list has no row to measure, so the font height stands in.
void TNetParamsForm::FitPortsList()
{
    int rowHeight = FPortsList->sizeHintForRow(0);
    if (rowHeight < 1)
        rowHeight = FPortsList->fontMetrics().height() + 2;
    FPortsList->setFixedHeight(4 * rowHeight + UI::Modal::Scaled(*this, 8));
}

void TNetParamsForm::LoadSettings()
{
    const TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Keys::Section);
    SetPortsText(config.ReadString(section, QLatin1String(Keys::Porty), QLatin1String(Keys::DefaultPorty)));
    FConnEdit->setText(QString::number(
        config.ReadInteger(section, QLatin1String(Keys::TimeoutLaczenia), Keys::DefaultTimeoutLaczenia)));
    FDetEdit->setText(QString::number(
        config.ReadInteger(section, QLatin1String(Keys::TimeoutWykrywania), Keys::DefaultTimeoutWykrywania)));
    // Comes after the ports are filled in, so that a real row can be measured.
    FitPortsList();
}

// Unticked ports are saved as well, so they are offered again next time, whereas Params leaves
// them out.
void TNetParamsForm::SaveSettings()
{
    TConfiguration& config = Configuration::Config();
    const QString section = QLatin1String(Keys::Section);
    config.WriteString(section, QLatin1String(Keys::Porty), PortsText());
    config.WriteInteger(section, QLatin1String(Keys::TimeoutLaczenia), Detect::NetParams::TimeoutOf(*FConnEdit));
    config.WriteInteger(section, QLatin1String(Keys::TimeoutWykrywania), Detect::NetParams::TimeoutOf(*FDetEdit));
}

// Collects the ticked ports in list order, reading the controls directly and not the stored
// settings.
TNetDetectParams TNetParamsForm::Params() const
{
    TNetDetectParams params;
    for (int row = 0; row < FPortsList->count(); ++row) {
        const QListWidgetItem* item = FPortsList->item(row);
        const int port = Detect::NetParams::PortNumber(item->text());
        if (item->checkState() == Qt::Checked && port > 0)
            params.Ports.append(port);
    }
    params.ConnectTimeout = Detect::NetParams::TimeoutOf(*FConnEdit);
    params.DetectTimeout = Detect::NetParams::TimeoutOf(*FDetEdit);
    return params;
}

void TNetParamsForm::AddClick()
{
    QString text;
    if (!TDialog::InputBox(QStringLiteral("Dodaj port"), QStringLiteral("Numer portu TCP/IP:"), text))
        return;
    const int port = Detect::NetParams::PortNumber(text);
    // Zero covers both text that is no number and a number out of range, so one message serves
    // both.
    if (port == 0) {
        TDialog::ShowWarning(QStringLiteral("Podaj numer portu z zakresu 1..65535."));
        return;
    }
    for (int row = 0; row < FPortsList->count(); ++row) {
        // A port already listed is not added twice; its row keeps its tick as it was.
        if (Detect::NetParams::PortNumber(FPortsList->item(row)->text()) == port)
            return;
    }
    // The new row starts ticked and becomes the current one, so the remove button would act on it
    // next.
    FPortsList->setCurrentItem(Detect::NetParams::AddPortRow(*FPortsList, port, true));
}

void TNetParamsForm::RemoveClick()
{
    const int row = FPortsList->currentRow();
    // takeItem gives up the list's ownership, so the item has to be deleted here. Without a
    // current row the index is -1 and nothing happens.
    if (row >= 0)
        delete FPortsList->takeItem(row);
}

// Resets only the controls; the stored settings change when the window is confirmed, and Cancel
// still discards the reset.
void TNetParamsForm::DefaultsClick()
{
    SetPortsText(QLatin1String(Keys::DefaultPorty));
    FConnEdit->setText(QString::number(Keys::DefaultTimeoutLaczenia));
    FDetEdit->setText(QString::number(Keys::DefaultTimeoutWykrywania));
}
