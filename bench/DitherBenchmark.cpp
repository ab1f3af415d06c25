// Adjusting and dithering a 576 x 256 photo for the logo preview, as the
// graphic view does on every slider move, per algorithm; Qt's own
// diffusion to a 1-bit picture of the same photo is printed beside. Exits
// with 1 when an algorithm's median is over the limit.
#include "Img.Processing.h"

#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 40;
constexpr int WarmUps = 3;
constexpr double LimitMs = 30.0;

// A synthetic photo: smooth gradients with fine detail in colour.
QImage Photo()
{
    QImage photo(576, 256, QImage::Format_RGB888);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const double wave = std::sin(x * 0.05) * std::cos(y * 0.07);
            photo.setPixel(x, y,
                qRgb(int(127 + 120 * wave), (x * 255 / 575 + y) % 256, int(127 + 100 * std::sin((x + y) * 0.02))));
        }
    return photo;
}

double MedianMs(const std::function<void()>& work)
{
    for (int i = 0; i < WarmUps; ++i)
        work();
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const QImage photo = Photo();
    const QStringList names = Img::Processing::DitheringAlgorithmNames();
    bool overLimit = false;
    const double qtMs = MedianMs([&] {
        QImage result = photo.convertToFormat(QImage::Format_Mono, Qt::DiffuseDither);
        (void)result;
    });
    std::printf("Qt diffuse dithering to Format_Mono: %.2f ms median\n", qtMs);
    for (int algorithm = 0; algorithm < Img::Processing::DitheringAlgorithmCount; ++algorithm) {
        const double ms = MedianMs([&] {
            QImage copy = photo;
            Img::Processing::AdjustBrightnessContrast(copy, 261, 56, 255);
            QImage result;
            Img::Processing::DitherToMonochrome(algorithm, copy, result);
        });
        const bool over = ms > LimitMs;
        overLimit = overLimit || over;
        std::printf("%2d %-40s %6.2f ms median%s\n", algorithm, names.at(algorithm).toUtf8().constData(), ms,
            over ? "  OVER THE LIMIT" : "");
    }
    std::printf("limit %.0f ms per algorithm\n", LimitMs);
    return overLimit ? 1 : 0;
}
