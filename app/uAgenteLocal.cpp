#include "app/uAgenteLocal.h"

#include "lib/uAjustes.h"

std::unique_ptr<AgenteProducao> IniciaAgenteProducao(const fb::Conexao& conexao) {
    if (!LeAjustes().agenteProducao) {
        return nullptr;
    }
    AgenteProducao::Opcoes opcoes;
    opcoes.banco = conexao.parametros();
    auto agente = std::make_unique<AgenteProducao>(opcoes);
    agente->Inicia();
    return agente;
}
