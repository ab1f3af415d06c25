/*
 * Replays recorded control values onto a hidden, freshly made view and stores that view's snapshot
 * as the operation's state. Each entry's old name is mapped to a current control name or to a
 * special "@" target, which is then looked up among the view's collected widgets. Entries are
 * applied in two passes, ordinary controls first and tables second. Setting a control also raises
 * the signals a user's action would, so the view's own handlers take part. Each entry runs under
 * its own guard, so one failure does not stop the rest.
 */
#include "Operations.Recording.LegacyApply.h"

#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "FormDateTime.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Recording.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.h"
#include "Operations.Views.State.h"
#include "UI.RadioGroup.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <exception>
#include <memory>

namespace Operations::Recording::LegacyApply {

using namespace Operations::Recording::LegacyImport;

// MapLegacyName takes the first row whose operation id and old name match, ignoring case. Several
// old names may share one target: in operation 1 the date and the time field both go to
// "@DateSelector1", each filling its own half. Targets starting with "@" are decoded by
// ApplyEntry; the number after them counts widgets of that kind from 1, while the last part of
// "@ListChecked:Options:0" is an item index from 0.
const TLegacyRename RenameTable[RenameCount] = {
    { 1, "SetCKDateED", "@DateSelector1" },
    { 1, "SetCKTimeED", "@DateSelector1" },
    { 2, "SetPTUProtocolCO", "ProtocolVersion" },
    { 2, "SetPTUOrderTypeCO", "CommandType" },
    { 2, "SetPTUDefCountCO", "PTUCount" },
    { 2, "SetPTUConfirmationKindCO", "ConfirmationType" },
    { 2, "SetPTUConfirmationDateED", "@DateSelector1" },
    { 2, "SetPTUTaxRateAED", "A" },
    { 2, "SetPTUTaxRateBED", "B" },
    { 2, "SetPTUTaxRateCED", "C" },
    { 2, "SetPTUTaxRateDED", "D" },
    { 2, "SetPTUTaxRateEED", "E" },
    { 2, "SetPTUTaxRateFED", "F" },
    { 2, "SetPTUTaxRateGED", "G" },
    { 6, "ShiftInfo2ED", "Shift" },
    { 6, "CashInfo2ED", "CashDesk" },
    { 6, "CashierInfo2ED", "Cashier" },
    { 6, "ShiftBegStr2ED", "ShiftBeg" },
    { 6, "ShiftEndStr2ED", "ShiftEnd" },
    { 6, "Payments2SG", "PaymentForms" },
    { 6, "Income2ED", "Income" },
    { 6, "Outcome2ED", "Outcome" },
    { 6, "UseCash3CB", "UseCash" },
    { 6, "Cash3ED", "Cash" },
    { 6, "CashLevel2ED", "CashInDrawer" },
    { 6, "CashIn2ED", "PayIn" },
    { 6, "CashOut2ED", "PayOut" },
    { 6, "DepIn2ED", "DepositIn" },
    { 6, "DepOut2ED", "DepositOut" },
    { 6, "DepIns2SG", "DepositsIn" },
    { 6, "DepOuts2SG", "DepositsOut" },
    { 6, "ReceiptsCount2ED", "ReceiptCount" },
    { 6, "CancelledCount2ED", "CancelledCount" },
    { 6, "StornoCount2ED", "StornoCount" },
    { 7, "TrsHdrProtocolCO", "Protocol" },
    { 7, "TrsHdrReceiptTypeRG", "ReceiptType" },
    { 7, "TrsHdrLinesCountEd", "LinesCount" },
    { 7, "TrsHdrStringsME", "AdditionalLines" },
    { 7, "ReceiptBuyerIDTypeCB", "CustomerIdType" },
    { 8, "TrsLnProtocolCO", "Protocol" },
    { 8, "TrsLnCurrLineED", "LineNumber" },
    { 8, "TrsLnLinesSG", "Lines" },
    { 8, "TrsLnClearLinesAfterSendCB", "ClearLinesAfterSend" },
    { 10, "TrExitProtocolCO", "Protocol" },
    { 10, "TrExitCodeED", "CashierCode" },
    { 10, "TrExitDiscountTypeCO", "DiscountType" },
    { 10, "TrExitDiscountED", "Discount" },
    { 10, "TrExitTotalED", "Total" },
    { 10, "TrExitCashED", "Cash" },
    { 10, "TrExitCash2ED", "Cash2" },
    { 10, "TrExitOplataED", "Charge" },
    { 10, "TrExitEndTypeCO", "EndType" },
    { 10, "TrExitFtrStringsME", "FooterLines" },
    { 10, "TrExitFtrStringsCB", "SendFooterLines" },
    { 10, "BuyerEd", "Buyer" },
    { 10, "SellerEd", "Seller" },
    { 10, "PayInEd", "PayIn" },
    { 11, "TrXEnd1TotalED", "Total" },
    { 11, "TrXEnd1CashED", "Cash" },
    { 11, "TrXEnd1UseCashCB", "UseCash" },
    { 11, "TrXEnd1RestED", "Change" },
    { 11, "TrXEnd1UseRestCB", "UseChange" },
    { 11, "TrXEnd1CashierInfoED", "Cashier" },
    { 11, "TrXEnd1CashInfoED", "CashDesk" },
    { 11, "TrXEnd1DspED", "Displayed" },
    { 11, "TrXEnd1DiscountED", "Discount" },
    { 11, "TrXEnd1DiscountTypeCO", "DiscountType" },
    { 11, "TrXEnd1DiscDescCBx", "UseDiscountDescription" },
    { 11, "TrXEnd1DiscDescED", "DiscountDescription" },
    { 11, "TrXEnd1SysNumberED", "SystemNumber" },
    { 11, "TrXEnd1EndTypeCO", "EndType" },
    { 11, "TrXEnd1FtrStringsCB", "UseFooterLines" },
    { 11, "TrXEnd1FtrStringsME", "FooterLines" },
    { 11, "TrXEnd1DepInsSG", "DepositsIn" },
    { 11, "TrXEnd1DepOutsSG", "DepositsOut" },
    { 11, "TrXEnd1ShortEndCB", "ShortEnd" },
    { 11, "TrXEnd1PharmVersionCB", "PharmacyVersion" },
    { 12, "IncCshValue1ED", "Amount" },
    { 12, "IncCshCurrencyNameED", "Currency" },
    { 13, "DecCshValue1ED", "Amount" },
    { 13, "DecCshCurrencyNameED", "Currency" },
    { 16, "CshRepReportKindCO", "ReportType" },
    { 16, "CshRepCashInfoED", "Shift" },
    { 16, "CshRepCashierInfoED", "Cashier" },
    { 17, "FskRepProtocolCO", "ProtocolVersion" },
    { 18, "DayRepTypeCO", "CommandType" },
    { 18, "DayRepDateED", "@DateSelector1" },
    { 28, "CshRep1DepInED", "DepositsIn" },
    { 28, "CshRep1DepOutED", "DepositsOut" },
    { 29, "DepositsSG", "Deposits" },
    { 30, "TrXEndUseRestCB", "UseChange" },
    { 30, "TrXEndRestED", "Change" },
    { 30, "TrXEndCashierInfoED", "Cashier" },
    { 30, "TrXEndUseDepInCB", "UseDepositsIn" },
    { 30, "TrXEndUseDepOutCB", "UseDepositsOut" },
    { 30, "TrXEndDepInED", "DepositsIn" },
    { 30, "TrXEndDepOutED", "DepositsOut" },
    { 30, "TrXEndUseFtrStringsCB", "UseLines" },
    { 30, "TrXEndFtrStringsME", "Lines" },
    { 33, "LoginCashierInfoED", "Cashier" },
    { 33, "LoginCashInfoED", "CashDesk" },
    { 34, "LogoutCashierInfoED", "Cashier" },
    { 34, "LogoutCashInfoED", "CashDesk" },
    { 42, "FeedLinesCountEd", "ValueEdit" },
    { 42, "LinesCount", "ValueEdit" },
    { 42, "CutAfterFeed", "CheckOption" },
    { 46, "TrFormPlatProtoclCO", "Protocol" },
    { 47, "SendSequenceME", "Sequence" },
    { 47, "CodeED", "Code" },
    { 52, "AppRepAmountsProtocolVersionCO", "ProtocolVersion" },
    { 52, "AptRepBegED", "@DateSelector1" },
    { 52, "AptRepEndED", "@DateSelector2" },
    { 52, "AptRepAmountsSG", "Amounts" },
    { 52, "AptRepCashInfoED", "CashDesk" },
    { 52, "AptRepCashierInfoED", "Cashier" },
    { 52, "AptRepRcptNumbBegED", "Receipt1" },
    { 52, "AptRepRcptNumbEndED", "Receipt2" },
    { 52, "AptRepCashBegED", "Cash1" },
    { 52, "AptRepCashEndED", "Cash2" },
    { 52, "AptRepZaliczkiED", "Advances" },
    { 52, "AptRepCharZED", "AdvancesSign" },
    { 52, "AptRepSkipVATBlockCB", "SkipVATBlock" },
    { 52, "AptRepSkipCashBlockCB", "SkipCashBlock" },
    { 53, "RpOrdPrzyjecieED", "@DateSelector1" },
    { 53, "RpOrdOdbiorED", "@DateSelector2" },
    { 53, "RpOrdNumerED", "OrderNumber" },
    { 53, "RpOrdSkipPrzedplataCB", "SkipReceiptNumber" },
    { 53, "RpOrdPrzedplataED", "ReceiptNumber" },
    { 53, "RpOrdOsobaED", "Salesman" },
    { 53, "RpOrdPacjentED", "Patient" },
    { 53, "RpOrdLekarzED", "Doctor" },
    { 53, "RpOrdCopyCountED", "CopyCount" },
    { 58, "WycenaReceptyProtokolCMB", "Protocol" },
    { 58, "WycenaReceptySG", "DrugList" },
    { 59, "WycenaLRProtokolCMB", "Protocol" },
    { 59, "WycenaLRSkladnikiSG", "ComponentsGrid" },
    { 65, "Text", "LineText" },
    { 65, "AddLineTypeCB", "LineType" },
    { 65, "AddLineTextED", "LineText" },
    { 65, "AddLineQuantED", "Quantity" },
    { 65, "AddLineAmountED", "Amount" },
    { 65, "AddLineEndTypeCB", "EndType" },
    { 65, "AddLineFooterTypeCB", "FooterType" },
    { 65, "AddLineFooterTypeIDED", "FooterTypeId" },
    { 65, "AddLineDefLinesSG", "DefinedLines" },
    { 70, "DiscountInTaxGroupTypeCB", "DiscountType" },
    { 70, "DiscountInTaxGroupPTUCB", "PTU" },
    { 70, "DiscountInTaxGroupDescriptionTypeCB", "DescriptionType" },
    { 70, "DiscountInTaxGroupDescriptionNameED", "Description" },
    { 70, "DiscountInTaxGroupDescriptionTotalED", "Total" },
    { 70, "DiscountInTaxGroupDescriptionValueED", "Value" },
    { 71, "SubtotalDiscountTypeCB", "DiscountType" },
    { 71, "SubtotalDiscountTypeDescriptionTypeCB", "DescriptionType" },
    { 71, "SubtotalDiscountTypeDescriptionSubtotalED", "Subtotal" },
    { 71, "SubtotalDiscountTypeDescriptionValueED", "Value" },
    { 71, "SubtotalDiscountTypeDescriptionED", "Description" },
    { 72, "NonFiscalReportTypeCB", "Printout" },
    { 72, "NonFiscalReportTypeIDED", "PrintoutId" },
    { 72, "NonFiscalReportHeaderIndexCB", "Header" },
    { 72, "NonFiscalReportHeaderIDED", "HeaderId" },
    { 72, "NonFiscalReportHeaderActiveChb", "SendHeader" },
    { 72, "NonFiscalReportLineArgumentsActiveChb", "SendLines" },
    { 72, "NonFiscalReportFotterActiveChb", "SendFooter" },
    { 72, "NonFiscalReportIndependentCB", "IndependentFooter" },
    { 72, "NonFiscalReportLineArgumentsSG", "Lines" },
    { 72, "MarginFlag", "@ListChecked:Options:0" },
    { 72, "SaveToCopyOnlyFlag", "@ListChecked:Options:1" },
    { 72, "WithoutPrintoutHeaderFlag", "@ListChecked:Options:2" },
    { 72, "WithoutNonfiscalStripesFlag", "@ListChecked:Options:3" },
    { 73, "TS73DaneLekowSG", "Drugs" },
    { 73, "TS73WartoscRazemED", "Wartosc" },
    { 73, "TS73RefundatorCB", "DrukujRefundatora" },
    { 73, "TS73WojewodztwoCB", "DrukujWojewodztwo" },
    { 73, "TS73PacjentCB", "DrukujPacjenta" },
    { 73, "TS73LekarzCB", "DrukujLekarza" },
    { 94, "SetCurrencyExchangeRateTypeCB", "Mode" },
    { 94, "SetCurrencyExchangeRateNameEd", "CurrencyName" },
    { 94, "SetCurrencyExchangeRateEd", "ExchangeRate" },
    { 95, "PaymentDate", "@DateSelector1" },
    { 96, "SaleDate", "@DateSelector1" },
    { 96, "PaymentDate", "@DateSelector2" },
    { 96, "RTF", "@Editor1" },
    { 96, "PrinterType", "@EditorType1" },
    { 114, "BuyerIDTypeCB", "ValueCombo" },
    { 114, "BuyerIDEd", "ValueEdit" },
    { 130, "Name", "ArticleName" },
    { 130, "RTF", "@Editor1" },
    { 130, "PrinterType", "@EditorType1" },
    { 130, "ValidFrom", "@DateSelector1" },
    { 130, "ValidTo", "@DateSelector2" },
    { 132, "RTF", "@Editor1" },
    { 132, "PrinterType", "@EditorType1" },
    { 165, "TripBegin", "@DateSelector1" },
    { 165, "TripStart", "@DateSelector1" },
    { 165, "TripEnd", "@DateSelector2" },
};

namespace {

// For the given operation, an old name that starts with Prefix loses it, and then at most one of
// the AffixSuffixes.
struct TAffixRule
{
    int OperationId;
    const char* Prefix;
};

// Tried in this order; 58 tries its longer prefix first.
constexpr TAffixRule AffixRules[] = {
    { 28, "CshRep1" },
    { 30, "TrXEnd" },
    { 58, "WycenaRecepty" },
    { 58, "Wycena" },
    { 59, "WycenaLR" },
    { 73, "TS73" },
};

// None of these is the ending of another, so at most one can match a name and their order does not
// matter. A new entry such as "B" would change that.
constexpr const char* AffixSuffixes[] = { "CMB", "CB", "CO", "ME", "SG", "ED" };

bool StartsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool EndsWith(const QString& text, const char* suffix)
{
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The view's components in component order: its descendants depth first,
// without looking inside the kit's compound controls or a nested view.
void CollectComponents(const QWidget* parent, QList<QWidget*>& components)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // The widget is added before its children are visited, and a compound control is added
        // although its inside is skipped. Otherwise the line edit within a spin box or an editable
        // combo box could be found by name as if it were a control of the view.
        components.append(widget);
        if (qobject_cast<TOperationView*>(widget) || qobject_cast<TDateTimeSelector*>(widget)
            || qobject_cast<TPrintTextEditorFrame*>(widget) || qobject_cast<TRadioGroup*>(widget)
            || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
            || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
            continue;
        CollectComponents(widget, components);
    }
}

// Counts matches from 1 in component order, so k = 2 gives the second widget of type T or of a
// class derived from it. With k = 0 nothing matches and the result is null, which is how a target
// without a valid number ends up ignored.
template <typename T> T* NthOf(const QList<QWidget*>& components, int k)
{
    int seen = 0;
    for (QWidget* component : components)
        if (auto* typed = qobject_cast<T*>(component))
            if (++seen == k)
                return typed;
    return nullptr;
}

QWidget* Named(const QList<QWidget*>& components, const QString& name)
{
    // Without this check an empty name would match the first widget that has no object name.
    if (name.isEmpty())
        return nullptr;
    for (QWidget* component : components)
        if (component->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return component;
    return nullptr;
}

// The number after the special target's prefix; 0 when there is none.
int NumberAfter(const QString& name, const char* prefix)
{
    // For "@DateSelector2" and the prefix "@DateSelector" the rest is "2", giving 2. Text that is
    // not a whole number gives 0, which NthOf answers with null.
    bool ok = false;
    const int value = name.mid(int(qstrlen(prefix))).toInt(&ok);
    return ok ? value : 0;
}

// The entry's item index: "ItemIndex = " in its extra lines, else the
// property.
bool EntryItemIndex(const TLegacyControl& entry, int& index)
{
    // The property is read only when the extra lines hold no index, so the extra lines win if both
    // are there.
    return ReadExtraInteger(entry.Extra, QStringLiteral("ItemIndex"), index)
        || ReadDfmInteger(entry.Props, QStringLiteral("ItemIndex"), index);
}

QString EntryText(const TLegacyControl& entry)
{
    QString text;
    ReadDfmString(entry.Props, QStringLiteral("Text"), text);
    return text;
}

QStringList EntryLines(const TLegacyControl& entry, bool& found)
{
    QStringList lines;
    found = ReadDfmStrings(entry.Props, QStringLiteral("Lines.Strings"), lines);
    return lines;
}

int ParsedInteger(const QString& text, bool& ok)
{
    return text.trimmed().toInt(&ok);
}

// A date or a time out of the entry's "Date" property or "Text".
void ApplyDate(TDateTimeSelector& selector, const TLegacyControl& entry)
{
    double date = 0;
    // A "Date" of 1 or less does not count as a date; the text is tried instead. A larger value
    // sets date and time together and the text is ignored.
    if (ReadDfmReal(entry.Props, QStringLiteral("Date"), date) && date > 1) {
        selector.SetDateTime(date);
        return;
    }
    // Each part changes only its own half of the value: "24.12.2021 10:30" sets the date first and
    // then the time. A part that cannot be read is passed over and the others still count.
    const QStringList parts = EntryText(entry).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Read afresh for each part so that the second part keeps what the first one set. The
        // empty marker becomes 0, as otherwise its own value would be split into a date and a time
        // and leak into the result.
        TDateTime current = selector.DateTime();
        if (current == DateTimeSelector::EmptyDateTime)
            current = 0;
        // The whole part is the day and the fraction the time of day: 45000.75 splits into 45000
        // and 0.75, which is 18:00.
        const double datePart = std::floor(current);
        const double timePart = current - datePart;
        if (!part.contains(QLatin1Char(':'))) {
            // A part without a colon is read as day, month, year, in that order, parted by "-",
            // "." or "/". Anything but exactly three fields is skipped.
            const QStringList fields = part.split(QRegularExpression(QStringLiteral("[-./]")));
            if (fields.size() != 3)
                continue;
            bool okDay = false;
            bool okMonth = false;
            bool okYear = false;
            const int day = ParsedInteger(fields[0], okDay);
            const int month = ParsedInteger(fields[1], okMonth);
            int year = ParsedInteger(fields[2], okYear);
            if (!okDay || !okMonth || !okYear)
                continue;
            // Two-digit years turn at 90: 89 becomes 2089 and 90 becomes 1990. Years from 100 up
            // are taken as written.
            if (year < 100)
                year += year < 90 ? 2000 : 1900;
            TDateTime newDate = 0;
            // When the numbers make no valid date the selector keeps its present value.
            if (Common::Conversions::TryEncodeDate(year, month, day, newDate))
                selector.SetDateTime(newDate + timePart);
        } else {
            const QStringList fields = part.split(QLatin1Char(':'));
            if (fields.size() < 2)
                continue;
            bool okHour = false;
            bool okMinute = false;
            // Starts as true because seconds may be missing: "10:30" is read as 10:30:00, while
            // "10:30:x" is skipped.
            bool okSecond = true;
            const int hour = ParsedInteger(fields[0], okHour);
            const int minute = ParsedInteger(fields[1], okMinute);
            const int second = fields.size() > 2 ? ParsedInteger(fields[2], okSecond) : 0;
            if (!okHour || !okMinute || !okSecond)
                continue;
            TDateTime newTime = 0;
            if (Common::Conversions::TryEncodeTime(hour, minute, second, 0, newTime))
                selector.SetDateTime(datePart + newTime);
        }
    }
}

void ApplyListChecked(const QList<QWidget*>& components, const QString& target, const TLegacyControl& entry)
{
    // "@ListChecked:Options:2" splits into the marker, the list's name and the item index, so
    // exactly three parts are needed.
    const QStringList parts = target.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return;
    bool ok = false;
    const int index = parts[2].toInt(&ok);
    auto* list = qobject_cast<QListWidget*>(Named(components, parts[1]));
    // The index is checked against the list as the view built it, because item() returns null for
    // a row outside it and the result is used directly below.
    if (!ok || !list || index < 0 || index >= list->count())
        return;
    const bool checked = ReadDfmBoolean(entry.Props, QStringLiteral("Checked"));
    list->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ApplyControl(QWidget* component, const TLegacyControl& entry)
{
    // Indexes are applied only from -1, meaning no selection, up to the last item; an absent or
    // larger index leaves the control as the view set it. A widget of a kind not listed here is
    // left alone.
    int index = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(component)) {
        edit->setText(EntryText(entry));
    } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
        if (EntryItemIndex(entry, index) && index >= -1 && index < combo->count()) {
            combo->setCurrentIndex(index);
            // Qt raises activated only for a choice made by the user, not for setCurrentIndex. It
            // is emitted by hand so that handlers tied to it update the dependent controls.
            Q_EMIT combo->activated(index);
        }
    } else if (auto* group = qobject_cast<TRadioGroup*>(component)) {
        if (EntryItemIndex(entry, index) && index >= -1 && index < group->Count()) {
            group->SetItemIndex(index);
            Q_EMIT group->OnClick();
        }
    } else if (auto* list = qobject_cast<QListWidget*>(component)) {
        if (EntryItemIndex(entry, index) && index >= -1 && index < list->count()) {
            list->setCurrentRow(index);
            // As a click would: the view's click handler runs (the list
            // passes the click on to its item signal itself).
            Q_EMIT list->clicked(list->model()->index(index, 0));
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(component)) {
        check->setChecked(ReadDfmBoolean(entry.Props, QStringLiteral("Checked")));
        // setChecked does not raise clicked, so the signal is sent here for handlers that wait for
        // a click. It is sent even when the state did not change.
        Q_EMIT check->clicked(check->isChecked());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) {
        // The flag is not consulted here: the memo is set from the resulting list whether or not
        // the entry has lines.
        bool found = false;
        Operations::Views::State::SetMemoLines(memo, EntryLines(entry, found));
    }
}

// A grid keeps the older program's absolute cell indexes: fixed rows are
// real rows, counted by the grid's "FixedRows" property.
void ApplyGrid(QTableWidget& grid, const TLegacyControl& entry)
{
    int columnCount = 0;
    int rowCount = 0;
    // Without both recorded sizes the grid is left as the view built it.
    if (!ReadExtraInteger(entry.Extra, QStringLiteral("ColCount"), columnCount)
        || !ReadExtraInteger(entry.Extra, QStringLiteral("RowCount"), rowCount))
        return;
    // A missing property converts to 0, so such a grid is filled from its first row; a negative
    // value is raised to 0.
    const int fixedRows = std::max(0, grid.property("FixedRows").toInt());
    const Operations::Recording::LegacyImport::TExtraCells cells(entry.Extra);
    for (int row = fixedRows; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            QString value;
            // Cells outside the recorded size, or without a recorded value, are blanked so that
            // the view's defaults do not mix with old data. With one fixed row, five grid rows and
            // a recorded RowCount of 3, rows 1 and 2 take recorded values, rows 3 and 4 are
            // cleared and row 0 is not touched. The grid is never resized, so recorded cells
            // beyond it are dropped.
            const bool found = column < columnCount && row < rowCount && cells.Cell(column, row, value);
            QTableWidgetItem* item = grid.item(row, column);
            // A table cell has no item until one is set. The grid takes ownership of the new item
            // through setItem.
            if (!item) {
                item = new QTableWidgetItem;
                grid.setItem(row, column, item);
            }
            item->setText(found ? value : QString());
        }
    }
}

void ApplyEntry(int operationId, const QList<QWidget*>& components, const TLegacyControl& entry)
{
    const QString target = MapLegacyName(operationId, entry.Name);
    // The order of these tests matters: "@EditorType1" also starts with "@Editor", so the longer
    // marker has to be tested first. Otherwise a printer type would be applied as text.
    if (StartsWith(target, "@DateSelector")) {
        if (auto* selector = NthOf<TDateTimeSelector>(components, NumberAfter(target, "@DateSelector")))
            ApplyDate(*selector, entry);
    } else if (StartsWith(target, "@ListChecked:")) {
        ApplyListChecked(components, target, entry);
    } else if (StartsWith(target, "@EditorType")) {
        int index = -1;
        if (auto* editor = NthOf<TPrintTextEditorFrame>(components, NumberAfter(target, "@EditorType")))
            if (EntryItemIndex(entry, index) && index >= 0)
                editor->SelectPrinterType(index);
    } else if (StartsWith(target, "@Editor")) {
        if (auto* editor = NthOf<TPrintTextEditorFrame>(components, NumberAfter(target, "@Editor"))) {
            bool found = false;
            const QStringList lines = EntryLines(entry, found);
            // An entry without lines empties the editor rather than leaving the view's default
            // text.
            editor->SetFormattedText(found ? lines.join(QLatin1Char('\n')) : QString());
        }
    } else if (QWidget* component = Named(components, target)) {
        // Tables wait for the second pass in ApplyLegacyControls, when the handlers of the other
        // controls have already run.
        if (!qobject_cast<QTableWidget*>(component))
            ApplyControl(component, entry);
    }
}

// Runs one entry's step; whatever it raises skips only that entry.
template <typename TStep> void Guarded(const TStep& step)
{
    // Catches whatever is thrown, of any type. Changes the step made to the view before it failed
    // stay in place.
    try {
        step();
    } catch (...) {
    }
}

} // namespace

