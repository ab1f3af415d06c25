/*
 * Converts the records exchanged with the device into named field lists and variant maps, and
 * fills them again from such maps. Fields gives an ordered list for showing, and most ToVariant
 * methods pass that list through MapOf to get the map. Assign goes the other way and looks values
 * up by the same key texts. A key that is renamed in one direction only raises no error: the
 * reader finds nothing and falls back to a zero, an empty text or the value it already had.
 * Records that hold lists of other records nest them under one key, or flatten them with prefixes
 * for showing.
 */
#include "Control.Objects.h"

#include "Common.Exception.h"
#include "Common.WholeFile.h"
#include "Protocol.Commands.PrinterSettings.h"

#include <algorithm>

namespace {

// Several records below spell Index or Name out as literals instead of using these constants.
// Changing a text here would therefore leave those records with the old key, and within
// IZelkFPReceiptItem the written and the read name would differ.
const QString IndexKey = QStringLiteral("Index");
const QString ValueKey = QStringLiteral("Value");
const QString NameKey = QStringLiteral("Name");
// The mask is the same three characters whatever the value, so neither the length of a secret nor
// whether it is empty can be seen from it.
const QString SecretMask = QStringLiteral("***");

// A record object's fields as the map that crosses to the device.
QVariantMap MapOf(const TZelkFields& fields)
{
    // The map sorts by key and holds one value per key. The order of the fields is lost, and a
    // later field replaces an earlier one of the same name, so this suits only records whose field
    // names are distinct. The Secret flag is not carried over; the map holds the plain value.
    QVariantMap map;
    for (const TZelkField& field : fields)
        map.insert(field.Name, field.Value);
    return map;
}

} // namespace

// ---------------------------------------------------------------------------
// Options

bool IZelkFPOption::IsSecret() const
{
    // The option number alone decides, so the answer can change as soon as Index is assigned. Set
    // Index before asking.
    return Protocol::Commands::PrinterSettings::IsSecretParam(Index);
}

// Gives text for display. A secret option gives the mask even when it has no value yet.
QString IZelkFPOption::ShownValue() const
{
    return IsSecret() ? SecretMask : Value.toString();
}

// The value goes in as it is, with the Secret flag beside it. Masking is left to the code that
// shows the list.
TZelkFields IZelkFPOption::Fields() const
{
    return { { IndexKey, Index }, { ValueKey, Value, IsSecret() } };
}

// Carries the real value of a secret option too, so this map is for transfer. ShownVariant is the
// one for display.
QVariantMap IZelkFPOption::ToVariant() const
{
    return { { IndexKey, Index }, { ValueKey, Value } };
}

void IZelkFPOption::Assign(const QVariantMap& values)
{
    // The present value serves as the default, so a map with only a Value leaves option 5 as
    // option 5. A key that is present but not numeric still sets Index to 0.
    Index = values.value(IndexKey, Index).toInt();
    Value = values.value(ValueKey, Value);
}

// Returns the zero-based position of the new option, which is the size of the list before the
// append: the third option added gets 2. The option holds its default values until the caller
// fills it in.
int IZelkFPOptions::Add()
{
    FItems.append(IZelkFPOption());
    return int(FItems.size()) - 1;
}

TZelkFields IZelkFPOptions::Fields() const
{
    TZelkFields fields;
    // The label takes the option's own Index, not its place in the list. An option with Index 12
    // that is held first is shown as Option 12.
    for (const IZelkFPOption& item : FItems)
        fields << TZelkField { QStringLiteral("Option %1").arg(item.Index), item.Value, item.IsSecret() };
    return fields;
}

QVariantList IZelkFPOptions::ToVariant() const
{
    QVariantList list;
    for (const IZelkFPOption& item : FItems)
        list << item.ToVariant();
    return list;
}

// Gives the same keys as ToVariant with secret values masked. Other values keep their variant type
// here, while ShownValue turns them into text.
QVariantList IZelkFPOptions::ShownVariant() const
{
    QVariantList list;
    for (const IZelkFPOption& item : FItems)
        list << QVariantMap { { IndexKey, item.Index }, { ValueKey, item.IsSecret() ? SecretMask : item.Value } };
    return list;
}

void IZelkFPOptions::Assign(const QVariantList& values)
{
    // The new list replaces the old one; options are not merged by Index. An entry without an
    // Index key keeps the number a newly made option starts with.
    FItems.clear();
    for (const QVariant& value : values) {
        IZelkFPOption item;
        item.Assign(value.toMap());
        FItems << item;
    }
}

TZelkFields IZelkFPProducerOptions::Fields() const
{
    return { { QStringLiteral("Pharmacy"), Pharmacy } };
}

// A map without the key leaves the setting as it was, so an unrelated map does not switch the
// pharmacy mode off.
void IZelkFPProducerOptions::Assign(const QVariantMap& values)
{
    Pharmacy = values.value(QStringLiteral("Pharmacy"), Pharmacy).toBool();
}

// ---------------------------------------------------------------------------
// Amounts, summaries and the receipt read back

TZelkFields IZelkFPAmount::Fields() const
{
    // The currency goes out through TCurrency::ToVariant and comes back through
    // TCurrency::FromVariant in Assign. Both ends have to keep to that form, so neither may be
    // changed to a plain number alone.
    return { { QStringLiteral("AmountType"), AmountType }, { NameKey, Name }, { ValueKey, Value.ToVariant() },
        { QStringLiteral("TextInfo"), TextInfo } };
}

QVariantMap IZelkFPAmount::ToVariant() const
{
    return MapOf(Fields());
}

// Overwrites the whole record. A missing type becomes 0 and a missing text becomes empty, whereas
// IZelkFPOption::Assign keeps the old value for a missing key.
void IZelkFPAmount::Assign(const QVariantMap& values)
{
    AmountType = values.value(QStringLiteral("AmountType")).toInt();
    Name = values.value(NameKey).toString();
    Value = TCurrency::FromVariant(values.value(ValueKey));
    TextInfo = values.value(QStringLiteral("TextInfo")).toString();
}

// The entry is appended first and then filled in place, so the reference returned is the stored
// amount and the caller can go on changing it.
IZelkFPAmount& IZelkFPAmounts::Add(int AmountType, const QString& Name, TCurrency Value, const QString& TextInfo)
{
    IZelkFPAmount& amount = Append();
    amount.AmountType = AmountType;
    amount.Name = Name;
    amount.Value = Value;
    amount.TextInfo = TextInfo;
    return amount;
}

TZelkFields IZelkFPDeposit::Fields() const
{
    // Quantity is a plain double and goes in directly, while Value is a currency and needs its
    // conversion.
    return { { QStringLiteral("DepositType"), DepositType }, { ValueKey, Value.ToVariant() },
        { QStringLiteral("Quantity"), Quantity }, { QStringLiteral("Text"), Text },
        { QStringLiteral("Number"), Number }, { QStringLiteral("Description"), Description } };
}

QVariantMap IZelkFPDeposit::ToVariant() const
{
    return MapOf(Fields());
}

// As with the amounts, the whole record is replaced: a map without Quantity gives a deposit with
// quantity 0, whatever it held before.
void IZelkFPDeposit::Assign(const QVariantMap& values)
{
    DepositType = values.value(QStringLiteral("DepositType")).toInt();
    Value = TCurrency::FromVariant(values.value(ValueKey));
    Quantity = values.value(QStringLiteral("Quantity")).toDouble();
    Text = values.value(QStringLiteral("Text")).toString();
    Number = values.value(QStringLiteral("Number")).toString();
    Description = values.value(QStringLiteral("Description")).toString();
}

