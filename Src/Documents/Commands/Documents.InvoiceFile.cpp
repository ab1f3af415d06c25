/*
 * Converts an invoice model to an INI document in Windows-1250 and back. One builder serves both
 * the in-memory bytes and the saved file, and the file reader passes its bytes to the same parser
 * as the in-memory one. Reading starts from a cleared copy of the current model and looks keys up
 * in upper case, and a missing or unusable value falls back to a default. Keys, column order and
 * escaping are spelled out separately in the writing and the reading half, so a change to one
 * needs the same change in the other.
 */
#include "Documents.InvoiceFile.h"

#include "Common.EdgeBlanks.h"
#include "Common.IniFile.h"
#include "Protocol.Commands.Fields.h"

#include <QHash>

namespace Documents::InvoiceFile {

namespace {

namespace F = Protocol::Commands::Fields;
using Common::EdgeBlanks::EscapeValue;
using Common::EdgeBlanks::UnescapeValue;
using Documents::ReceiptFile::CheckRowCount;

// The four sections of the file. In this namespace Items is a section name, while model.Items is
// the item table. Renaming a section makes files already saved read as if that part were absent.
const QString Items = QStringLiteral("InvoiceItems");
const QString Data = QStringLiteral("InvoiceData");
const QString Options = QStringLiteral("InvoiceOptionsFrame");
const QString Info = QStringLiteral("AdditionalInfoFrame");

QString InvoiceCellKey(int column, int row)
{
    // Columns count from 0 and rows from 1: the name in the first row is
    // InvoiceItemsGrid_Cell_0_1.
    return QStringLiteral("InvoiceItemsGrid_Cell_%1_%2").arg(column).arg(row);
}

void WriteLines(TIniFile& ini, const QString& section, const QString& name, const QStringList& lines)
{
    // The count is stored apart from the lines so that empty lines, including those at the end,
    // come back. Two lines give name_Lines=2 with name_Line_0 and name_Line_1.
    ini.WriteInteger(section, name + QStringLiteral("_Lines"), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        ini.WriteString(section, name + QStringLiteral("_Line_%1").arg(i), EscapeValue(lines.at(i)));
}

QStringList ReadLines(const QHash<QString, QString>& values, const QString& name)
{
    int count = 0;
    F::TryParseInt(values.value((name + QStringLiteral("_Lines")).toUpper()), count);
    // The count comes from the file, so it is checked before the loop builds that many entries.
    CheckRowCount(count);
    QStringList lines;
    // A line that the count promises but the file does not hold becomes an empty one, which keeps
    // the later lines in place.
    for (int i = 0; i < count; ++i)
        lines << UnescapeValue(values.value((name + QStringLiteral("_Line_%1").arg(i)).toUpper()));
    return lines;
}

int Integer(const QHash<QString, QString>& values, const char* key, int defaultValue)
{
    int value = defaultValue;
    // The default is returned outright on failure, so the result does not depend on what the
    // failed parse left in value.
    if (!F::TryParseInt(values.value(QString::fromLatin1(key).toUpper()), value))
        return defaultValue;
    return value;
}

int Index(const QHash<QString, QString>& values, const char* key, int count)
{
    const int value = Integer(values, key, 0);
    // A position outside the list becomes 0, the first entry: with a count of 3, the values 0 to 2
    // are kept, while 3 and -1 give 0.
    return value >= 0 && value < count ? value : 0;
}

bool Bool(const QHash<QString, QString>& values, const char* key)
{
    return Integer(values, key, 0) != 0;
}

QString InvoiceText(const QHash<QString, QString>& values, const char* key, const QString& defaultValue = QString())
{
    const auto it = values.constFind(QString::fromLatin1(key).toUpper());
    // The default is for a missing key alone. A key that is there with an empty value gives empty
    // text, so a field the user cleared does not turn back into its default.
    return it == values.constEnd() ? defaultValue : it.value();
}

void ReadDate(const QHash<QString, QString>& values, const char* key, TDateTime& date)
{
    TDateTime value = 0;
    // A missing or malformed date leaves the caller's date as it was, which is the one from the
    // cleared model.
    if (ParseFileDate(InvoiceText(values, key), value))
        date = value;
}

TIniFile InvoiceIni(const TInvoiceModel& model)
{
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Windows1250);
    // Rows after the last named one are not written. Rows before it are, even unnamed ones, so
    // each item keeps its row number.
    const int rows = InvoiceModel::LastNamedRow(model.Items);
    ini.WriteInteger(Items, QString::fromLatin1("InvoiceItemsGrid_Rows"), rows);
    for (int column = 0; column < 5; ++column)
        for (int row = 1; row <= rows; ++row) {
            const TDocumentItemRow& item = model.Items.at(row - 1);
            // The position in this array is the column number in the key, and the reader fills its
            // row from cells 0 to 4 in the same order.
            const QString* cells[] = { &item.Name, &item.Quantity, &item.PTU, &item.Price, &item.Discount };
            ini.WriteString(Items, InvoiceCellKey(column, row), EscapeValue(*cells[column]));
        }
    ini.WriteString(Items, QString::fromLatin1("TotalDiscountED"), model.TotalDiscount);
    ini.WriteInteger(Items, QString::fromLatin1("PaymentFormsGrid_Rows"), TReceiptModel::PaymentRows);
    // In the payment grid, column 1 is the amount and column 2 the name. The reader goes by the
    // PaymentRows constant and not by the row count stored above.
    for (int row = 1; row <= TReceiptModel::PaymentRows; ++row) {
        ini.WriteString(
            Items, QStringLiteral("PaymentFormsGrid_Cell_1_%1").arg(row), EscapeValue(model.Payments[row - 1].Amount));
        ini.WriteString(
            Items, QStringLiteral("PaymentFormsGrid_Cell_2_%1").arg(row), EscapeValue(model.Payments[row - 1].Name));
    }
    WriteLines(ini, Items, QStringLiteral("FooterStringsME"), model.FooterLines);
    // The single fields from here on are written without escaping and read back the same way; just
    // grid cells and text lines go through EscapeValue and UnescapeValue.
    ini.WriteString(Items, QString::fromLatin1("ParUnitCodeEd"), model.Cashier);
    ini.WriteString(Items, QString::fromLatin1("CopiesEd"), model.Copies);
    ini.WriteBool(Items, QString::fromLatin1("ShortEndCB"), model.ShortEnd);
    ini.WriteInteger(Items, QString::fromLatin1("EndTypeCO"), model.EndType);
    ini.WriteInteger(Items, QString::fromLatin1("ReceiptCloseCO"), model.CloseVariant);
    ini.WriteBool(Items, QString::fromLatin1("NonFiscalContent"), model.NonFiscalContent);
    ini.WriteString(Items, QString::fromLatin1("NonFiscalFile"), model.NonFiscalFile);

    WriteLines(ini, Data, QStringLiteral("AdditionalLines"), model.AdditionalLines);
    // Several key names, such as AdditionalCopyCount, Buyer and PaymentDate, occur again in the
    // options section for other model fields; the section alone tells them apart.
    ini.WriteInteger(Data, QString::fromLatin1("InvoiceType"), model.InvoiceType);
    ini.WriteString(Data, QString::fromLatin1("Number"), model.Number);
    ini.WriteBool(Data, QString::fromLatin1("AddMargin"), model.AddMargin);
    ini.WriteBool(Data, QString::fromLatin1("AddPlaceForSigns"), model.AddPlaceForSigns);
    ini.WriteString(Data, QString::fromLatin1("AdditionalCopyCount"), model.AdditionalCopyCount);
    ini.WriteString(Data, QString::fromLatin1("Buyer"), model.Buyer);
    ini.WriteString(Data, QString::fromLatin1("NIP"), model.NIP);
    ini.WriteString(Data, QString::fromLatin1("PaymentType"), model.PaymentType);
    ini.WriteString(Data, QString::fromLatin1("Customer"), model.Customer);
    ini.WriteString(Data, QString::fromLatin1("Seller"), model.Seller);
    ini.WriteInteger(Data, QString::fromLatin1("Description"), model.Description);
    ini.WriteString(Data, QString::fromLatin1("SystemNumber"), model.SystemNumber);
    ini.WriteInteger(Data, QString::fromLatin1("FormType"), model.FormType);
    ini.WriteBool(Data, QString::fromLatin1("PLInNIP"), model.PLInNIP);
    ini.WriteString(Data, QString::fromLatin1("PaymentDate"), FormatFileDate(model.PaymentDate));
    ini.WriteBool(Data, QString::fromLatin1("UsePaymentDate"), model.UsePaymentDate);

    ini.WriteInteger(Options, QString::fromLatin1("Protocol"), model.OptProtocol);
    ini.WriteInteger(Options, QString::fromLatin1("IdentifierType"), model.OptIdentifierType);
    ini.WriteString(Options, QString::fromLatin1("AdditionalCopyCount"), model.OptAdditionalCopyCount);
    ini.WriteInteger(Options, QString::fromLatin1("BuyerOptions"), model.OptBuyerOptions);
    ini.WriteInteger(Options, QString::fromLatin1("PurchaserLabelOptions"), model.OptPurchaserLabel);
    ini.WriteInteger(Options, QString::fromLatin1("SellerOptions"), model.OptSellerOptions);
    ini.WriteString(Options, QString::fromLatin1("PaymentForm"), model.OptPaymentForm);
    ini.WriteString(Options, QString::fromLatin1("Customer"), model.OptCustomer);
    ini.WriteString(Options, QString::fromLatin1("Seller"), model.OptSeller);
    ini.WriteString(Options, QString::fromLatin1("Paid"), model.OptPaid);
    ini.WriteString(Options, QString::fromLatin1("SystemNumber"), model.OptSystemNumber);
    // One key per option, numbered from 0, so the place of an option in the array is part of the
    // file format.
    for (int i = 0; i < TInvoiceModel::PrintOptionCount; ++i)
        ini.WriteBool(Options, QStringLiteral("PrintingOptions_Checked_%1").arg(i), model.OptPrintingOptions[i]);
    ini.WriteString(Options, QString::fromLatin1("Buyer"), model.OptBuyer);
    ini.WriteString(Options, QString::fromLatin1("SaleDate"), FormatFileDate(model.OptSaleDate));
    ini.WriteString(Options, QString::fromLatin1("PaymentDate"), FormatFileDate(model.OptPaymentDate));
    ini.WriteBool(Options, QString::fromLatin1("PaymentDateAndForm"), model.OptPaymentDateAndForm);

    // These keys come from the model itself, so they are written just as they stand, in the
    // model's order.
    for (const auto& [key, value] : model.AdditionalInfoKeys)
        ini.WriteString(Info, key, value);
    return ini;
}

} // namespace

QString FormatFileDate(TDateTime value)
{
    // A negative value stands for no date and is written as empty text, which ParseFileDate
    // refuses; on reading, the cleared model's date then stays. Zero is still a date.
    if (value < 0)
        return {};
    const auto f = F::DecodeDateTime(value);
    // The time of day is dropped: 5 March 2024 at any hour becomes "05.03.2024".
    return F::TwoDigits(f.Day) + QLatin1Char('.') + F::TwoDigits(f.Month) + QLatin1Char('.') + F::FourDigits(f.Year);
}

bool ParseFileDate(const QString& text, TDateTime& value)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Exactly three parts are needed, so empty text, which splits into one part, is refused here.
    if (parts.size() != 3)
        return false;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!F::TryParseInt(parts[0].trimmed(), day) || !F::TryParseInt(parts[1].trimmed(), month)
        || !F::TryParseInt(parts[2].trimmed(), year))
        return false;
    // Puts the parts in year, month, day order and leaves the judgement of their ranges to the
    // encoder. The result is midnight of that day; "5.3.2024" works as well as "05.03.2024".
    return F::TryEncodeDateTime(year, month, day, 0, 0, 0, value);
}

