// Texts the command tables hold for display are translated when shown; each
// must have its dictionary group.
#include "Protocol.Commands.PrinterSettings.h"
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.Reads.InputTable.h"
#include "Protocol.Commands.SingleValue.h"
#include "Translation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSet>

namespace {

// Collects the Polish side of the dictionary. The mid(6) skips the six characters up to and
// including the opening quote and chopped(1) drops the closing one, so a line PLK: "A<CRLF>B"
// gives A, CR, LF, B. An unreadable resource gives an empty set, which the tests check for first.
QSet<QString> DictionaryPolishTexts()
{
    QFile dict(":/Dictionary_TXT");
    if (!dict.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> texts;
    for (const QString& line : Translation::DictionaryLinesFromBytes(dict.readAll()))
        if (line.startsWith("PLK: \"") && line.endsWith('"'))
            texts.insert(line.mid(6).chopped(1).replace("<CRLF>", "\r\n").replace("<NBSP>", QChar(0xA0)));
    return texts;
}

// Texts without a letter, such as "9600" or an empty hint, read the same in each language and need
// no group.
bool NeedsGroup(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Check only collects what is missing and TearDown reports it in one failure, so a single run
// lists all gaps. The framework builds a new fixture for each test, so the list starts empty.
class TableTexts : public ::testing::Test
{
protected:
    void Check(const QString& where, const QString& text)
    {
        if (NeedsGroup(text) && !FTexts.contains(text))
            FMissing << where + ": " + text;
    }

    void TearDown() override
    {
        EXPECT_TRUE(FMissing.isEmpty()) << "Texts without a dictionary group:\n" << FMissing.join('\n').toStdString();
    }

    const QSet<QString> FTexts = DictionaryPolishTexts();
    QStringList FMissing;
};

} // namespace

TEST_F(TableTexts, PrinterParameters)
{
    // With an empty dictionary each text with a letter would be reported; stopping here leaves one
    // clear failure.
    ASSERT_FALSE(FTexts.isEmpty());
    for (const TPrinterParam& param : Protocol::Commands::PrinterSettings::GetPrinterParams()) {
        const QString where = QStringLiteral("parameter %1").arg(param.Index);
        Check(where, param.Name);
        Check(where, param.Hint);
        for (const QString& item : param.Items)
            Check(where, item);
    }
}

TEST_F(TableTexts, LabelsAndCaptionsOfTheGenericViews)
{
    ASSERT_FALSE(FTexts.isEmpty());
    // The tables are reached only by id lookup, so the loop probes a range. Ids above 1000 would
    // go unchecked.
    for (int id = 0; id <= 1000; ++id) {
        const QString where = QStringLiteral("operation %1").arg(id);
        TSingleEditSpec single;
        if (Protocol::Commands::SingleValue::TryGetSingleEditSpec(id, single))
            Check(where, single.FieldLabel);
        TReadInputSpec input;
        if (Protocol::Commands::Reads::TryGetReadInputCommand(id, input))
            for (const TReadInputField& field : input.Fields)
                Check(where, field.Caption);
        TReadComboSpec combo;
        if (Protocol::Commands::Reads::TryGetReadComboCommand(id, combo)) {
            Check(where, combo.ComboLabel);
            for (const TReadVariant& variant : combo.Variants)
                Check(where, variant.Caption);
        }
    }
}
