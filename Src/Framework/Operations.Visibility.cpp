/*
 * Decides visibility by exclusion: an operation or group shows unless it is listed here. The id
 * sets are built once as namespace constants and only read afterwards, while group paths are
 * judged by their first level alone.
 */
#include "Operations.Visibility.h"

#include <array>
#include <initializer_list>

namespace Operations::Visibility {

namespace {

TOperationSet MakeSet(std::initializer_list<int> ids)
{
    // An id outside 0 to 255 makes set() throw std::out_of_range, here while the constants are
    // being initialized.
    TOperationSet set;
    for (int id : ids)
        set.set(size_t(id));
    return set;
}

// Both ends count: 128 to 138 gives 11 ids, and 116 makes 12.
TOperationSet MakeRange(int first, int last, std::initializer_list<int> more)
{
    TOperationSet set = MakeSet(more);
    for (int id = first; id <= last; ++id)
        set.set(size_t(id));
    return set;
}

constexpr std::array<const char*, 5> HiddenFolders = { "Drukarka apteczna", "MOSK", "Bileterka", "Taxi", "KWZ" };

// Windows compares these names ignoring the case of A to Z only.
QChar FoldAsciiCase(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i]))
            return false;
    return true;
}

} // namespace

const TOperationSet SetA = MakeSet({ 5, 19, 31, 32, 36, 38, 49, 50, 51, 52, 53, 54, 55, 56, 58, 59, 60, 61, 62, 73, 75,
    77, 78, 79, 81, 82, 83, 85, 86, 87, 89, 91, 97, 108, 113, 143, 144, 146, 147, 148, 149, 150, 151, 153, 154, 156,
    157, 158, 162, 174, 177, 198, 199, 200, 205, 206, 207, 208, 209, 210 });
const TOperationSet SetB = MakeRange(128, 138, { 116 });
const TOperationSet SetC = MakeSet({ 163, 164, 165, 166 });
const TOperationSet SetD = MakeRange(179, 188, { 171, 213 });
// Each of these ids is also in SetA, so removing one from a single set leaves it hidden.
const TOperationSet SetE = MakeSet({ 5, 19, 31, 32, 60, 85, 91, 97 });

bool IsOperationVisible(int operationId)
{
    // Must precede the cast and the tests: -1 would become a huge index, and test() throws from
    // 256 up.
    if (operationId < 0 || operationId > 255)
        return true;
    const size_t bit = size_t(operationId);
    return !SetE.test(bit) && !SetA.test(bit) && !SetB.test(bit) && !SetC.test(bit) && !SetD.test(bit);
}

bool IsGroupVisible(const QString& group)
{
    // Without a "|" this is the whole text; an empty path matches no folder and stays visible.
    const QString first = group.section(QLatin1Char('|'), 0, 0);
    for (const char* hidden : HiddenFolders)
        if (SameIgnoringAsciiCase(first, QString::fromUtf8(hidden)))
            return false;
    return true;
}

} // namespace Operations::Visibility
