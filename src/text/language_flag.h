// The interface and report language of the run: false for Russian, true for Ukrainian.
#pragma once

namespace qvx {

// Read once at start-up from the reference data; fixed for the run.
extern bool Ukr;

} // namespace qvx
