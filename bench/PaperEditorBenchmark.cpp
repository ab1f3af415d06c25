// One keystroke in the paper editor: a 200-line printout, the caret on a text
// line, zoom 2, the visible part of the paper repainted. Once with ten
// different QR lines of 300 characters among the lines, once with text lines
// only. Exits with 1 when the median is over the limit.
#include "UI.PaperEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 60;
constexpr int WarmUps = 4;
constexpr double LimitMs = 16.0;
constexpr int LineCount = 200;

QList<TPrintoutLine> Printout(bool withQR)
{
    QList<TPrintoutLine> lines;
    for (int i = 0; i < LineCount; ++i) {
        TPrintoutLine line;
        line.Text = QStringLiteral("Linia %1 wydruku niefiskalnego").arg(i);
        // The QR lines are spread over the printout, one of them on screen.
        if (withQR && i % 20 == 3) {
            line.Kind = plkQRCode;
            // 300 digits: version 9 at level M holds them.
            line.Text.clear();
            while (line.Text.size() < 300)
                line.Text += QString::number(i * 7919 + line.Text.size());
            line.Text.truncate(300);
        }
        lines.append(line);
    }
    return lines;
}

double KeystrokeMedianMs(bool withQR)
{
    TPaperEditor editor;
    editor.SetPaper(64, false);
    TPrintoutCodeParams params;
    params.Codes.QRErrorLevel = 1;
    editor.SetCodeParams(params);
    editor.SetLines(Printout(withQR));
    editor.SetZoom(2);
    // The caret on line 1, a screen's worth of paper visible.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&editor, &down);
    const QRect visible(0, 0, editor.ContentWidth(), 900);
    QImage screen(visible.size(), QImage::Format_RGB32);
    std::vector<double> times;
    for (int i = 0; i < WarmUps + Runs; ++i) {
        // Typing and rubbing out keep the line the same length run after run.
        QKeyEvent key(QEvent::KeyPress, i % 2 ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier,
            i % 2 ? QString() : QStringLiteral("a"));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(&editor, &key);
        editor.render(&screen, QPoint(), QRegion(visible));
        if (i >= WarmUps)
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double textMs = KeystrokeMedianMs(false);
    const double qrMs = KeystrokeMedianMs(true);
    std::printf("keystroke, 200 text lines:             %6.2f ms median\n", textMs);
    std::printf("keystroke, 200 lines with 10 QR codes: %6.2f ms median\n", qrMs);
    std::printf("limit %.0f ms\n", LimitMs);
    return qrMs > LimitMs ? 1 : 0;
}
