// Precompiled for the test programs without Widgets: the library headers,
// GoogleTest and the readable Qt values of its failure messages.
#pragma once

#include "Core.h"

#include "../../tests/Support/QtPrinters.h"

#include <gtest/gtest.h>
