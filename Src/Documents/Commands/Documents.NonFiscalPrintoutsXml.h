#pragma once

#include "Documents.NonFiscalPrintoutsFile.h"

#include <QByteArray>
#include <QString>

// The XML export of a non-fiscal printout: the root "Printout" with "ID" and
// "HeaderID", "SystemNo" with "value", one "LINE" (attribute "no") per grid
// row whose number cell, as it stands, is a number of 0 or more, holding a
// "param" per non-blank argument cell, and three "AdditionLines". Options,
// send flags, protocol, transaction id and attributes are not exported.
namespace Documents::NonFiscalPrintoutsXml {

// A character XML 1.0 cannot hold (a control character, a lone surrogate)
// is written in readable notation, "<#$1B>", which a sender decodes back to
// the same byte.
QString XmlSafeText(const QString& text);

QByteArray BuildPrintoutXml(const NonFiscalPrintoutsFile::TPrintoutsFileContent& content);

// Replaces the file atomically; raises EPrintoutsFileError when it cannot.
void WritePrintoutXml(const QString& fileName, const NonFiscalPrintoutsFile::TPrintoutsFileContent& content);

} // namespace Documents::NonFiscalPrintoutsXml
