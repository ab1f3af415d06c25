// The decoder of the readable forms against its definition: names replaced
// row by row, then every escape replaced where it stands and the search
// taken up again as the rules say. The decoder reads the text once; on
// texts made of the notation's own pieces, escapes that nest, fail or stay
// open, it must give what the step-by-step rewrite gives.
#include "Common.Conversions.h"

#include <gtest/gtest.h>

#include <random>

using namespace Common::Conversions;
using TBadEscape = TReadableDecoding::TBadEscape;

namespace {

// The definition, one rewrite at a time.
QString RewriteStepByStep(const QString& text, const TReadableDecoding& rules)
{
    QString work = text;
    for (const TControlByteName& entry : ControlByteNames)
        if (entry.InSequence || !rules.SequenceNamesOnly)
            work.replace(QLatin1String(entry.Name), QString(QChar(char16_t(entry.Code))));
    const auto valueOf = [&](const QString& digits, char16_t& value) {
        if (rules.MaxValue < 0) {
            qint64 number = 0;
            if (!TConverter::TryHexToInt(digits, number))
                return false;
            value = char16_t(number & 0xFFFF);
            return true;
        }
        if (digits.isEmpty())
            return false;
        qint64 number = 0;
        for (const QChar ch : digits) {
            const int digit = QStringLiteral("0123456789ABCDEF").indexOf(ch, 0, Qt::CaseInsensitive);
            if (digit < 0)
                return false;
            number = number * 16 + digit;
            if (number > rules.MaxValue)
                return false;
        }
        value = char16_t(number);
        return true;
    };
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = work.indexOf(QLatin1String("<#$"), from);
        if (start < 0)
            break;
        const qsizetype close = work.indexOf(QLatin1Char('>'), start + 3);
        char16_t value = 0;
        if (close >= 0 && valueOf(work.mid(start + 3, close - start - 3), value)) {
            work.replace(start, close + 1 - start, QString(QChar(value)));
            from = rules.Rescan ? std::max<qsizetype>(0, start - 2) : start + 1;
            continue;
        }
        if (rules.BadEscape == TBadEscape::Keep) {
            from = start + 1;
            continue;
        }
        if (rules.BadEscape == TBadEscape::Drop) {
            if (close < 0) {
                work.truncate(start);
                break;
            }
            work.remove(start, close + 1 - start);
        } else {
            work.remove(start, 1);
        }
        from = rules.Rescan ? std::max<qsizetype>(0, start - 2) : start;
    }
    return work;
}

QString Shown(const QString& text)
{
    return TConverter::StrToPrintable(text);
}

} // namespace

TEST(ReadableDecoding, AgreesWithTheStepByStepRewrite)
{
    // Pieces that make escapes nest ("<#$3C>" is "<", "<#$24>" "$"), break
    // (an unclosed marker, a sign, a value too large) and meet names.
    const QStringList pieces { "<", "#", "$", ">", "<#$", "0", "3C", "23", "24", "3E", "F", "FF", "100", "-", "-1", "x",
        "<ESC>", "<SO", "H>", "<RVI>", "<VT>", "<#$3C>", "<#$24>", "0000" };
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    QStringList texts;
    for (int i = 0; i < 4000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += pieces.at(pick(random));
        texts << text;
    }
    for (const bool sequenceNamesOnly : { false, true })
        for (const TBadEscape bad : { TBadEscape::Drop, TBadEscape::DropMarkerOnly, TBadEscape::Keep })
            for (const qint64 maxValue : { qint64(-1), qint64(0xFF) })
                for (const bool rescan : { true, false }) {
                    TReadableDecoding rules;
                    rules.SequenceNamesOnly = sequenceNamesOnly;
                    rules.BadEscape = bad;
                    rules.MaxValue = maxValue;
                    rules.Rescan = rescan;
                    int failures = 0;
                    for (const QString& text : texts) {
                        const QString expected = RewriteStepByStep(text, rules);
                        const QString decoded = DecodeReadable(text, rules);
                        if (decoded != expected && ++failures <= 3)
                            ADD_FAILURE() << "names " << sequenceNamesOnly << ", bad " << int(bad) << ", max "
                                          << maxValue << ", rescan " << rescan << ": " << text.toStdString() << " gave "
                                          << Shown(decoded).toStdString() << ", not " << Shown(expected).toStdString();
                    }
                }
}

// Cases whose naive search runs far on every step: markers that never
// close, digits that never end, "<" before "<" before an escape that keeps
// failing. They decode as the rewrite says; the benchmark times them.
TEST(ReadableDecoding, LongRunsOfFailingEscapes)
{
    const QString digits(2000, u'0');
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        { "open markers", QString(QStringLiteral("<#$")).repeated(500) },
        { "unclosed digits", QString(300, u'<') + QStringLiteral("#$") + digits },
        { "too large after zeros", QString(300, u'<') + QStringLiteral("#$") + digits + QStringLiteral("100>") },
        { "nested less-thans", QStringLiteral("<#$3C>").repeated(300) + QStringLiteral("#$41>") },
        { "zeros then a value", QStringLiteral("<#$") + digits + QStringLiteral("41>") },
    };
    for (const auto& c : cases)
        for (const TBadEscape bad : { TBadEscape::Drop, TBadEscape::DropMarkerOnly, TBadEscape::Keep })
            for (const qint64 maxValue : { qint64(-1), qint64(0xFF) }) {
                TReadableDecoding rules;
                rules.BadEscape = bad;
                rules.MaxValue = maxValue;
                EXPECT_EQ(DecodeReadable(c.text, rules), RewriteStepByStep(c.text, rules))
                    << c.name << ", bad " << int(bad) << ", max " << maxValue;
            }
}
