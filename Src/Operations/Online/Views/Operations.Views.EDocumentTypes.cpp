/*
 * Links rows of a check list to bits of an int, so the order of the captions fixes the bit of each
 * document type.
 */
#include "Operations.Views.EDocumentTypes.h"

#include "Translation.h"

#include <QListWidget>

namespace Operations::Views::EDocumentTypes {

QStringList DocumentTypeCaptions()
{
    return { QStringLiteral(TRANSLATABLE("Paragon")), QStringLiteral(TRANSLATABLE("Paragon anulowany")),
        QStringLiteral(TRANSLATABLE("Faktura")), QStringLiteral(TRANSLATABLE("Faktura anulowana")),
        QStringLiteral(TRANSLATABLE("Wydruk niefiskalny")), QStringLiteral(TRANSLATABLE("Rozliczenie opakowań")) };
}

QListWidget* AddCheckList(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (const QString& caption : captions) {
        auto* item = new QListWidgetItem(caption, list);
        // Without the selectable flag a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

int CheckedBits(const QListWidget* list)
{
    int bits = 0;
    // Stops at row 30, because 1 << 31 would reach the sign bit of the int. Ticks in rows 0 and 2
    // give 1 + 4 = 5.
    for (int row = 0; row < list->count() && row < 31; ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            bits |= 1 << row;
    return bits;
}

void SetCheckedBits(QListWidget* list, int bits)
{
    for (int row = 0; row < list->count() && row < 31; ++row)
        list->item(row)->setCheckState(bits & (1 << row) ? Qt::Checked : Qt::Unchecked);
}

} // namespace Operations::Views::EDocumentTypes
