/*
 * Starts the in-process web server for the phones after readying the database for it, and turns
 * any failure into a reason kept in the result and shown once, so the program goes on without the
 * service.
 */
#include "app/uServicoWebLocal.h"

#include "data/uVerificaLogin.h"
#include "platform/fb/FbErro.h"
#include "ui/uDialogos.h"
#include "web/uBancoWeb.h"

#include <exception>

ServicoWebLocal IniciaServicoWebLocal(fb::Conexao& conexao, const AjustesWeb& ajustes) {
    ServicoWebLocal servico;
    if (!ajustes.ativo || !fb::Conexao::ehLocal(conexao.parametros().banco)) {
        // Off by settings or with a server database, the result is empty with no reason, so
        // nothing is shown.
        return servico;
    }
    try {
        PreparaBancoWeb(conexao);
        ServidorWeb::Opcoes opcoes;
        // [WEB] EMPRESA names the company the phones sell for; unset, the login's company.
        if (ajustes.idEmpresa > 0) {
            opcoes.idEmpresa = EmpresaDoServicoWeb(conexao, ajustes.idEmpresa);
            // 0 means no such company; the server is then not created.
            if (opcoes.idEmpresa == 0) {
                servico.motivo = QStringLiteral("a empresa %1 (config.ini, [WEB] EMPRESA) não "
                                                "está cadastrada")
                                     .arg(ajustes.idEmpresa);
            }
        }
        if (servico.motivo.isEmpty()) {
            servico.servidor =
                std::make_unique<ServidorWeb>(ajustes, conexao.parametros(), std::move(opcoes));
            servico.servidor->inicia();
        }
    } catch (const fb::Erro& e) {
        servico.motivo = e.mensagem();
    } catch (const std::exception& e) {
        servico.motivo = QString::fromStdString(e.what());
    }
    if (!servico.motivo.isEmpty()) {
        // A server that threw after being created is dropped here, so it stops.
        servico.servidor.reset();
        Dialogos::MostraAviso(
            QStringLiteral("Os pedidos pelos celulares estão desligados: %1.").arg(servico.motivo));
        return servico;
    }
    if (UsuarioPadraoComSenhaDeFabrica(conexao)) {
        Dialogos::MostraAviso(kAvisoSenhaDeFabrica);
    }
    return servico;
}
