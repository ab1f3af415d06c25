#pragma once

#include <QString>

// The program's version text, as the main window's caption, the About window
// and every log header show it.
namespace App::Version {

// The version text of a program file: its file version followed by
// "X (64bit Release)", e.g. "1.2.3.4X (64bit Release)"; empty for a file that
// carries no version block (or cannot be read).
//
// The version block is the marked text that every program linking this unit
// holds in its file, the form a version resource takes here.
QString FileVersionText(const QString& fileName);

// FileVersionText of the running program's file.
QString ProgramVersionText();

} // namespace App::Version
