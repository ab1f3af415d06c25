// The fake document windows' meta-objects.
#include "FakeDocuments.h"