// Works like IZelkFPAmounts::Add. The parameters follow the order of the fields, and three of them
// are texts, so swapped arguments would compile without a complaint.
IZelkFPDeposit& IZelkFPDeposits::Add(int DepositType, TCurrency Value, double Quantity, const QString& Text,
    const QString& Number, const QString& Description)
{
    IZelkFPDeposit& deposit = Append();
    deposit.DepositType = DepositType;
    deposit.Value = Value;
    deposit.Quantity = Quantity;
    deposit.Text = Text;
    deposit.Number = Number;
    deposit.Description = Description;
    return deposit;
}

// Flattens the summary for showing: first the amounts, then the deposits, then the single values.
// The names made here are not the keys of the map from ToVariant, which keeps both lists nested.
TZelkFields IZelkFPReceiptSummary::Fields() const
{
    TZelkFields fields = Amounts.Fields();
    // The prefix tells the deposit fields from those of the amounts, which are listed without one.
    for (const TZelkField& field : Deposits.Fields())
        fields << TZelkField { QStringLiteral("Deposit ") + field.Name, field.Value };
    fields << TZelkField { QStringLiteral("SystemNumber"), SystemNumber }
           << TZelkField { QStringLiteral("DiscountType"), DiscountType }
           << TZelkField { QStringLiteral("DiscountValue"), DiscountValue }
           << TZelkField { QStringLiteral("EndType"), EndType };
    return fields;
}

// The map is built by hand because MapOf(Fields()) would work on the flattened list. The nesting
// would be gone, and entries with equal names would overwrite each other.
QVariantMap IZelkFPReceiptSummary::ToVariant() const
{
    return { { QStringLiteral("Amounts"), Amounts.ToVariant() }, { QStringLiteral("Deposits"), Deposits.ToVariant() },
        { QStringLiteral("SystemNumber"), SystemNumber }, { QStringLiteral("DiscountType"), DiscountType },
        { QStringLiteral("DiscountValue"), DiscountValue }, { QStringLiteral("EndType"), EndType } };
}

// Price and Amount are doubles in this record, so they go in without the currency conversion that
// TZelkFPReceiptItem needs for its own.
TZelkFields IZelkFPReceiptItem::Fields() const
{
    return { { QStringLiteral("Index"), Index }, { NameKey, Name }, { QStringLiteral("Name2"), Name2 },
        { QStringLiteral("Name3"), Name3 }, { QStringLiteral("Code"), Code },
        { QStringLiteral("Description"), Description }, { QStringLiteral("TaxRateName"), TaxRateName },
        { QStringLiteral("Price"), Price }, { QStringLiteral("Quantity"), Quantity },
        { QStringLiteral("QuantityUnit"), QuantityUnit }, { QStringLiteral("Amount"), Amount },
        { QStringLiteral("DiscountType"), DiscountType }, { QStringLiteral("Discount"), Discount },
        { QStringLiteral("DiscountNameIndex"), DiscountNameIndex }, { QStringLiteral("DiscountName"), DiscountName } };
}

QVariantMap IZelkFPReceiptItem::ToVariant() const
{
    return MapOf(Fields());
}

// This record has no fixed fields: whatever names Values holds become the keys. If a name occurs
// twice, the later value is the one that crosses.
QVariantMap IZelkFPEFTTransaction::ToVariant() const
{
    return MapOf(Values);
}

void IZelkFPEFTTransaction::Assign(const QVariantMap& values)
{
    Values.clear();
    // The map is walked in key order, so Values ends up sorted by name and not in the order in
    // which the entries were first added.
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        Values << TZelkField { value.key(), value.value() };
}

// Reads four values only; the tax rate, the unit, the discount and the other fields keep what they
// had. Price and Amount are read as currency first and then turned into the doubles this record
// holds.
void IZelkFPReceiptItem::Assign(const QVariantMap& values)
{
    Name = values.value(QStringLiteral("Name")).toString();
    Quantity = values.value(QStringLiteral("Quantity")).toDouble();
    Price = TCurrency::FromVariant(values.value(QStringLiteral("Price"))).ToDouble();
    Amount = TCurrency::FromVariant(values.value(QStringLiteral("Amount"))).ToDouble();
}

TZelkFields IZelkFPAdvance::Fields() const
{
    return { { QStringLiteral("TaxRateName"), TaxRateName }, { QStringLiteral("Amount"), Amount },
        { QStringLiteral("Description"), Description } };
}

QVariantMap IZelkFPAdvance::ToVariant() const
{
    return MapOf(Fields());
}

// Holds its money as TCurrency, unlike IZelkFPReceiptItem. The unit is under the key Unit here and
// under QuantityUnit there, so maps of the two kinds are not interchangeable.
TZelkFields TZelkFPReceiptItem::Fields() const
{
    return { { NameKey, Name }, { QStringLiteral("PTU"), PTU }, { QStringLiteral("Quantity"), Quantity },
        { QStringLiteral("Unit"), Unit }, { QStringLiteral("Price"), Price.ToVariant() },
        { QStringLiteral("Amount"), Amount.ToVariant() } };
}

QVariantMap TZelkFPReceiptItem::ToVariant() const
{
    return MapOf(Fields());
}

// Reads back the six keys that Fields writes. A missing text or quantity is reset to empty or 0,
// so the map has to describe the whole item.
void TZelkFPReceiptItem::Assign(const QVariantMap& values)
{
    Name = values.value(NameKey).toString();
    PTU = values.value(QStringLiteral("PTU")).toString();
    Quantity = values.value(QStringLiteral("Quantity")).toDouble();
    Unit = values.value(QStringLiteral("Unit")).toString();
    Price = TCurrency::FromVariant(values.value(QStringLiteral("Price")));
    Amount = TCurrency::FromVariant(values.value(QStringLiteral("Amount")));
}

TZelkFields IZelkFPReceipt::Fields() const
{
    TZelkFields fields;
    // Copies a nested list under a prefix. The Secret flag has to be passed on explicitly,
    // otherwise a marked value would lose its mark on the way into the receipt's list.
    const auto add = [&fields](const QString& prefix, const TZelkFields& list) {
        for (const TZelkField& field : list)
            fields << TZelkField { prefix + field.Name, field.Value, field.Secret };
    };
    fields << TZelkField { QStringLiteral("ItemsCount"), FItemsCount };
    add(QStringLiteral("Item "), Items.Fields());
    // Either source is enough to show the section, because the count can be known without the
    // entries. A count of 2 with an empty list still shows DepositsCount; with neither, the
    // section is left out. Payments below follow the same rule, while items and the total are
    // listed in every case.
    if (FDepositsCount > 0 || Deposits.Count() > 0) {
        fields << TZelkField { QStringLiteral("DepositsCount"), FDepositsCount };
        add(QStringLiteral("Deposit "), Deposits.Fields());
    }
    if (FPaymentsCount > 0 || Payments.Count() > 0) {
        fields << TZelkField { QStringLiteral("PaymentsCount"), FPaymentsCount };
        add(QStringLiteral("Payment "), Payments.Fields());
    }
    fields << TZelkField { QStringLiteral("Total"), Total.ToVariant() };
    return fields;
}