QByteArray InvoiceFileBytes(const TInvoiceModel& model)
{
    return InvoiceIni(model).ToBytes();
}

void WriteInvoiceFile(const QString& fileName, const TInvoiceModel& model)
{
    // The document is built from an empty INI and gets its name just before saving, so keys of an
    // existing file are not carried over into the new one.
    TIniFile ini = InvoiceIni(model);
    ini.SetFileName(fileName);
    ini.UpdateFile();
}

TInvoiceModel ReadInvoiceFile(const QString& fileName, const TInvoiceModel& current)
{
    return ReadInvoiceBytes(ReceiptFile::ReadDocumentBytes(fileName), current);
}

TInvoiceModel ReadInvoiceBytes(const QByteArray& bytes, const TInvoiceModel& current)
{
    TIniFile ini;
    ini.SetBytes(bytes);
    // Working on a local copy means that an exception further down leaves the caller's model
    // untouched.
    TInvoiceModel model = InvoiceModel::Cleared(current);
    const QHash<QString, QString> items = ReceiptFile::SectionMap(ini, Items);
    const QHash<QString, QString> data = ReceiptFile::SectionMap(ini, Data);
    const QHash<QString, QString> options = ReceiptFile::SectionMap(ini, Options);

    // A negative count is read as no rows, and the count is checked before it sizes the table.
    const int rows = std::max(Integer(items, "InvoiceItemsGrid_Rows", 0), 0);
    CheckRowCount(rows);
    // The table grows but does not shrink: 3 rows read into a table of 50 leave 50 rows, and 60
    // rows extend it to 60. This has to come before the loop, which writes by index.
    if (rows > model.Items.size())
        model.Items.resize(rows);
    for (int row = 1; row <= rows; ++row) {
        const auto cell = [&](int column) { return UnescapeValue(items.value(InvoiceCellKey(column, row).toUpper())); };
        model.Items[row - 1] = { cell(0), cell(1), cell(2), cell(3), cell(4) };
    }
    for (int row = 1; row <= TReceiptModel::PaymentRows; ++row) {
        // These keys are spelled in upper case because they go straight to the map, without the
        // conversion that the helpers make.
        model.Payments[row - 1].Amount
            = UnescapeValue(items.value(QStringLiteral("PAYMENTFORMSGRID_CELL_1_%1").arg(row)));
        model.Payments[row - 1].Name
            = UnescapeValue(items.value(QStringLiteral("PAYMENTFORMSGRID_CELL_2_%1").arg(row)));
    }
    model.TotalDiscount = InvoiceText(items, "TotalDiscountED", QStringLiteral("0"));
    model.FooterLines = ReadLines(items, QStringLiteral("FooterStringsME"));
    model.Cashier = InvoiceText(items, "ParUnitCodeEd", QStringLiteral("00A"));
    model.Copies = InvoiceText(items, "CopiesEd", QStringLiteral("1"));
    model.ShortEnd = Bool(items, "ShortEndCB");
    // The last argument is the number of entries in the list. It has to grow with the list, or a
    // newly added choice would be saved but read back as 0.
    model.EndType = Index(items, "EndTypeCO", 3);
    model.CloseVariant = Index(items, "ReceiptCloseCO", 3);
    model.NonFiscalContent = Bool(items, "NonFiscalContent");
    model.NonFiscalFile = InvoiceText(items, "NonFiscalFile");

    model.AdditionalLines = ReadLines(data, QStringLiteral("AdditionalLines"));
    model.InvoiceType = Index(data, "InvoiceType", 4);
    model.Number = InvoiceText(data, "Number");
    model.AddMargin = Bool(data, "AddMargin");
    model.AddPlaceForSigns = Bool(data, "AddPlaceForSigns");
    model.AdditionalCopyCount = InvoiceText(data, "AdditionalCopyCount", QStringLiteral("1"));
    model.Buyer = InvoiceText(data, "Buyer");
    model.NIP = InvoiceText(data, "NIP");
    model.PaymentType = InvoiceText(data, "PaymentType");
    model.Customer = InvoiceText(data, "Customer");
    model.Seller = InvoiceText(data, "Seller");
    model.Description = Index(data, "Description", 3);
    model.SystemNumber = InvoiceText(data, "SystemNumber");
    model.FormType = Index(data, "FormType", 4);
    model.PLInNIP = Bool(data, "PLInNIP");
    ReadDate(data, "PaymentDate", model.PaymentDate);
    model.UsePaymentDate = Bool(data, "UsePaymentDate");

    // Protocol falls back to 1, whereas the choices read through Index fall back to 0.
    model.OptProtocol = Integer(options, "Protocol", 1);
    model.OptIdentifierType = Index(options, "IdentifierType", 3);
    // A missing copy count stays empty here, unlike the field of the same key in the data section,
    // which becomes "1".
    model.OptAdditionalCopyCount = InvoiceText(options, "AdditionalCopyCount");
    model.OptBuyerOptions = Index(options, "BuyerOptions", 3);
    model.OptPurchaserLabel = Index(options, "PurchaserLabelOptions", 2);
    model.OptSellerOptions = Index(options, "SellerOptions", 3);
    model.OptPaymentForm = InvoiceText(options, "PaymentForm");
    model.OptCustomer = InvoiceText(options, "Customer");
    model.OptSeller = InvoiceText(options, "Seller");
    model.OptPaid = InvoiceText(options, "Paid");
    model.OptSystemNumber = InvoiceText(options, "SystemNumber");
    for (int i = 0; i < TInvoiceModel::PrintOptionCount; ++i)
        model.OptPrintingOptions[i]
            = Integer(options, QStringLiteral("PrintingOptions_Checked_%1").arg(i).toLatin1().constData(), 0) != 0;
    model.OptBuyer = InvoiceText(options, "Buyer");
    ReadDate(options, "SaleDate", model.OptSaleDate);
    ReadDate(options, "PaymentDate", model.OptPaymentDate);
    model.OptPaymentDateAndForm = Bool(options, "PaymentDateAndForm");

    // Read as a list of pairs instead of through the upper-case map, since here the keys
    // themselves are data that the writer puts back. No count is stored for them, so the limit is
    // checked once they are read.
    model.AdditionalInfoKeys = ini.ReadSectionValues(Info);
    CheckRowCount(model.AdditionalInfoKeys.size());
    return model;
}

} // namespace Documents::InvoiceFile
