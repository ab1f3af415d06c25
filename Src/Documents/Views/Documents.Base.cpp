/*
 * Gives the one shared hook its storage; it starts empty.
 */
#include "Documents.Base.h"

namespace Documents::Base {

TEditNonFiscalPrintoutHook EditNonFiscalPrintoutHook;

} // namespace Documents::Base