// Changes only what the map mentions, apart from the counts, which are worked out anew on each
// call. A receipt can therefore be filled by several maps, each bringing a part of it.
void IZelkFPReceipt::Assign(const QVariantMap& values)
{
    // A count given in the map wins, even over a longer list. Without one, the larger of the list
    // length and the earlier count is taken: 3 listed items with an earlier count of 5 give 5, and
    // 6 listed items with the same count give 6.
    const auto count = [&values](const char* key, int listed, int current) {
        return values.contains(QLatin1String(key)) ? values.value(QLatin1String(key)).toInt()
                                                   : std::max(listed, current);
    };
    if (values.contains(QStringLiteral("Items")))
        Items.Assign(values.value(QStringLiteral("Items")).toList());
    if (values.contains(QStringLiteral("Deposits")))
        Deposits.Assign(values.value(QStringLiteral("Deposits")).toList());
    if (values.contains(QStringLiteral("Payments")))
        Payments.Assign(values.value(QStringLiteral("Payments")).toList());
    // The counts have to be taken after the lists above are assigned, since Count is read here.
    // Done earlier, it would give the length of the old list.
    FItemsCount = count("ItemsCount", Items.Count(), FItemsCount);
    FDepositsCount = count("DepositsCount", Deposits.Count(), FDepositsCount);
    FPaymentsCount = count("PaymentsCount", Payments.Count(), FPaymentsCount);
    if (values.contains(QStringLiteral("Total")))
        Total = TCurrency::FromVariant(values.value(QStringLiteral("Total")));
    // The card transactions and cashbacks are filled here but are not part of what Fields lists.
    if (values.contains(QStringLiteral("EFTTransactions")))
        EFTTransactions.Assign(values.value(QStringLiteral("EFTTransactions")).toList());
    if (values.contains(QStringLiteral("EFTCashbacks")))
        EFTCashbacks.Assign(values.value(QStringLiteral("EFTCashbacks")).toList());
}

// ---------------------------------------------------------------------------
// Printer information

QVariant IZelkFPInfoPart::Value(const QString& name) const
{
    // Letter case is ignored and the first match in list order wins, so a repeated name hides the
    // later ones. An unknown name gives an invalid QVariant, which reads as 0 or as an empty text
    // when converted.
    for (const TZelkField& field : Values)
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return field.Value;
    return {};
}

// Each field becomes a small map of its own instead of a key in one map. That way the order of the
// fields and any repeated names survive, which MapOf could not keep.
QVariantList IZelkFPInfoPart::ToVariant() const
{
    QVariantList list;
    for (const TZelkField& field : Values)
        list << QVariantMap { { NameKey, field.Name }, { ValueKey, field.Value } };
    return list;
}

void IZelkFPInfoPart::Assign(const QVariantList& values)
{
    // The old fields are dropped first, so an empty list empties the part. An entry that is not a
    // map still adds a field, with an empty name and no value.
    Values.clear();
    for (const QVariant& value : values) {
        const QVariantMap map = value.toMap();
        Values << TZelkField { map.value(NameKey).toString(), map.value(ValueKey) };
    }
}

TZelkFields IZelkFPPrintoutInfo::Fields() const
{
    return { { QStringLiteral("PrintingModuleVersion"), PrintingModuleVersion },
        { QStringLiteral("LineCharCount"), LineCharCount }, { QStringLiteral("PaperWidth"), PaperWidth },
        { QStringLiteral("FontType"), FontType }, { QStringLiteral("CutterMode"), CutterMode },
        { QStringLiteral("PaperQuantity"), PaperQuantity } };
}

QVariantMap IZelkFPPrintoutInfo::ToVariant() const
{
    return MapOf(Fields());
}

// Replaces the whole record, so a map without PaperWidth sets the width to 0.
void IZelkFPPrintoutInfo::Assign(const QVariantMap& values)
{
    PrintingModuleVersion = values.value(QStringLiteral("PrintingModuleVersion")).toString();
    LineCharCount = values.value(QStringLiteral("LineCharCount")).toInt();
    PaperWidth = values.value(QStringLiteral("PaperWidth")).toInt();
    FontType = values.value(QStringLiteral("FontType")).toInt();
    CutterMode = values.value(QStringLiteral("CutterMode")).toInt();
    PaperQuantity = values.value(QStringLiteral("PaperQuantity")).toInt();
    // Set whatever the map held, even if it was empty. IZelkPrnInfo::Fields relies on it to tell a
    // printout record that was filled from one that still has its starting values.
    Read = true;
}

namespace {

// Ties the name of a part to the member that holds it. Fields and Assign of IZelkPrnInfo both walk
// the table, so one new row makes a part both readable and shown.
struct TInfoPartRow
{
    // Serves both as the key in the map and as the prefix in the list, so a change of the text
    // changes both.
    const char* Name;
    // A pointer to a member, not to an object: it needs an IZelkPrnInfo to be applied to, which
    // lets one constant table serve every instance.
    IZelkFPInfoPart IZelkPrnInfo::*Part;
};

// In the order AsString lists them.
constexpr TInfoPartRow InfoParts[] = {
    { "GeneralInfo", &IZelkPrnInfo::GeneralInfo },
    { "FiscalMemoryInfo", &IZelkPrnInfo::FiscalMemoryInfo },
    { "PowerInfo", &IZelkPrnInfo::PowerInfo },
    { "DrawerInfo", &IZelkPrnInfo::DrawerInfo },
    { "CacheMemoryInfo", &IZelkPrnInfo::CacheMemoryInfo },
    { "ArticlesDatabaseInfo", &IZelkPrnInfo::ArticlesDatabaseInfo },
    { "FiscalMemoryInfo3", &IZelkPrnInfo::FiscalMemoryInfo3 },
    { "FiscalMemoryInfo4", &IZelkPrnInfo::FiscalMemoryInfo4 },
    { "FiscalizationInfo", &IZelkPrnInfo::FiscalizationInfo },
    { "PortInfo", &IZelkPrnInfo::PortInfo },
};

} // namespace

TZelkFields IZelkPrnInfo::Fields() const
{
    TZelkFields fields;
    // The totals come first, ahead of the parts from the table. An amount of type zfpatTotal named
    // A is shown as Total A, while another type, say 3, is shown with its number as Amount 3 A.
    for (int index = 0; index < Totals.Count(); ++index) {
        const IZelkFPAmount& total = Totals.Items(index);
        const QString name = total.AmountType == zfpatTotal
            ? QStringLiteral("Total ") + total.Name
            : QStringLiteral("Amount %1 ").arg(total.AmountType) + total.Name;
        // Both labels end in a space before the name. Trimming removes it when the amount has no
        // name, so that the label is plain Total.
        fields << TZelkField { name.trimmed(), total.Value.ToVariant() };
    }
    // Puts the part's name and a dot before the field, so a field X of PowerInfo is listed as
    // PowerInfo.X and equal names in two parts stay apart. The Secret flag goes along.
    const auto add = [&fields](const QString& part, const TZelkFields& values) {
        for (const TZelkField& field : values)
            fields << TZelkField { part + QLatin1Char('.') + field.Name, field.Value, field.Secret };
    };
    for (const TInfoPartRow& row : InfoParts) {
        // The parentheses are needed because the dot binds more tightly than the member pointer
        // operator. A part that holds no fields adds nothing to the list.
        add(QLatin1String(row.Name), (this->*row.Part).Values);
        // PrintoutInfo is a record with fixed fields and not an IZelkFPInfoPart, so it cannot have
        // a row in the table and is put in after PowerInfo here. Comparing the member pointer
        // keeps it next to that part if the rows are reordered. Without the Read test, a record
        // never filled would be listed as well.
        if (row.Part == &IZelkPrnInfo::PowerInfo && PrintoutInfo.Read)
            add(QStringLiteral("PrintoutInfo"), PrintoutInfo.Fields());
    }
    return fields;
}

