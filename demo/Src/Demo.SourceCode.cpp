/*
 * Finds a method's text in a list of source lines by comparing lines, without parsing C++.
 * LoadSourceCode fills the list through LoadHook; GetMethod then copies the command's lines and,
 * while the copy is only a wrapper, looks up the operation it calls. This relies on the layout of
 * the sources: a definition starts in the first column and ends with a bare "}".
 */
#include "Demo.SourceCode.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace Demo::SourceCode {

namespace {

const QString ResourceFolder = QStringLiteral(":/DEMOFORMSOURCE");

// Deep enough for any chain of wrappers, short of a loop.
constexpr int MaxExpansions = 16;

enum class THeaderRule
{
    Command, // the whole line
    Operation // the line begins with it, after a return type
};

bool IsHeader(const QString& line, const QString& className, const QString& name, THeaderRule rule)
{
    if (rule == THeaderRule::Command)
        return line == QStringLiteral("void %1::%2()").arg(className, name);
    if (line.isEmpty() || line.front().isSpace())
        return false;
    const QString wanted = className + QStringLiteral("::") + name + QLatin1Char('(');
    const qsizetype at = line.indexOf(wanted);
    if (at < 0)
        return false;
    // Only a return type may stand before the name.
    const QString prefix = line.left(at);
    // With class TForm and name Run, "bool TForm::Run(int n)" leaves the prefix "bool " and
    // passes, while "x = TForm::Run(1);" fails on the "=".
    return std::none_of(prefix.begin(), prefix.end(), [](QChar c) {
        return c == QLatin1Char('(') || c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char('{')
            || c == QLatin1Char('}') || c == QLatin1Char('/');
    });
}

QStringList CopyMethod(const QStringList& source, const QString& className, const QString& name, THeaderRule rule)
{
    QStringList result;
    for (qsizetype index = 0; index < source.size(); ++index) {
        if (!IsHeader(source.at(index), className, name, rule))
            continue;
        // An indented "}" does not end the copy; without a bare one, the rest of the list is
        // copied.
        for (qsizetype line = index; line < source.size(); ++line) {
            result << source.at(line);
            if (source.at(line) == QLatin1String("}"))
                break;
        }
        break;
    }
    return result;
}

bool IsCallOfOperation(const QString& bodyLine)
{
    if (bodyLine.contains(QLatin1String("ShowTestResult")))
        return false;
    QString line = bodyLine.trimmed();
    // "Printer->Open();" becomes "Printer.Open();" and is not followed; "PrintReport();" has no
    // dot and is.
    line.replace(QLatin1String("->"), QLatin1String("."));
    line.replace(QLatin1String("::"), QLatin1String("."));
    return !line.contains(QLatin1Char('.'));
}

} // namespace

TSourceLoader LoadHook = LoadEmbeddedSource;

void LoadSourceCode(QStringList& lines)
{
    lines.clear();
    if (LoadHook)
        LoadHook(lines);
}

void LoadEmbeddedSource(QStringList& lines)
{
    lines.clear();
    QStringList files;
    QDirIterator it(ResourceFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, and CopyMethod takes the first match, so sorting keeps the
    // result stable.
    files.sort();
    for (const QString& name : std::as_const(files)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Otherwise split would add an empty last line: "a\nb\n" would give three lines.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines << text.split(QLatin1Char('\n'));
    }
}

QString GetMethodHeader(const QString& bodyLine)
{
    const QString line = bodyLine.trimmed();
    const qsizetype parenthesis = line.indexOf(QLatin1Char('('));
    return parenthesis >= 0 ? line.left(parenthesis) : line.left(line.indexOf(QLatin1Char(';')));
}

QStringList GetMethod(const QStringList& source, const QString& className, const QString& methodName)
{
    QStringList result = CopyMethod(source, className, methodName, THeaderRule::Command);
    for (int expansion = 0; expansion < MaxExpansions; ++expansion) {
        // A wrapper is header, "{", call and "}", so the call is at index 2. An empty result also
        // stops here.
        if (result.size() != 4 || !IsCallOfOperation(result.at(2)))
            break;
        result = CopyMethod(source, className, GetMethodHeader(result.at(2)), THeaderRule::Operation);
    }
    return result;
}

} // namespace Demo::SourceCode
