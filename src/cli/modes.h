// The run modes that print frames. Both take a started simulator.
#pragma once

#include "cli/options.h"
#include "simulator/durvo.h"

// Integrates to the model's end, printing each new frame unless it is to simulate only.
void simulate(durvo& simulator, const options& given);

// Prints this job's share of the frames. A following job never returns.
void process(durvo& simulator, const options& given);
