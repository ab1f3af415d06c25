// Texts the command tables hold for display are translated when shown; each
// must have its dictionary group.
#include "Protocol.Commands.PrinterSettings.h"
#include "Translation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSet>

namespace {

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

bool NeedsGroup(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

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
    ASSERT_FALSE(FTexts.isEmpty());
    for (const TPrinterParam& param : Protocol::Commands::PrinterSettings::GetPrinterParams()) {
        const QString where = QStringLiteral("parameter %1").arg(param.Index);
        Check(where, param.Name);
        Check(where, param.Hint);
        for (const QString& item : param.Items)
            Check(where, item);
    }
}
