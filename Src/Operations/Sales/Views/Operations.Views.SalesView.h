#pragma once

#include "Operations.Views.DedicatedBase.h"

// The sales views build on the dedicated-view base every area shares.
using TSalesView = TDedicatedViewBase;
