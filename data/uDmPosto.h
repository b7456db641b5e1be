#pragma once

// The fuel-station data module. Its views (tanks, pumps, nozzles, dispensings) come with the
// fuel-station work; the program creates it in its place of the start-up order.
class TDmPosto {};

extern TDmPosto* DmPosto;
