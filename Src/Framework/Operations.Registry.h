#pragma once

#include <array>

// One row of the operation catalogue.
struct TOperationInfo
{
    int Id;
    // The row's folder in the operations tree, levels joined by "|"; Polish,
    // translated level by level when shown.
    const char* Group;
    // The operation's title; Polish, translated when shown.
    const char* Name;
    // The frame class that served the operation in the older program
    // generation; nothing reads it.
    const char* LegacyFrame;
};

namespace Operations::Registry {

constexpr int OperationCount = 206;

// The built-in catalogue in the display order of the tree: folders appear in
// the order of the first row naming them, rows in array order. Ids 130 and
// 145 stand in two folders each.
extern const std::array<TOperationInfo, OperationCount> OperationCatalogue;

// Every level of every folder path, for the translation of the tree.
extern const std::array<const char*, 23> FolderLevels;

} // namespace Operations::Registry
