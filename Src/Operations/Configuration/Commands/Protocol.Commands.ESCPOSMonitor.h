#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The settings of the activity monitor (an ESC/POS printout monitor the
// printer passes its documents' data to): "@sep" writes them, "?sep" reads
// them; "!f" asks or orders whether the next document's data go to it.
struct TESCPOSSettings
{
    int ModeIdx = 0; // 1: the printer sends data packets
    int ConfirmationsIdx = 0; // 1: it waits for an ACK after each packet
    QString ConfirmationTimeout; // ms; the four texts go as typed
    QString RetransmissionCount;
    QString DelayAfterConfirmationTimeout; // ms
    QString DelayBetweenPackets; // µs
    // Receipts, invoices, non-fiscal printouts, reports, everything.
    std::array<bool, 5> Documents {};
};

namespace Protocol::Commands::ESCPOSMonitor {

constexpr int EverythingItem = 4;

// "Everything" is the mask 1 alone; otherwise receipts 2, invoices 4,
// non-fiscal printouts 8 and reports 16, added up.
int DocumentMask(const std::array<bool, 5>& documents);
// Item i of the four kinds is ticked when bit i + 1 is set, "everything"
// only for the mask 1.
std::array<bool, 5> DocumentsOfMask(int mask);

QByteArray BuildSettingsCommand(const TESCPOSSettings& settings);
QByteArray BuildReadSettingsRequest();
// False and an empty record without "?sep"; otherwise the seven fields after
// it, each ended by "/" (the last one also by the end): the two indexes (-1
// when not a number), the four texts as they stand, the mask (0 when not a
// number).
bool ParseSettingsAnswer(const QByteArray& answer, TESCPOSSettings& settings);

// Task 0 asks, 1 sets; action 1 sends the next document's data, 0 not.
QByteArray BuildForceCommand(int task, int action);
// The number after the first "0!f" up to "/" or the end; -1 without the
// marker or a number.
int ParseForceAnswer(const QByteArray& answer);

} // namespace Protocol::Commands::ESCPOSMonitor
