/*
 * Turns a PDF into numbers a test can compare. Read has qpdf rewrite the file as plain text in a
 * temporary folder and goes through that text twice with regular expressions. The first pass makes
 * the pages from their media boxes; the second adds lines and pictures to the page its content
 * stream names, so it needs the first to be complete.
 */
#pragma once

// Reads back what a PDF file draws, with qpdf's uncompressed form, so the
// tests check the file rather than the writer's own account: each page's
// media box, the straight lines stroked and where each picture lands, in the
// page's units from the top-left corner.
#include "TestWait.h"

#include <QFile>
#include <QLineF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace PdfReader {

struct TPage
{
    QRectF MediaBox;
    std::vector<QLineF> Lines;
    std::vector<QRectF> Pictures;
};

// Empty when qpdf cannot read the file.
inline std::vector<TPage> Read(const QString& fileName)
{
    std::vector<TPage> pages;
    // Declared before the process and the file, so it is destroyed after them and removes the
    // folder once plain.pdf is closed.
    QTemporaryDir work;
    const QString plain = work.filePath(QStringLiteral("plain.pdf"));
    QProcess qpdf;
    qpdf.start(QStringLiteral(QPDF_PROGRAM),
        { QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
            QStringLiteral("--decode-level=generalized"), fileName, plain });
    // A program that does not start or outlasts the guard makes the wait return false. Only exit
    // code 0 passes, so qpdf's code 3, for warnings, gives an empty result too.
    if (!qpdf.waitForFinished(TestWait::DeadlockGuardMs) || qpdf.exitStatus() != QProcess::NormalExit
        || qpdf.exitCode() != 0)
        return pages;
    QFile file(plain);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const QString text = QString::fromLatin1(file.readAll());

    static const QRegularExpression page(
        QStringLiteral(R"(%% Page (\d+)\n.*?/MediaBox \[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\])"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        TPage found;
        found.MediaBox = QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
            QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
        pages.push_back(found);
    }
    static const QRegularExpression contents(QStringLiteral(R"(%% Contents for page (\d+)\n.*?stream\n(.*?)endstream)"),
        QRegularExpression::DotMatchesEverythingOption);
    // Matches a move directly followed by one line; of a longer path only the first segment is
    // taken.
    static const QRegularExpression line(QStringLiteral(R"(([\d.-]+) ([\d.-]+) m\n([\d.-]+) ([\d.-]+) l\n)"));
    static const QRegularExpression picture(QStringLiteral(
        R"(([\d.]+) 0 0 ([\d.]+) ([\d.-]+) ([\d.-]+) cm\n([\d.]+) 0 0 -([\d.]+) 0 [\d.]+ cm /Im\d+\s+Do)"));
    for (auto it = contents.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // The markers count pages from 1. A number that does not convert gives 0, which wraps to
        // the largest size_t and is skipped below.
        const size_t index = size_t(m.captured(1).toInt() - 1);
        if (index >= pages.size())
            continue;
        const QString stream = m.captured(2);
        for (auto l = line.globalMatch(stream); l.hasNext();) {
            const auto s = l.next();
            pages[index].Lines.emplace_back(
                s.captured(1).toDouble(), s.captured(2).toDouble(), s.captured(3).toDouble(), s.captured(4).toDouble());
        }
        for (auto p = picture.globalMatch(stream); p.hasNext();) {
            const auto s = p.next();
            // The outer matrix gives the place and a scale, the inner one the size: a scale of 2
            // and an inner width of 50 make a picture 100 wide.
            pages[index].Pictures.emplace_back(s.captured(3).toDouble(), s.captured(4).toDouble(),
                s.captured(1).toDouble() * s.captured(5).toDouble(),
                s.captured(2).toDouble() * s.captured(6).toDouble());
        }
    }
    return pages;
}

// Lines that run across, at the given height.
inline int HorizontalLinesAt(const TPage& page, double y)
{
    int count = 0;
    for (const QLineF& line : page.Lines)
        if (line.y1() == line.y2() && qAbs(line.y1() - y) < 0.5)
            ++count;
    return count;
}

} // namespace PdfReader