// Parts that the map does not name stay as they are, so maps about different parts add up in one
// object.
void IZelkPrnInfo::Assign(const QVariantMap& values)
{
    if (values.contains(QStringLiteral("Totals")))
        Totals.Assign(values.value(QStringLiteral("Totals")).toList());
    for (const TInfoPartRow& row : InfoParts)
        if (values.contains(QLatin1String(row.Name)))
            (this->*row.Part).Assign(values.value(QLatin1String(row.Name)).toList());
    if (values.contains(QStringLiteral("PrintoutInfo")))
        PrintoutInfo.Assign(values.value(QStringLiteral("PrintoutInfo")).toMap());
    // The old count is kept when the key is missing. Fields does not list this value, so it has to
    // be read from the member itself.
    ReceiptCount = values.value(QStringLiteral("ReceiptCount"), ReceiptCount).toInt();
}

TZelkFields IZelkFPSaleTotals::Fields() const
{
    return { { QStringLiteral("TotalCash"), TotalCash.ToVariant() } };
}

// ---------------------------------------------------------------------------
// Device settings

TZelkFields IZelkFPPrintoutHeaderField::Fields() const
{
    return { { QStringLiteral("Kind"), Kind }, { QStringLiteral("Text"), Text },
        { QStringLiteral("TextAlignment"), TextAlignment }, { QStringLiteral("FontAttributes"), FontAttributes } };
}

QVariantMap IZelkFPPrintoutHeaderField::ToVariant() const
{
    return MapOf(Fields());
}

// Replaces all four values. A field sent without alignment or attributes gets 0 for them.
void IZelkFPPrintoutHeaderField::Assign(const QVariantMap& values)
{
    Kind = values.value(QStringLiteral("Kind")).toInt();
    Text = values.value(QStringLiteral("Text")).toString();
    TextAlignment = values.value(QStringLiteral("TextAlignment")).toInt();
    FontAttributes = values.value(QStringLiteral("FontAttributes")).toInt();
}

// Sets only the kind and the text. Alignment and font attributes keep the values of a new field
// until the caller changes them through the reference returned.
IZelkFPPrintoutHeaderField& IZelkFPPrintoutHeaderLine::AdField(int Kind, const QString& Text)
{
    IZelkFPPrintoutHeaderField& field = Items.Append();
    field.Kind = Kind;
    field.Text = Text;
    return field;
}

// The fields are nested under one key, so a line without fields still crosses as a map and keeps
// its place in the header.
QVariantMap IZelkFPPrintoutHeaderLine::ToVariant() const
{
    return { { QStringLiteral("Fields"), Items.ToVariant() } };
}

void IZelkFPPrintoutHeaderLine::Assign(const QVariantMap& values)
{
    Items.Assign(values.value(QStringLiteral("Fields")).toList());
}

TZelkFields IZelkFPPrintoutHeader::Fields() const
{
    TZelkFields fields;
    for (int line = 0; line < Lines.Count(); ++line) {
        const QString prefix = QStringLiteral("Line %1").arg(line + 1);
        const TZelkFields lineFields = Lines.Items(line).Fields();
        if (lineFields.isEmpty())
            fields << TZelkField { prefix, QString() };
        for (const TZelkField& field : lineFields)
            fields << TZelkField { prefix + QLatin1Char(' ') + field.Name, field.Value };
    }
    return fields;
}

// DateTime and the four rates go in just as the record holds them; nothing is converted or checked
// on the way.
TZelkFields IZelkFPPreparedTaxRates::Fields() const
{
    return { { QStringLiteral("DateTime"), DateTime }, { QStringLiteral("ConfirmationType"), ConfirmationType },
        { QStringLiteral("TaxRateA"), TaxRateA }, { QStringLiteral("TaxRateB"), TaxRateB },
        { QStringLiteral("TaxRateC"), TaxRateC }, { QStringLiteral("TaxRateD"), TaxRateD } };
}

QVariantMap IZelkFPPreparedTaxRates::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPCurrencyChange::Fields() const
{
    return { { QStringLiteral("DateAndTime"), DateAndTime }, { NameKey, Name },
        { QStringLiteral("ExchangeRate"), ExchangeRate } };
}

QVariantMap IZelkFPCurrencyChange::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPUSBSettings::Fields() const
{
    return { { QStringLiteral("PID"), PID }, { QStringLiteral("VID"), VID } };
}

QVariantMap IZelkFPUSBSettings::ToVariant() const
{
    return MapOf(Fields());
}

// Both identifiers are handled as text, so leading zeros and letters stay as they were given.
void IZelkFPUSBSettings::Assign(const QVariantMap& values)
{
    PID = values.value(QStringLiteral("PID")).toString();
    VID = values.value(QStringLiteral("VID")).toString();
}

TZelkFields IZelkFPServerInfo::Fields() const
{
    return { { QStringLiteral("Address"), Address }, { QStringLiteral("Port"), Port } };
}

// A port that is missing or not a number reads as 0, and no range is checked here.
void IZelkFPServerInfo::Assign(const QVariantMap& values)
{
    Address = values.value(QStringLiteral("Address")).toString();
    Port = values.value(QStringLiteral("Port")).toInt();
}

TZelkFields IZelkFPDisplayInfo::Fields() const
{
    return { { QStringLiteral("LineCount"), LineCount }, { QStringLiteral("LineLength"), LineLength },
        { QStringLiteral("Graphic"), Graphic }, { QStringLiteral("Displays"), Displays },
        { QStringLiteral("DisplayTypes"), DisplayTypes } };
}

void IZelkFPDisplayInfo::Assign(const QVariantMap& values)
{
    LineCount = values.value(QStringLiteral("LineCount")).toInt();
    LineLength = values.value(QStringLiteral("LineLength")).toInt();
    // If the value arrives as text, toBool takes an empty text, 0 and false as false and other
    // texts as true.
    Graphic = values.value(QStringLiteral("Graphic")).toBool();
    Displays = values.value(QStringLiteral("Displays")).toInt();
    DisplayTypes = values.value(QStringLiteral("DisplayTypes")).toInt();
}

TZelkFields IZelkFPConnectedDisplays::Fields() const
{
    // The count is derived from the list of names each time and not stored, so the two cannot
    // disagree.
    TZelkFields fields { { QStringLiteral("Count"), int(Names.size()) } };
    for (int index = 0; index < Names.size(); ++index)
        fields << TZelkField { QStringLiteral("Display %1").arg(index + 1), Names.at(index) };
    return fields;
}

// Reads the key Names, not the Count and Display entries that Fields makes for showing. The list
// from Fields can therefore not be fed back in here.
void IZelkFPConnectedDisplays::Assign(const QVariantMap& values)
{
    Names = values.value(QStringLiteral("Names")).toStringList();
}

