#include "devices/uDmAcBr.h"

#include "data/uDmTrevalo.h"

TDmAcBr* DmAcBr = nullptr;

void LigaValoresSAT(TDmTrevalo& trevalo, TDmAcBr& acbr) {
    trevalo.onValoresSAT = [&acbr](const QString& codAtivacao, const QString& swhAssinatura) {
        acbr.sCodAtivacao = codAtivacao;
        acbr.sSwHAssinatura = swhAssinatura;
    };
}
