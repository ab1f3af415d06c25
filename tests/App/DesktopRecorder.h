/*
 * Swaps the three global desktop hooks for lambdas that append to public lists, and holds the
 * earlier hooks in members for the destructor to put back. Both ways of opening end up in Urls, a
 * program start in Programs together with its arguments. The lambdas capture this, so nested
 * recorders have to go in the reverse order of their creation, or a hook is left pointing at a
 * dead one.
 */
#pragma once

#include "App.Desktop.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <utility>
#include <vector>

// Records what the code under test hands to the desktop instead of launching
// anything; the previous hooks come back when it goes.
class TDesktopRecorder
{
public:
    explicit TDesktopRecorder(bool programsStart = true)
        : FOpenUrl(App::Desktop::OpenUrlHook)
        , FStartProgram(App::Desktop::StartProgramHook)
        , FOpenFileWatched(App::Desktop::OpenFileWatchedHook)
    {
        App::Desktop::OpenFileWatchedHook = [this](const QString& fileName, std::function<void()> onFailure) {
            Urls.push_back(QUrl::fromLocalFile(fileName));
            // Read on each call, so a test can set NoViewer after construction. The file is
            // recorded first, and the failure is reported before the hook returns.
            if (NoViewer && onFailure)
                onFailure();
        };
        App::Desktop::OpenUrlHook = [this](const QUrl& url) {
            Urls.push_back(url);
            return true;
        };
        App::Desktop::StartProgramHook = [this, programsStart](const QString& program, const QStringList& arguments) {
            Programs.emplace_back(program, arguments);
            return programsStart;
        };
    }
    ~TDesktopRecorder()
    {
        App::Desktop::OpenUrlHook = FOpenUrl;
        App::Desktop::StartProgramHook = FStartProgram;
        App::Desktop::OpenFileWatchedHook = FOpenFileWatched;
    }
    TDesktopRecorder(const TDesktopRecorder&) = delete;
    TDesktopRecorder& operator=(const TDesktopRecorder&) = delete;

    std::vector<QUrl> Urls;
    std::vector<std::pair<QString, QStringList>> Programs;
    // Files opened through the watched way find no viewer.
    bool NoViewer = false;

private:
    App::Desktop::TOpenUrlHook FOpenUrl;
    App::Desktop::TStartProgramHook FStartProgram;
    App::Desktop::TOpenFileWatchedHook FOpenFileWatched;
};
