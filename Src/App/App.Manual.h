#pragma once

#include <QString>

// The program's user manual in Polish and English. Its text is kept as HTML
// in the resources "Manual_PL" and "Manual_EN" and laid out as a PDF
// document on request; a PDF placed beside the program is used instead.
namespace App::Manual {

// "Instrukcja Pelmar3.pdf", or "Pelmar3 Manual.pdf" for English (language 1).
QString FileName(quint8 language);
// ":/Manual_PL", or ":/Manual_EN" for English: the manual's HTML text.
QString ResourceName(quint8 language);

// Lays the HTML resource out on A4 pages and writes it as a PDF document,
// whole or not at all. False when the resource is missing or the file cannot
// be written; an older file at the path then stays as it was.
bool RenderPdf(const QString& resourceName, const QString& fileName);

// The manual to open in the language: the file beside the program when it
// is there, else the one in the settings folder. That one is rendered once
// per language, program version and manual text and reused after that, as
// laying it out takes a while; the stamp file beside it says what it was
// made from. The path may name no file when rendering failed.
QString PrepareManual(quint8 language, const QString& programVersion);
// The stamp file of a manual rendered into the settings folder.
QString StampFileName(const QString& manualFileName);

} // namespace App::Manual