// ---------------------------------------------------------------------------
// Invoices

TZelkFields IZelkFPInvoiceOpenParameters::Fields() const
{
    return { { QStringLiteral("SummaryFlags"), SummaryFlags }, { QStringLiteral("PrintFlags"), PrintFlags },
        { QStringLiteral("AdditionalCopyCount"), AdditionalCopyCount },
        { QStringLiteral("InvoiceNumber"), InvoiceNumber }, { QStringLiteral("PaymentForm"), PaymentForm },
        { QStringLiteral("PaymentTimeLimit"), PaymentTimeLimit },
        { QStringLiteral("BuyerTaxPayerID"), BuyerTaxPayerID },
        { QStringLiteral("BuyerTaxPayerIDType"), BuyerTaxPayerIDType }, { QStringLiteral("BuyerName"), BuyerName },
        { QStringLiteral("SellerName"), SellerName }, { QStringLiteral("BuyerData"), BuyerData },
        { QStringLiteral("BuyerDataAlignment"), BuyerDataAlignment }, { QStringLiteral("SaleDate"), SaleDate },
        { QStringLiteral("PaidText"), PaidText }, { QStringLiteral("SystemNumber"), SystemNumber } };
}

// The field names of this record are fixed and distinct, so the list can become a map without
// losing an entry.
QVariantMap IZelkFPInvoiceOpenParameters::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPInvoiceItem::Fields() const
{
    // Price, Value and Discount go in as the record holds them, without the currency conversion
    // used in the pharmacy records below.
    return { { NameKey, Name }, { QStringLiteral("Description"), Description },
        { QStringLiteral("Quantity"), Quantity }, { QStringLiteral("QuantityUnit"), QuantityUnit },
        { QStringLiteral("TaxRate"), TaxRate }, { QStringLiteral("Price"), Price }, { ValueKey, Value },
        { QStringLiteral("DiscountType"), DiscountType }, { QStringLiteral("Discount"), Discount },
        { QStringLiteral("DiscountNameIndex"), DiscountNameIndex }, { QStringLiteral("DiscountName"), DiscountName } };
}

QVariantMap IZelkFPInvoiceItem::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPInvoiceCloseParameters::Fields() const
{
    // FooterLines can be stored in a variant directly here. In the non-fiscal close parameters it
    // is a list object and has to be converted first.
    return { { QStringLiteral("Total"), Total }, { QStringLiteral("Cashier"), Cashier },
        { QStringLiteral("Cash"), Cash }, { QStringLiteral("FooterLines"), FooterLines } };
}

QVariantMap IZelkFPInvoiceCloseParameters::ToVariant() const
{
    return MapOf(Fields());
}

// ---------------------------------------------------------------------------
// Objects whose fields the device names

void TZelkValuesObject::Assign(const QVariantMap& values)
{
    // Takes the list out from under its key and passes it to the overload that accepts a list.
    // Records that carry more than their values call this first and then read their own keys, as
    // IZelkFPEReceipt and IZelkFPSDIDFile do.
    Assign(values.value(QStringLiteral("Values")).toList());
}

// ---------------------------------------------------------------------------
// Non-fiscal printouts

TZelkFields IZelkFPVariantList::Fields() const
{
    // The entries have no names, so their position counted from one stands in: the first is listed
    // as 1.
    TZelkFields fields;
    for (int index = 0; index < FItems.size(); ++index)
        fields << TZelkField { QString::number(index + 1), FItems.at(index) };
    return fields;
}

TZelkFields IZelkFPNonFiscalPrintoutOpenParameters::Fields() const
{
    return { { QStringLiteral("CancelPreviousNonFiscalPrintout"), CancelPreviousNonFiscalPrintout },
        { QStringLiteral("SkipLinesPrintingResultChecking"), SkipLinesPrintingResultChecking },
        { QStringLiteral("InsertLeftMargin"), InsertLeftMargin },
        { QStringLiteral("WithoutLeftAndRightNIEFISKALNY"), WithoutLeftAndRightNIEFISKALNY },
        { QStringLiteral("RegisterWithoutPrinting"), RegisterWithoutPrinting },
        { QStringLiteral("SkipPrintoutHeaderPrinting"), SkipPrintoutHeaderPrinting } };
}

QVariantMap IZelkFPNonFiscalPrintoutOpenParameters::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPNonFiscalPrintoutCloseParameters::Fields() const
{
    // The footer lines are a list object, so they are converted and travel as one nested value
    // under a single key.
    return { { QStringLiteral("FooterLines"), FooterLines.ToVariant() }, { QStringLiteral("Checkout"), Checkout },
        { QStringLiteral("Cashier"), Cashier }, { QStringLiteral("SystemNumber"), SystemNumber } };
}

QVariantMap IZelkFPNonFiscalPrintoutCloseParameters::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPCardTransaction::Fields() const
{
    // Amount is the one currency in this record and the only field that needs converting.
    return { { QStringLiteral("ReceiptNumber"), ReceiptNumber }, { QStringLiteral("TerminalNumber"), TerminalNumber },
        { QStringLiteral("Customer"), Customer }, { QStringLiteral("CardName"), CardName },
        { QStringLiteral("CardNumber"), CardNumber }, { QStringLiteral("CardExpMonth"), CardExpMonth },
        { QStringLiteral("CardExpYear"), CardExpYear }, { QStringLiteral("Amount"), Amount.ToVariant() },
        { QStringLiteral("AuthorizationCode"), AuthorizationCode },
        { QStringLiteral("CardTransactionType"), CardTransactionType } };
}

QVariantMap IZelkFPCardTransaction::ToVariant() const
{
    return MapOf(Fields());
}

// ---------------------------------------------------------------------------
// Reports

TZelkFields IZelkFPCashierReport::Fields() const
{
    TZelkFields fields { { QStringLiteral("CashDesk"), CashDesk }, { QStringLiteral("Cashier"), Cashier },
        { QStringLiteral("Shift"), Shift }, { QStringLiteral("ShiftBeg"), ShiftBeg },
        { QStringLiteral("ShiftEnd"), ShiftEnd } };
    // Amounts and deposits are both flattened into the list, each under its own prefix, so that
    // their fields can be told apart. They stand between the shift data and the counters.
    for (const TZelkField& field : Amounts.Fields())
        fields << TZelkField { QStringLiteral("Amount ") + field.Name, field.Value };
    for (const TZelkField& field : Deposits.Fields())
        fields << TZelkField { QStringLiteral("Deposit ") + field.Name, field.Value };
    fields << TZelkField { QStringLiteral("ReceiptCount"), ReceiptCount }
           << TZelkField { QStringLiteral("AbortedReceiptCount"), AbortedReceiptCount }
           << TZelkField { QStringLiteral("STORNOCount"), STORNOCount };
    return fields;
}

// Built by hand for the same reason as the receipt summary: the lists have to stay nested, while
// Fields has already flattened them.
QVariantMap IZelkFPCashierReport::ToVariant() const
{
    return { { QStringLiteral("CashDesk"), CashDesk }, { QStringLiteral("Cashier"), Cashier },
        { QStringLiteral("Shift"), Shift }, { QStringLiteral("ShiftBeg"), ShiftBeg },
        { QStringLiteral("ShiftEnd"), ShiftEnd }, { QStringLiteral("Amounts"), Amounts.ToVariant() },
        { QStringLiteral("Deposits"), Deposits.ToVariant() }, { QStringLiteral("ReceiptCount"), ReceiptCount },
        { QStringLiteral("AbortedReceiptCount"), AbortedReceiptCount },
        { QStringLiteral("STORNOCount"), STORNOCount } };
}

