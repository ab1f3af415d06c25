// Precompiled for every library and test program: the Qt and standard
// headers nearly every unit includes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
