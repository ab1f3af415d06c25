#pragma once

#include <QString>
#include <QStringList>

class QListWidget;
class QWidget;

// The check lists of the e-receipt views, whose item i stands for bit i of
// a bit set the printer reads and answers: the document types sent to a
// server, the settings taken over from it.
namespace Operations::Views::EDocumentTypes {

// "Paragon", "Paragon anulowany", "Faktura", "Faktura anulowana", "Wydruk
// niefiskalny", "Rozliczenie opakowań": bits 0 to 5.
QStringList DocumentTypeCaptions();

// A named list of check boxes, none ticked; the framework translates the
// captions.
QListWidget* AddCheckList(QWidget* parent, const QString& name, const QStringList& captions);

// Bit i set for every ticked item i.
int CheckedBits(const QListWidget* list);
// Item i ticked exactly when bit i is set, for every item.
void SetCheckedBits(QListWidget* list, int bits);

} // namespace Operations::Views::EDocumentTypes