// ---------------------------------------------------------------------------
// E-documents

TZelkFields IZelkFPEReceiptConfiguration::WrittenFields() const
{
    // Holds the ten settings without the five flags that Fields adds. Key is marked secret, and
    // code that shows this list has to respect the mark.
    return { { QStringLiteral("ServerAddress"), ServerAddress }, { QStringLiteral("Encryption"), Encryption },
        { QStringLiteral("Format"), Format }, { QStringLiteral("Protocol"), Protocol },
        { QStringLiteral("Key"), Key, true }, { QStringLiteral("Mode"), Mode },
        { QStringLiteral("ConfirmationTimeout"), ConfirmationTimeout },
        { QStringLiteral("MessageDisplayInterval"), MessageDisplayInterval },
        { QStringLiteral("CheckInternetConnection"), CheckInternetConnection },
        { QStringLiteral("DocumentTypes"), DocumentTypes } };
}

// Joins the flags to the end of the written settings. As the settings are taken over whole, a new
// one added to WrittenFields appears here too, and Key stays marked.
TZelkFields IZelkFPEReceiptConfiguration::Fields() const
{
    return WrittenFields()
        + TZelkFields { { QStringLiteral("CanChangeAddressFromPrinter"), FCanChangeAddressFromPrinter },
              { QStringLiteral("CanChangeAddressFromComputer"), FCanChangeAddressFromComputer },
              { QStringLiteral("AutomaticallySetKID"), FAutomaticallySetKID },
              { QStringLiteral("CanCreateEDocuments"), FCanCreateEDocuments },
              { QStringLiteral("CanSendEDocuments"), FCanSendEDocuments } };
}

void IZelkFPEReceiptConfiguration::Assign(const QVariantMap& values)
{
    // These helpers give an empty text, 0 or false for a missing key. The map therefore has to be
    // complete: one that holds only Mode would clear the server address and the key and turn every
    // flag off.
    const auto text = [&values](const char* key) { return values.value(QLatin1String(key)).toString(); };
    const auto number = [&values](const char* key) { return values.value(QLatin1String(key)).toInt(); };
    const auto flag = [&values](const char* key) { return values.value(QLatin1String(key)).toBool(); };
    ServerAddress = text("ServerAddress");
    Encryption = flag("Encryption");
    Format = number("Format");
    Protocol = number("Protocol");
    Key = text("Key");
    Mode = number("Mode");
    ConfirmationTimeout = number("ConfirmationTimeout");
    MessageDisplayInterval = number("MessageDisplayInterval");
    CheckInternetConnection = flag("CheckInternetConnection");
    DocumentTypes = number("DocumentTypes");
    // These five flags are taken over from the map but are left out of WrittenFields, so a list of
    // settings made from there does not contain them.
    FCanChangeAddressFromPrinter = flag("CanChangeAddressFromPrinter");
    FCanChangeAddressFromComputer = flag("CanChangeAddressFromComputer");
    FAutomaticallySetKID = flag("AutomaticallySetKID");
    FCanCreateEDocuments = flag("CanCreateEDocuments");
    FCanSendEDocuments = flag("CanSendEDocuments");
}

TZelkFields IZelkFPEReceiptHUBConfiguration::Fields() const
{
    return { { QStringLiteral("ServerAddress"), ServerAddress }, { QStringLiteral("MaxDataSize"), MaxDataSize },
        { QStringLiteral("DocumentTypes"), DocumentTypes } };
}

QVariantMap IZelkFPEReceiptHUBConfiguration::ToVariant() const
{
    return MapOf(Fields());
}

// Replaces all three values. A map with only MaxDataSize would empty the address and set
// DocumentTypes to 0.
void IZelkFPEReceiptHUBConfiguration::Assign(const QVariantMap& values)
{
    ServerAddress = values.value(QStringLiteral("ServerAddress")).toString();
    MaxDataSize = values.value(QStringLiteral("MaxDataSize")).toInt();
    DocumentTypes = values.value(QStringLiteral("DocumentTypes")).toInt();
}

TZelkFields IZelkFPEDocumentVisualizationParameters::Fields() const
{
    return { { QStringLiteral("Compression"), Compression } };
}

QVariantMap IZelkFPEDocumentVisualizationParameters::ToVariant() const
{
    return MapOf(Fields());
}

// The number is taken as it comes; a missing key sets Compression to 0 and does not keep the
// earlier choice.
void IZelkFPEDocumentVisualizationParameters::Assign(const QVariantMap& values)
{
    Compression = values.value(QStringLiteral("Compression")).toInt();
}

TZelkFields IZelkFPTransactionID::Fields() const
{
    return { { QStringLiteral("Protocol"), Protocol }, { QStringLiteral("Mode"), Mode },
        { QStringLiteral("TransactionID"), TransactionID } };
}

QVariantMap IZelkFPTransactionID::ToVariant() const
{
    return MapOf(Fields());
}

// The base call fills the named values, and the picture is read separately because it is raw bytes
// under a key of its own. Without that key the picture becomes empty, so one from an earlier call
// does not linger.
void IZelkFPEReceipt::Assign(const QVariantMap& values)
{
    TZelkValuesObject::Assign(values);
    FPicture = values.value(QStringLiteral("Picture")).toByteArray();
}

// Writes the stored bytes as they are, with no conversion. Call it after Assign, since that is
// where the picture is filled.
void IZelkFPEReceipt::SavePNGToFile(const QString& FileName) const
{
    try {
        Common::WholeFile::Write(FileName, FPicture);
    } catch (const EFileWriteError& e) {
        // Callers get EFCreateError with the file name and the reason in the text; exceptions of
        // unrelated types pass through unchanged. Both texts go into a single arg call on purpose:
        // with two chained calls, a %2 inside the file name would be taken for the second
        // placeholder.
        throw EFCreateError(QStringLiteral("Cannot create the file %1: %2").arg(FileName, e.Reason()));
    }
}

// ---------------------------------------------------------------------------
// Payment terminal

TZelkFields IZelkFPEFTSettings::Fields() const
{
    return { { QStringLiteral("Speed"), Speed } };
}

QVariantMap IZelkFPEFTSettings::ToVariant() const
{
    return MapOf(Fields());
}

// A missing or non-numeric speed gives 0, so the key has to be present for the setting to survive.
void IZelkFPEFTSettings::Assign(const QVariantMap& values)
{
    Speed = values.value(QStringLiteral("Speed")).toInt();
}

TZelkFields IZelkFPEFTPayment::Fields() const
{
    // The amounts go in as the record holds them, so their unit is whatever the caller stored;
    // nothing is scaled here.
    return { { QStringLiteral("TransactionID"), TransactionID }, { QStringLiteral("GrossAmount"), GrossAmount },
        { QStringLiteral("NetAmount"), NetAmount }, { QStringLiteral("VATAmount"), VATAmount },
        { QStringLiteral("CashbackAmount"), CashbackAmount }, { QStringLiteral("CashbackLimit"), CashbackLimit },
        { QStringLiteral("CurrencyCode"), CurrencyCode }, { QStringLiteral("AdditionalData"), AdditionalData } };
}

