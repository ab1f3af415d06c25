#pragma once

#include "App.Application.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

// The look a Debian desktop gives a Qt 6 program, in the tests' font set:
// the Fusion style (as every desktop without a style of its own), and the
// theme's font at the desktop's size (GNOME's 11 points, where the offscreen
// screen has 9), after which the program's start-up step sets its forms'
// font. Measured under an X server, the offscreen screen and the desktop draw
// the same style and font alike to the pixel: what the desktop changes is
// the theme's font, and this gives it. The offscreen look comes back when it
// goes.
class TDesktopLook
{
public:
    static constexpr int ThemeFontPoints = 11;

    TDesktopLook()
        : FFont(QApplication::font())
    {
        if (QApplication::style()->name() != QLatin1String("fusion"))
            QApplication::setStyle(QStringLiteral("Fusion"));
        QFont theme(QStringLiteral("DejaVu Sans"));
        theme.setPointSize(ThemeFontPoints);
        QApplication::setFont(theme);
        App::Application::UseFormFont();
    }
    ~TDesktopLook() { QApplication::setFont(FFont); }
    TDesktopLook(const TDesktopLook&) = delete;
    TDesktopLook& operator=(const TDesktopLook&) = delete;

private:
    QFont FFont;
};