QString MapLegacyName(int operationId, const QString& oldName)
{
    // The table goes first because it holds the exceptions to the rules below. For operation 30,
    // "TrXEndCashierInfoED" becomes "Cashier" here, while the prefix rule would give
    // "CashierInfo".
    for (const TLegacyRename& row : RenameTable)
        if (row.OperationId == operationId && oldName.compare(QLatin1String(row.OldName), Qt::CaseInsensitive) == 0)
            return QLatin1String(row.NewName);

    // The prefix has 15 characters and the suffix 2, hence 17: "NonFiscalReportWidthED", 22 long,
    // gives the 5 characters "Width". A name of just prefix and suffix gives an empty string,
    // which Named does not look up.
    if (operationId == 72 && StartsWith(oldName, "NonFiscalReport") && EndsWith(oldName, "ED") && oldName.size() >= 17)
        return oldName.mid(15, oldName.size() - 17);

    // Drops the 5 characters of the prefix and then one suffix at most: "RpDtaNumberCB" becomes
    // "Number".
    if (operationId == 49 && StartsWith(oldName, "RpDta")) {
        QString rest = oldName.mid(5);
        for (const char* suffix : { "ED", "CB", "CO" })
            if (EndsWith(rest, suffix)) {
                rest.chop(2);
                break;
            }
        return rest;
    }

    for (const TAffixRule& rule : AffixRules) {
        // The first rule that fits decides the result, so for operation 58 a name starting with
        // "WycenaRecepty" never gets to the shorter "Wycena".
        if (rule.OperationId != operationId || !StartsWith(oldName, rule.Prefix))
            continue;
        QString rest = oldName.mid(int(qstrlen(rule.Prefix)));
        for (const char* suffix : AffixSuffixes) {
            if (!EndsWith(rest, suffix))
                continue;
            // A remainder that is nothing but a suffix is kept, so the name does not become empty:
            // for operation 28, "CshRep1ED" gives "ED" and "CshRep1TotalED" gives "Total".
            if (rest.size() > int(qstrlen(suffix)))
                rest.chop(int(qstrlen(suffix)));
            break;
        }
        return rest;
    }
    // An unmapped name is still looked up as it stands, so controls whose name did not change need
    // no table row.
    return oldName;
}

