#include "app/uServicoWebLocal.h"

#include "platform/fb/FbErro.h"
#include "ui/uDialogos.h"
#include "web/uBancoWeb.h"

#include <exception>

ServicoWebLocal IniciaServicoWebLocal(fb::Conexao& conexao, const AjustesWeb& ajustes) {
    ServicoWebLocal servico;
    if (!ajustes.ativo || !fb::Conexao::ehLocal(conexao.parametros().banco)) {
        return servico;
    }
    try {
        PreparaBancoWeb(conexao);
        servico.servidor = std::make_unique<ServidorWeb>(ajustes, conexao.parametros());
        servico.servidor->inicia();
    } catch (const fb::Erro& e) {
        servico.motivo = e.mensagem();
    } catch (const std::exception& e) {
        servico.motivo = QString::fromStdString(e.what());
    }
    if (!servico.motivo.isEmpty()) {
        servico.servidor.reset();
        Dialogos::MostraAviso(
            QStringLiteral("Os pedidos pelos celulares estão desligados: %1.").arg(servico.motivo));
    }
    return servico;
}