QVariantMap IZelkFPEFTPayment::ToVariant() const
{
    return MapOf(Fields());
}

// ---------------------------------------------------------------------------
// Cash

TZelkFields IZelkFPCashPaid::Fields() const
{
    return { { QStringLiteral("SignaturePlace"), SignaturePlace }, { QStringLiteral("PayerName"), PayerName },
        { QStringLiteral("ConfirmationNumber"), ConfirmationNumber }, { QStringLiteral("CashierName"), CashierName },
        { QStringLiteral("CashDeskName"), CashDeskName }, { QStringLiteral("Amount"), Amount },
        { QStringLiteral("AmountType"), AmountType } };
}

// Uses the list from Fields as it stands, so a field added there reaches the map without a change
// here.
QVariantMap IZelkFPCashPaid::ToVariant() const
{
    return MapOf(Fields());
}

// ---------------------------------------------------------------------------
// Animations

TZelkFields IZelkFPAnimationSchedule::Fields() const
{
    return { { QStringLiteral("Id"), Id }, { QStringLiteral("Active"), Active }, { QStringLiteral("Name"), Name },
        { QStringLiteral("StartDate"), StartDate }, { QStringLiteral("EndDate"), EndDate },
        { QStringLiteral("Days"), Days }, { QStringLiteral("Repetitions"), Repetitions },
        { QStringLiteral("IsDefault"), IsDefault }, { QStringLiteral("ClockAlignment"), ClockAlignment },
        { QStringLiteral("ClockVisible"), ClockVisible }, { QStringLiteral("StartTime"), StartTime },
        { QStringLiteral("EndTime"), EndTime } };
}

QVariantMap IZelkFPAnimationSchedule::ToVariant() const
{
    return MapOf(Fields());
}

// Replaces the whole schedule. A map without Active gives an inactive schedule, and one without
// Days or Repetitions sets them to 0, so send the complete record even when one value changes.
void IZelkFPAnimationSchedule::Assign(const QVariantMap& values)
{
    Id = values.value(QStringLiteral("Id")).toInt();
    Active = values.value(QStringLiteral("Active")).toBool();
    Name = values.value(QStringLiteral("Name")).toString();
    // Dates and times are plain doubles in separate fields, so the start date can be changed
    // without touching the start time.
    StartDate = values.value(QStringLiteral("StartDate")).toDouble();
    EndDate = values.value(QStringLiteral("EndDate")).toDouble();
    Days = values.value(QStringLiteral("Days")).toInt();
    Repetitions = values.value(QStringLiteral("Repetitions")).toInt();
    IsDefault = values.value(QStringLiteral("IsDefault")).toBool();
    ClockAlignment = values.value(QStringLiteral("ClockAlignment")).toInt();
    ClockVisible = values.value(QStringLiteral("ClockVisible")).toBool();
    StartTime = values.value(QStringLiteral("StartTime")).toDouble();
    EndTime = values.value(QStringLiteral("EndTime")).toDouble();
}

// ---------------------------------------------------------------------------
// Fiscal and protected memory

TZelkFields IZelkFPRepositoryDataTransferInfo::Fields() const
{
    return { { QStringLiteral("LastShippingDate"), LastShippingDate },
        { QStringLiteral("LastCorrectShippingDate"), LastCorrectShippingDate },
        { QStringLiteral("JPKToShipCount"), JPKToShipCount }, { QStringLiteral("LastShippedJPK"), LastShippedJPK } };
}

// The two dates stay text exactly as received; they are not parsed, and a missing one is empty.
// The two JPK numbers fall back to 0, which cannot be told from a real 0.
void IZelkFPRepositoryDataTransferInfo::Assign(const QVariantMap& values)
{
    LastShippingDate = values.value(QStringLiteral("LastShippingDate")).toString();
    LastCorrectShippingDate = values.value(QStringLiteral("LastCorrectShippingDate")).toString();
    JPKToShipCount = values.value(QStringLiteral("JPKToShipCount")).toInt();
    LastShippedJPK = values.value(QStringLiteral("LastShippedJPK")).toInt();
}

// ---------------------------------------------------------------------------
// Electronic copy

void IZelkFPSDIDFile::Assign(const QVariantMap& values)
{
    // The named values come from the base call and the totals from their own key. Both are read
    // without asking whether the key exists, unlike IZelkPrnInfo::Assign, which leaves its totals
    // alone when the map has none.
    TZelkValuesObject::Assign(values);
    Totals.Assign(values.value(QStringLiteral("Totals")).toList());
}

// ---------------------------------------------------------------------------
// Pharmacy

TZelkFields IZelkFPIngredient::Fields() const
{
    // Quantity is held as a TCurrency just like Amount, so both need the conversion.
    return { { NameKey, Name }, { QStringLiteral("Quantity"), Quantity.ToVariant() }, { QStringLiteral("Unit"), Unit },
        { QStringLiteral("Amount"), Amount.ToVariant() }, { QStringLiteral("AdditionalLines"), AdditionalLines } };
}

QVariantMap IZelkFPIngredient::ToVariant() const
{
    return MapOf(Fields());
}

// AdditionalLines is not among the parameters. A caller that needs them sets them through the
// reference returned, which is the stored ingredient.
IZelkFPIngredient& IZelkFPIngredients::Add(
    const QString& Name, TCurrency Quantity, const QString& Unit, TCurrency Amount)
{
    IZelkFPIngredient& ingredient = Append();
    ingredient.Name = Name;
    ingredient.Quantity = Quantity;
    ingredient.Unit = Unit;
    ingredient.Amount = Amount;
    return ingredient;
}

TZelkFields IZelkFPMedicine::Fields() const
{
    // The ingredients travel inside the medicine as one nested list, so the medicine has to be
    // complete before it is converted; ingredients added later are not in a map already made.
    return { { NameKey, Name }, { QStringLiteral("Dose"), Dose }, { QStringLiteral("Packet"), Packet },
        { QStringLiteral("Quantity"), Quantity.ToVariant() }, { QStringLiteral("QuantityUnit"), QuantityUnit },
        { QStringLiteral("Prescription"), Prescription }, { QStringLiteral("Amount"), Amount.ToVariant() },
        { QStringLiteral("Price"), Price.ToVariant() }, { QStringLiteral("Limit"), Limit.ToVariant() },
        { QStringLiteral("AdditionalLines"), AdditionalLines },
        { QStringLiteral("Ingredients"), Ingredients.ToVariant() } };
}