void ApplyLegacyControls(TRecordedOperation& op, const TLegacyControls& controls, const TDeviceSession* session)
{
    ApplyLegacyControls(op, controls, session, &Operations::Views::Factory::CreateOperationView);
}

void ApplyLegacyControls(
    TRecordedOperation& op, const TLegacyControls& controls, const TDeviceSession* session, const TViewFactory& factory)
{
    if (op.Id == 0 || controls.isEmpty() || !factory)
        return;

    // A session that is never opened: whatever a handler sends while the
    // view is filled fails here instead of reaching the printer.
    TDeviceSession offline;
    // Handlers may build their results from these options, so they are copied from the real
    // session. With a null session the defaults stay.
    if (session) {
        offline.SetIgnoredParameter(session->IgnoredParameter());
        offline.SetOptionalCashName(session->OptionalCashName());
        offline.SetOptionalCashierName(session->OptionalCashierName());
        offline.SetErrorHandlingMode(session->ErrorHandlingMode());
    }

    // Declared after the offline session, so on an early return or an exception the form and its
    // view are also destroyed before the session they point to.
    auto form = std::make_unique<QWidget>();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    TOperationView* view = factory(op.Id, form.get(), &offline);
    if (!view)
        return;
    view->hide();
    // Makes the form the owner even if the factory gave the view another parent or none; the
    // clean-up at the end relies on it.
    view->setParent(form.get());

    QList<QWidget*> components;
    // Collected once, before any handler runs, so the numbers in targets such as "@DateSelector2"
    // mean the same widget through both passes. Widgets that a handler adds later are not found.
    CollectComponents(view, components);
    // Entries are applied in their recorded order, so when two set the same value of one control
    // the later one stands.
    for (const TLegacyControl& entry : controls)
        Guarded([&] { ApplyEntry(op.Id, components, entry); });
    // Tables come last, so a handler run in the first pass cannot overwrite the cells filled here.
    // Entries that map to something other than a table give a null cast and are skipped.
    for (const TLegacyControl& entry : controls)
        Guarded([&] {
            if (auto* grid = qobject_cast<QTableWidget*>(Named(components, MapLegacyName(op.Id, entry.Name))))
                ApplyGrid(*grid, entry);
        });

    // Captured into a local list first, outside any guard: if the capture throws, the exception
    // reaches the caller and op.State keeps its former content.
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    op.State = snapshot;
    // The form frees the view with it, before the offline session goes.
    form.reset();
}

} // namespace Operations::Recording::LegacyApply
