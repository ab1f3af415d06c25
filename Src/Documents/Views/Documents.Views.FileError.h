#pragma once

#include <exception>

// How the document views report a file they could not read or write.
namespace Documents::Views::FileError {

// The translated text, then the reason on a line of its own.
void ShowFileError(const char* text, const std::exception& error);

} // namespace Documents::Views::FileError
