/*
 * Runs CopyErrorText over messages shorter than, equal to and longer than the buffer, comparing
 * the text before the NUL and the units past the capacity.
 */
#include "Library.ErrorText.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Seven units of text and the NUL.
constexpr qsizetype Capacity = 8;
constexpr char16_t Untouched = 0xFFFF;

struct TErrorTextCase
{
    // Becomes part of the gtest name, so it must be unique, with letters, digits or underscores
    // only.
    const char* Name;
    QString Message;
    // What the buffer holds before its NUL.
    QString Expected;
};

const QString Pair = QString::fromUtf16(u"\U0001F5A8"); // a printer, two UTF-16 units

// "123456" and the pair make 8 units; cutting at 7 would split the pair, so 6 stay. "12345" and
// the pair make exactly 7, so only the x goes.
std::vector<TErrorTextCase> Cases()
{
    return {
        { "Short", QStringLiteral("Błąd"), QStringLiteral("Błąd") },
        { "Empty", QString(), QString() },
        { "FillsTheCapacity", QStringLiteral("1234567"), QStringLiteral("1234567") },
        { "LongerIsCut", QStringLiteral("123456789"), QStringLiteral("1234567") },
        { "PairAtTheCutIsLeftOut", QStringLiteral("123456") + Pair, QStringLiteral("123456") },
        { "PairBeforeTheCutStays", QStringLiteral("12345") + Pair + QStringLiteral("x"),
            QStringLiteral("12345") + Pair },
    };
}

class ErrorText : public testing::TestWithParam<TErrorTextCase>
{
};

TEST_P(ErrorText, EndsWithItsNulInsideTheCapacity)
{
    // The four extra units show an overrun.
    std::array<char16_t, Capacity + 4> buffer;
    buffer.fill(Untouched);
    Library::ErrorText::CopyErrorText(buffer.data(), Capacity, GetParam().Message);
    // Given no length, fromUtf16 stops at the first NUL.
    const QString copied = QString::fromUtf16(buffer.data());
    EXPECT_EQ(copied, GetParam().Expected);
    for (size_t i = Capacity; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], Untouched) << "written past the capacity at " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorText, testing::ValuesIn(Cases()),
    [](const testing::TestParamInfo<TErrorTextCase>& info) { return std::string(info.param.Name); });

TEST(ErrorTextBuffer, NullBufferOrNoRoomTakesNothing)
{
    Library::ErrorText::CopyErrorText(nullptr, Capacity, QStringLiteral("Błąd"));
    char16_t one = Untouched;
    Library::ErrorText::CopyErrorText(&one, 0, QStringLiteral("Błąd"));
    EXPECT_EQ(one, Untouched);
    // The single unit goes to the NUL.
    Library::ErrorText::CopyErrorText(&one, 1, QStringLiteral("Błąd"));
    EXPECT_EQ(one, u'\0');
}

} // namespace
