#pragma once

#include <QString>

// The password the lock-date command starts with. It is a secret, so it is
// kept neither in Pelmar3.ini nor in the code: the shipped value comes from
// the program's embedded defaults file, and a user's own value from the
// owner-only file "Hasla.ini" beside the settings file.
namespace Configuration::LockPassword {

// The embedded defaults file and the user's file.
QString DefaultsFileName();
QString UserFileName();

QString ShippedValue();
// The user's value when one is set, else the shipped one. A user file that
// others may read is made owner-only first.
QString Value();
// Keeps the value in the user's file (owner-only, replaced atomically); the
// shipped value removes the file. Raises EIniFileError when the file cannot
// be written.
void SetValue(const QString& password);

} // namespace Configuration::LockPassword
