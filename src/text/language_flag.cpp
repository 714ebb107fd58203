// The interface and report language of the run: false for Russian, true for Ukrainian.
#include "text/language_flag.h"

namespace qvx {

bool Ukr = false;

} // namespace qvx
