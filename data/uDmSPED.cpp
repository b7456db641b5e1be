/*
 * Defines the global tax bookkeeping module pointer, null until the program creates it.
 */
#include "data/uDmSPED.h"

TDmSPED* DmSPED = nullptr;
