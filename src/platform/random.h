#pragma once
// The run-time library's pseudo-random generator: one shared state, a fixed
// initial value, reseeded only on request.
#include <cstdint>

double Random();                 // uniform in [0, 1)
int32_t Random(int32_t Range);   // uniform in [0, Range); 0 when Range <= 0
void Randomize();                // reseed from the time of day in milliseconds
extern uint32_t RandSeed;        // the whole state; tests set it to replay a sequence
