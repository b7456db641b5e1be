#pragma once

// The device module. For now it holds the two SAT values the company's configuration load hands
// it; its components come with the device work.
#include <QString>

class TDmTrevalo;

class TDmAcBr {
public:
    QString sCodAtivacao;   // SAT activation code of the company (config COD_ATV_SAT)
    QString sSwHAssinatura; // the software house's signature (dados_tecnicos SWH_ASSINATURA)
};

extern TDmAcBr* DmAcBr;

// Makes each CarregaDadosEmpresa of trevalo hand the two SAT values to acbr.
void LigaValoresSAT(TDmTrevalo& trevalo, TDmAcBr& acbr);
