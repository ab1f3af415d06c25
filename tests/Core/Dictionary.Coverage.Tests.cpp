// Every literal the sources pass through Translate (or mark TRANSLATABLE)
// must have its group in the built-in dictionary.
#include "Translation.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Reads adjacent C++ string literals starting at pos; empty optional when the
// argument is not a literal.
std::optional<QString> ReadLiterals(const QString& src, qsizetype pos)
{
    // Takes pos by reference, so each call moves the position of the whole function.
    auto skipBlanks = [&] {
        while (pos < src.size() && src.at(pos).isSpace())
            ++pos;
    };
    skipBlanks();
    // A wrapper counts only when a quote follows it, blanks allowed; an argument that is a name
    // starting with "u" is left alone.
    for (const char* wrapper : {"QStringLiteral(", "u8", "u"}) {
        if (src.mid(pos).startsWith(QLatin1String(wrapper)) &&
            src.mid(pos + qstrlen(wrapper)).trimmed().startsWith(QLatin1Char('"'))) {
            pos += qstrlen(wrapper);
            skipBlanks();
            break;
        }
    }
    // A variable or an expression ends here, and the caller skips that call.
    if (pos >= src.size() || src.at(pos) != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    // Each round reads one literal, so "ab" "cd" gives abcd, as the compiler would join them.
    while (pos < src.size() && src.at(pos) == QLatin1Char('"')) {
        ++pos;
        while (pos < src.size() && src.at(pos) != QLatin1Char('"')) {
            QChar c = src.at(pos++);
            if (c == QLatin1Char('\\') && pos < src.size()) {
                const QChar e = src.at(pos++);
                switch (e.unicode()) {
                case 'n': text += QLatin1Char('\n'); break;
                case 'r': text += QLatin1Char('\r'); break;
                case 't': text += QLatin1Char('\t'); break;
                // Takes at most four hex digits, the most one QChar can hold: \x105 becomes
                // U+0105.
                case 'x': {
                    QString hex;
                    while (pos < src.size() && hex.size() < 4 && QStringLiteral("0123456789abcdefABCDEF").contains(src.at(pos)))
                        hex += src.at(pos++);
                    text += QChar(hex.toUShort(nullptr, 16));
                    break;
                }
                // An escaped quote or backslash stands for itself, and an escaped quote does not
                // end the literal.
                default: text += e;
                }
            } else {
                text += c;
            }
        }
        ++pos;
        skipBlanks();
    }
    return text;
}

QStringList SourceFiles()
{
    QStringList files;
    for (const char* folder : {"Src", "renderer", "demo"}) {
        QDirIterator it(QStringLiteral(PELMAR_SOURCE_DIR) + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

} // namespace

TEST(DictionaryCoverage, EveryTranslatedLiteralHasAGroup)
{
    // The language and the parsed dictionary outlive a test, so they are reset here and again at
    // the end, to keep English from reaching other tests.
    Translation::ResetForTesting();
    QFile dict(":/Dictionary_TXT");
    ASSERT_TRUE(dict.open(QIODevice::ReadOnly));
    const QStringList lines = Translation::DictionaryLinesFromBytes(dict.readAll());
    ASSERT_NO_THROW(Translation::ParseDictionaryLines(lines));
    // Any language but Polish would do for the lookup by difference below, but the fallback
    // reasons about English.
    Translation::SetLanguage(Translation::LanguageEnglish);

    // The match ends just after the opening bracket, where ReadLiterals starts. Declarations match
    // too and drop out there, since their argument is no literal.
    static const QRegularExpression call(QStringLiteral(R"(\b(Translate|TRANSLATABLE)\s*\()"));
    QStringList missing;
    int checked = 0;
    for (const QString& path : SourceFiles()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString src = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(src); m.hasNext();) {
            const auto match = m.next();
            const auto literal = ReadLiterals(src, match.capturedEnd());
            if (!literal || literal->isEmpty())
                continue;
            ++checked;
            // A text the dictionary knows comes back translated, or has a
            // group whose English is the same text.
            bool known = Translate(*literal) != *literal;
            if (!known) {
                // Searches the Polish lines of the file itself. mid(6) cuts PLK: with its blank
                // and opening quote, chopped(1) the closing quote, and the <CRLF> and <NBSP> marks
                // become the characters a source literal holds.
                for (int i = 0; i + 1 < lines.size(); ++i)
                    if (lines.at(i).startsWith("PLK: \"") &&
                        lines.at(i).mid(6).chopped(1).replace("<CRLF>", "\r\n").replace("<NBSP>", QChar(0xA0)) == *literal) {
                        known = true;
                        break;
                    }
            }
            // The extra 1 drops the slash after the source folder, so the path shown is relative.
            if (!known)
                missing << QStringLiteral("%1: %2").arg(path.mid(qstrlen(PELMAR_SOURCE_DIR) + 1), *literal);
        }
    }
    Translation::ResetForTesting();
    // Without this a scan that found no calls, say after a folder was renamed, would pass with
    // nothing missing.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(missing.isEmpty()) << "Texts without a dictionary group (add them with scripts/dict-add.py):\n"
                                   << missing.join('\n').toStdString();
}
