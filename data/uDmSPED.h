#pragma once

// The tax bookkeeping files module (EFD ICMS/IPI, EFD PIS/COFINS). This program generates no such
// file; it creates the module in its place of the start-up order.
class TDmSPED {};

extern TDmSPED* DmSPED;
