#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// A look at a PDF file the manual action wrote: enough to tell a real
// document from an empty or cut-off file.
namespace ManualPdf {

struct TInfo
{
    bool Valid = false; // header, trailer and a page tree that counts its pages
    int Pages = 0;
};

inline TInfo Inspect(const QString& fileName)
{
    TInfo info;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray bytes = file.readAll();
    static const QRegularExpression pageTree(QStringLiteral("/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    const QString text = QString::fromLatin1(bytes);
    const auto tree = pageTree.match(text);
    info.Pages = tree.hasMatch() ? tree.captured(1).toInt() : 0;
    int pages = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++pages;
    info.Valid
        = bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") && info.Pages > 0 && pages == info.Pages;
    return info;
}

} // namespace ManualPdf
