// The -v option.
#pragma once

// Whether long-running words show their progress on standard error.
inline bool verbose = false;
