// Precompiled for the test programs with Widgets.
#pragma once

#include "Widgets.h"

#include "../../tests/Support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>
