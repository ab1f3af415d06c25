/*
 * Checks that a parser's failure on an answer holding a secret does not repeat that answer in its
 * message. Parse runs the given function; on an exception it replaces the quoted answer with ***,
 * provided the secret flag is set. The helper Failure turns the outcome into a class name and a
 * message for comparison.
 */
#include "Protocol.SecretAnswer.h"

#include "Common.Conversions.h"
#include "Protocol.Encoding.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The first class is the one handed to Parse as its template argument; the second stands for an
// unrelated failure passing through.
PELMAR_DECLARE_EXCEPTION(EAnswerInvalid, Exception)
PELMAR_DECLARE_EXCEPTION(EOtherFailure, Exception)

// The answer carries a password with a Polish letter (Mazovia 0x92 is "ł").
const QByteArray Answer = "?PASS" + QByteArray("tajne-has\x92o-77") + "\r";

// What a parser's failure on the answer becomes: its class and message.
std::pair<QString, QString> Failure(bool secret, const std::function<void()>& fail)
{
    try {
        Protocol::SecretAnswer::Parse<EAnswerInvalid>(Answer, Mazovia, secret, [&] {
            fail();
            return 0;
        });
    } catch (const Exception& error) {
        // The name is read through a base class reference, so it tells which class was really
        // thrown.
        return { QString::fromLatin1(error.ClassName()), error.Message() };
    }
    return { QStringLiteral("none"), QString() };
}

} // namespace

TEST(SecretAnswer, AFailureOnASecretAnswerQuotesNoneOfIt)
{
    const QString decoded = Protocol::Encoding::DecodeFromPrinter(Answer, Mazovia);
    // Makes sure that the decoded form differs from the raw bytes, where "ł" is 0x92; otherwise
    // two of the cases would test the same text.
    ASSERT_TRUE(decoded.contains(U("hasło")));
    // The answer may be quoted decoded, byte for byte or in printable form, and all three must be
    // masked while the words around them stay. An unrelated class that quotes the answer is
    // replaced by EAnswerInvalid; one that quotes nothing keeps its class and message.
    const struct
    {
        const char* Name;
        bool Secret;
        std::function<void()> Fail;
        QString Class;
        QString Message;
    } cases[] = {
        { "decoded answer quoted", true, [&] { throw EAnswerInvalid(QStringLiteral("Zła odpowiedź: ") + decoded); },
            QStringLiteral("EAnswerInvalid"), U("Zła odpowiedź: ***") },
        { "as it came", true,
            [&] { throw EAnswerInvalid(QStringLiteral("Zła: ") + QString::fromLatin1(Answer) + QStringLiteral(".")); },
            QStringLiteral("EAnswerInvalid"), U("Zła: ***.") },
        { "printable form", true,
            [&] { throw EAnswerInvalid(QStringLiteral("Zła: ") + TConverter::StrToPrintable(Answer)); },
            QStringLiteral("EAnswerInvalid"), U("Zła: ***") },
        { "another class quoting it", true, [&] { throw EOtherFailure(decoded); }, QStringLiteral("EAnswerInvalid"),
            QStringLiteral("***") },
        { "another class quoting nothing", true, [] { throw EOtherFailure(QStringLiteral("Brak pamięci.")); },
            QStringLiteral("EOtherFailure"), U("Brak pamięci.") },
        { "no secret", false, [&] { throw EAnswerInvalid(QStringLiteral("Zła: ") + decoded); },
            QStringLiteral("EAnswerInvalid"), QStringLiteral("Zła: ") + decoded },
    };
    for (const auto& c : cases) {
        const auto [className, message] = Failure(c.Secret, c.Fail);
        EXPECT_EQ(className, c.Class) << c.Name;
        EXPECT_EQ(message, c.Message) << c.Name;
    }
    // Without a failure the function's result is handed back unchanged, even for a secret answer.
    EXPECT_EQ(Protocol::SecretAnswer::Parse<EAnswerInvalid>(Answer, Mazovia, true, [] { return 7; }), 7);
}
