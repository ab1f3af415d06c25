/*
 * Builds the view with one check box per status query and turns a click into a list of text lines.
 * The click handler notes which queries are wanted and passes ReadLines a function that asks the
 * session and describes each answer.
 */
#include "Operations.Views.StatusBytes.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Protocol.Commands.StatusBytes.h"
#include "Translation.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Protocol::Commands::StatusBytes;

TStatusView::TStatusView(QWidget* owner)
    : TReadLinesView(owner, QStringLiteral(TRANSLATABLE("Status")), 66)
    , DLECheck(AddCheck(QStringLiteral("DLECheck"),
          QStringLiteral(TRANSLATABLE("Zapytanie DLE (online, papier, błąd urządzenia)")), QRect(4, 24, 435, 17)))
    , ENQCheck(AddCheck(QStringLiteral("ENQCheck"),
          QStringLiteral(TRANSLATABLE("Zapytanie ENQ (fiskalna, ostatni rozkaz, paragon)")), QRect(4, 44, 435, 17)))
{
    DLECheck->setChecked(true);
    ENQCheck->setChecked(true);
    // The slot goes through the exception guard because Qt does not support exceptions thrown out
    // of a slot.
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
}

void TStatusView::ButtonReadClick()
{
    // The boxes are read before ReadLines starts and captured by value, so the reading function
    // touches no widget. With both unchecked it returns an empty list without using the session.
    const bool dle = DLECheck->isChecked();
    const bool enq = ENQCheck->isChecked();
    ReadLines([dle, enq](TDeviceSession& session) {
        QStringList lines;
        if (dle) {
            try {
                lines << DescribeDleStatus(session.ReadDleStatus(true));
            } catch (const ENoStatusAnswer&) {
                lines << Translate("To nie jest odpowiedź na pytanie DLE");
            }
        }
        if (enq) {
            try {
                lines << DescribeEnqStatus(session.ReadEnqStatus(true));
            } catch (const ENoStatusAnswer&) {
                lines << Translate("To nie jest odpowiedź na pytanie ENQ");
            }
        }
        return lines;
    });
}
