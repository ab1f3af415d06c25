/*
 * Turns the content of a printouts file into an XML document and stores it on disk.
 * BuildPrintoutXml makes the whole document in memory, walking the grid from the first line row to
 * the last, and free texts pass through XmlSafeText on the way to the stream writer.
 * WritePrintoutXml hands the finished bytes to the file writer in one call, so nothing is written
 * before the document is complete.
 */
#include "Documents.NonFiscalPrintoutsXml.h"

#include "Common.WholeFile.h"

#include <QXmlStreamWriter>

namespace Documents::NonFiscalPrintoutsXml {

using namespace NonFiscalPrintoutsGrid;

namespace {

bool XmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Two upper-case hexadecimal digits, padded with a zero: the character 0x07 becomes "<#$07>".
QString Notation(char16_t c)
{
    return QStringLiteral("<#$%1>").arg(QString::number(c & 0xFF, 16).toUpper(), 2, QLatin1Char('0'));
}

} // namespace

QString XmlSafeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper surrogate pair is copied whole. The index steps over its low half here;
        // otherwise the next round would meet that half alone and turn it into notation.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && XmlCharacter(c.unicode())) {
            out += c;
        } else {
            out += Notation(c.unicode());
        }
    }
    return out;
}

QByteArray BuildPrintoutXml(const NonFiscalPrintoutsFile::TPrintoutsFileContent& content)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Printout"));
    xml.writeAttribute(QStringLiteral("ID"), XmlSafeText(content.PrintoutId));
    xml.writeAttribute(QStringLiteral("HeaderID"), XmlSafeText(content.HeaderId));
    xml.writeStartElement(QStringLiteral("SystemNo"));
    xml.writeAttribute(QStringLiteral("value"), XmlSafeText(content.SystemNumber));
    xml.writeEndElement();
    for (int row = FirstLineRow; row <= LastLineRow; ++row) {
        const QString number = content.Grid.Cell(NumberColumn, row);
        if (!IsExportLineNumber(number))
            continue;
        xml.writeStartElement(QStringLiteral("LINE"));
        xml.writeAttribute(QStringLiteral("no"), number);
        for (int a = 0; a < ArgumentCount; ++a) {
            const QString argument = content.Grid.Cell(FirstArgumentColumn + a, row);
            // Trimming is for the test only, so a written argument keeps its edge blanks. A blank
            // one leaves no placeholder: the cells "A", "", "C" give two elements, A and C.
            if (!argument.trimmed().isEmpty())
                xml.writeTextElement(QStringLiteral("param"), XmlSafeText(argument));
        }
        xml.writeEndElement();
    }
    // The three elements are written even when their texts are empty, numbered from 1 while the
    // source is indexed from 0.
    for (int i = 0; i < 3; ++i) {
        xml.writeStartElement(QStringLiteral("AdditionLines"));
        xml.writeAttribute(QStringLiteral("no"), QString::number(i + 1));
        xml.writeCharacters(XmlSafeText(content.AdditionalLines[i]));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

void WritePrintoutXml(const QString& fileName, const NonFiscalPrintoutsFile::TPrintoutsFileContent& content)
{
    // A write failure is passed on with its message under the error type of printout files, so
    // callers need to handle only that one for it.
    try {
        Common::WholeFile::Write(fileName, BuildPrintoutXml(content));
    } catch (const EFileWriteError& e) {
        throw EPrintoutsFileError(e.Message());
    }
}

} // namespace Documents::NonFiscalPrintoutsXml
