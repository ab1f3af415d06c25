#pragma once

#include "Common.Exception.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;
class TDeviceSession;
class TOperationView;

// A view class that is made for an operation id but lies in no generic
// table, or a registration that does not match the table.
PELMAR_DECLARE_EXCEPTION(EViewRegistration, Exception)

// One operation id with a dedicated view class.
struct TDedicatedView
{
    int Id;
    const char* ClassName;
};

// The view factory. Two things are kept apart: the constant table of the
// ids that have a dedicated view class, with the class names, and the
// registry of constructors that each subsystem fills with its own views at
// program start (before the first view is made):
//
//     Operations::Views::Factory::RegisterViewClass(QStringLiteral("TSetClockView"),
//         [](QWidget* owner) { return new TSetClockView(owner); });
//
// A dedicated id whose class has no constructor yet gets no view at all (the
// caller shows that the operation is not implemented); no stand-in is ever
// made under the class's name, as it would keep state under wrong keys.
namespace Operations::Views::Factory {

constexpr int DedicatedViewCount = 142;
extern const std::array<TDedicatedView, DedicatedViewCount> DedicatedViews;

// The class name of the id's dedicated view; empty for an id without one.
QString DedicatedViewClass(int operationId);

using TViewConstructor = std::function<TOperationView*(QWidget* owner)>;

// Registers (or replaces) the constructor of a class of the table. Raises
// EViewRegistration for a class name the table does not hold.
void RegisterViewClass(const QString& className, TViewConstructor constructor);
void UnregisterViewClass(const QString& className);
bool IsViewClassRegistered(const QString& className);

// The view of the operation: the dedicated class when the id has one (nil
// while its constructor is not registered), else the first generic view
// whose table knows the id, configured with the id, the title and the
// table's row; nil for an id nobody knows. The view is a child of the owner
// and has the session and the id set and is translated. A constructed view
// that reports another class name than the table's is freed and
// EViewRegistration raised.
TOperationView* CreateOperationView(int operationId, QWidget* owner, TDeviceSession* session);

// True exactly when CreateOperationView would make a view; makes nothing.
bool HasOperationView(int operationId);

// The title of the first catalogue row with the id; empty for none.
QString OperationTitle(int operationId);

} // namespace Operations::Views::Factory
