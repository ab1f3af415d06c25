#pragma once

#include <QString>

#include <bitset>

// Which catalogue rows the operations tree and the operation picker show:
// fixed at build time, whatever printer is connected and whatever the
// settings are. A hidden operation still has its view.
namespace Operations::Visibility {

using TOperationSet = std::bitset<256>;

// The five sets of hidden operation ids.
extern const TOperationSet SetA; // 60 ids
extern const TOperationSet SetB; // 12 ids: the ticket printer
extern const TOperationSet SetC; // 4 ids: taxi
extern const TOperationSet SetD; // 12 ids
extern const TOperationSet SetE; // 8 ids

// True for an id outside 0..255 and for an id in none of the five sets.
bool IsOperationVisible(int operationId);

// False when the first level of the path (up to the first "|") is one of the
// hidden folders "Drukarka apteczna", "MOSK", "Bileterka", "Taxi" and "KWZ",
// compared ignoring the case of A to Z.
bool IsGroupVisible(const QString& group);

} // namespace Operations::Visibility