QVariantMap IZelkFPMedicine::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPValuation::Fields() const
{
    // The money values are converted one by one, while the texts, the date and
    // QuantityInMedicineList go in as held. A new amount needs its ToVariant call here as well.
    return { { QStringLiteral("TaxRateName"), TaxRateName }, { QStringLiteral("PaymentForm"), PaymentForm },
        { QStringLiteral("ReimbursementDescription"), ReimbursementDescription }, { QStringLiteral("Date"), Date },
        { QStringLiteral("QuantityInMedicineList"), QuantityInMedicineList }, { QStringLiteral("Patient"), Patient },
        { QStringLiteral("Doctor"), Doctor }, { QStringLiteral("Reimburser"), Reimburser },
        { QStringLiteral("Province"), Province }, { QStringLiteral("TaxAmount"), TaxAmount.ToVariant() },
        { QStringLiteral("TaxaLaborum"), TaxaLaborum.ToVariant() }, { QStringLiteral("Charge"), Charge.ToVariant() },
        { QStringLiteral("OverLimit"), OverLimit.ToVariant() },
        { QStringLiteral("ExtraCharge"), ExtraCharge.ToVariant() },
        { QStringLiteral("BasicCharge"), BasicCharge.ToVariant() },
        { QStringLiteral("Reimbursement"), Reimbursement.ToVariant() },
        { QStringLiteral("Profit"), Profit.ToVariant() }, { QStringLiteral("Amount"), Amount.ToVariant() },
        { QStringLiteral("AmountToLimit"), AmountToLimit.ToVariant() },
        { QStringLiteral("ChargeToLimit"), ChargeToLimit.ToVariant() },
        { QStringLiteral("AdditionalLines"), AdditionalLines } };
}

QVariantMap IZelkFPValuation::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPStaff::Fields() const
{
    return { { QStringLiteral("Seller"), Seller }, { QStringLiteral("CashDesk"), CashDesk },
        { QStringLiteral("Taker"), Taker }, { QStringLiteral("Maker"), Maker } };
}

QVariantMap IZelkFPStaff::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPPrescriptionItem::Fields() const
{
    // Values is a list by position, without names. What each place means is fixed by the order in
    // IZelkFPPrescription::Add.
    return { { QStringLiteral("Values"), Values }, { QStringLiteral("AdditionalLines"), AdditionalLines } };
}

QVariantMap IZelkFPPrescriptionItem::ToVariant() const
{
    return MapOf(Fields());
}

IZelkFPPrescriptionItem& IZelkFPPrescription::Add(const QString& Prescription, const QString& MedicineName,
    const QString& Dose, const QString& Packet, TCurrency Quantity, const QString& Unit, TCurrency Amount1,
    TCurrency Amount2, TCurrency Amount3, TCurrency Amount4, TCurrency Amount5, const QString& TaxRateName,
    TCurrency Amount6, TCurrency Amount7)
{
    IZelkFPPrescriptionItem& item = Append();
    // Fourteen values in a fixed order, with the tax rate name standing between the fifth and the
    // sixth amount, at index 11. Moving or leaving out one would shift all later ones, and nothing
    // in the list would show it.
    item.Values = { Prescription, MedicineName, Dose, Packet, Quantity.ToVariant(), Unit, Amount1.ToVariant(),
        Amount2.ToVariant(), Amount3.ToVariant(), Amount4.ToVariant(), Amount5.ToVariant(), TaxRateName,
        Amount6.ToVariant(), Amount7.ToVariant() };
    return item;
}

TZelkFields IZelkFPPrescription::Fields() const
{
    // The list's own ToVariant has to be named with its class. This class has a ToVariant too,
    // which calls Fields, so an unqualified call would go round without end.
    return { { NameKey, Name }, { QStringLiteral("Number"), Number },
        { QStringLiteral("Items"), TZelkList<IZelkFPPrescriptionItem>::ToVariant() } };
}

QVariantMap IZelkFPPrescription::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPOrder::Fields() const
{
    return { { QStringLiteral("Number"), Number }, { QStringLiteral("TakeDate"), TakeDate },
        { QStringLiteral("SellDate"), SellDate }, { QStringLiteral("Advance"), Advance.ToVariant() },
        { QStringLiteral("Patient"), Patient }, { QStringLiteral("Doctor"), Doctor } };
}

// Advance is already in its variant form when it gets here, because Fields converts it.
QVariantMap IZelkFPOrder::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPCashReport::Fields() const
{
    // The amounts stay one nested value here, so MapOf is enough for ToVariant. The cashier report
    // flattens its amounts in Fields and has to build its map by hand.
    return { { QStringLiteral("CashDesk"), CashDesk }, { QStringLiteral("Cashier"), Cashier },
        { QStringLiteral("DateTime1"), DateTime1 }, { QStringLiteral("DateTime2"), DateTime2 },
        { QStringLiteral("FirstReceiptNumber"), FirstReceiptNumber },
        { QStringLiteral("LastReceiptNumber"), LastReceiptNumber }, { QStringLiteral("SkipCashBlock"), SkipCashBlock },
        { QStringLiteral("SkipVATBlock"), SkipVATBlock }, { QStringLiteral("Amounts"), Amounts.ToVariant() } };
}

QVariantMap IZelkFPCashReport::ToVariant() const
{
    return MapOf(Fields());
}

// ---------------------------------------------------------------------------
// Extended API

TZelkFields IZelkFPTaxRates::Fields() const
{
    TZelkFields fields { { QStringLiteral("TAXRatesUsed"), TAXRatesUsed } };
    // The letter comes from the position: index 0 gives TAXARate, index 1 gives TAXBRate. The
    // whole array is listed, whatever TAXRatesUsed says. The cast keeps the sum an int, and
    // wrapping it in a QChar makes arg insert the letter and not its code.
    for (size_t rate = 0; rate < TAXRate.size(); ++rate)
        fields << TZelkField { QStringLiteral("TAX%1Rate").arg(QChar(u'A' + int(rate))), TAXRate[rate] };
    return fields;
}

QVariantMap IZelkFPTaxRates::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPTaxRateNames::Fields() const
{
    TZelkFields fields { { QStringLiteral("TAXRatesUsed"), TAXRatesUsed } };
    // Names are built as for the rates, so index 0 gives TAXAName. The same index stands for the
    // same letter in both records.
    for (size_t rate = 0; rate < TAXName.size(); ++rate)
        fields << TZelkField { QStringLiteral("TAX%1Name").arg(QChar(u'A' + int(rate))), TAXName[rate] };
    return fields;
}

QVariantMap IZelkFPTaxRateNames::ToVariant() const
{
    return MapOf(Fields());
}

TZelkFields IZelkFPPaymentValues::Fields() const
{
    // Cash and card are kept apart as two currency values; no sum is formed here.
    return { { QStringLiteral("Cash"), Cash.ToVariant() }, { QStringLiteral("Card"), Card.ToVariant() } };
}

QVariantMap IZelkFPPaymentValues::ToVariant() const
{
    return MapOf(Fields());
}

// ---------------------------------------------------------------------------
// Articles

TZelkFields IZelkFPPLU::Fields() const
{
    return { { QStringLiteral("Index"), Index }, { NameKey, Name }, { QStringLiteral("Name2"), Name2 },
        { QStringLiteral("Name3"), Name3 }, { QStringLiteral("Tax"), Tax },
        { QStringLiteral("Price"), Price.ToVariant() } };
}

QVariantMap IZelkFPPLU::ToVariant() const
{
    return MapOf(Fields());
}

// Reads back the six keys that Fields writes and replaces the whole article. A missing Index
// becomes 0 and missing names become empty, so values of an earlier article do not remain when one
// object is used again.
void IZelkFPPLU::Assign(const QVariantMap& values)
{
    Index = values.value(QStringLiteral("Index")).toInt();
    Name = values.value(NameKey).toString();
    Name2 = values.value(QStringLiteral("Name2")).toString();
    Name3 = values.value(QStringLiteral("Name3")).toString();
    Tax = values.value(QStringLiteral("Tax")).toString();
    Price = TCurrency::FromVariant(values.value(QStringLiteral("Price")));
}
