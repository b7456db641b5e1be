/*
 * Defines the global fuel-station module pointer, null until the program creates it.
 */
#include "data/uDmPosto.h"

TDmPosto* DmPosto = nullptr;
