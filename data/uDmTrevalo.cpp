/*
 * The data module's construction and creation step. The constructor stores the connection and
 * session and wires each group of views through the ligaVisoes routines, reading nothing.
 * DataModuleCreate does the reads, in order: the receipt printer from cupom.ini into the session,
 * the empty in-memory fuel tables, PAFECF's ini, the display formats, and then the fiscal-document
 * and technical-data views, whose addresses PAFECF keeps. DmTrevalo starts null.
 */
#include "data/uDmTrevalo.h"

#include "data/uDefinicaoCampos.h"
#include "lib/uPastas.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"

#include <QCoreApplication>
#include <QFileInfo>

TDmTrevalo* DmTrevalo = nullptr;

namespace {

// A missing or unreadable cupom.ini (std::runtime_error) is rethrown as fb::Erro, so
// DataModuleCreate stops on it as it does on a database error; an absent key yields " ".
QString leImpressoraCupom() {
    try {
        const ArquivoIni ini(CaminhoPrograma(QStringLiteral("cupom.ini")));
        return ini.leTexto(QStringLiteral("IMPRESSORA"), QStringLiteral("NOME"),
                           QStringLiteral(" "));
    } catch (const std::runtime_error& e) {
        throw fb::Erro(QString::fromUtf8(e.what()));
    }
}

// The executable's file name without its ".exe" extension (there is none on Linux).
QString nomeAplicacao() {
    // applicationFilePath needs the application object, so without one the name is empty.
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    QString nome = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The match ignores case, so "app.EXE" becomes "app".
    if (nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        nome.chop(4);
    }
    return nome;
}

} // namespace

TDmTrevalo::TDmTrevalo(fb::Conexao* pConexao, TSessao& pSessao)
    : sConexao(pConexao)
    , sSessao(pSessao) {
    ligaVisoesEmpresa();
    ligaVisoesMesas();
    ligaVisoesProdutos();
}

fb::Conexao& TDmTrevalo::conexao() const {
    return sConexao != nullptr ? *sConexao : ConexaoSessao();
}

void TDmTrevalo::DataModuleCreate() {
    sSessao.ImpressoraCupom = leImpressoraCupom();
    TabelaEncerrantes.criaDataSet();
    TabelaBicos.criaDataSet();
    PAFECF.LeArquivoINI();

    for (dataset::ClientDataSet* view : {&CdsPDV, &CdsPDVaux, &CdsDadosTecnicos, &CdsControleDoc}) {
        FormataDatasHoras(*view);
    }
    FormataCampos(CdsMesasAbertas, {"VALOR"}, PAFECF.gMascaraDec);
    FormataCampos(CdsMesasItens, {"PRECO_UNIT", "PRECO_TOTAL"}, PAFECF.gMascaraDec);
    FormataCampos(CdsMesasItens, {"QUANT"}, QStringLiteral("###,###,###0.000"));

    // PAFECF gets each view's address before the view is read; both views are members of this
    // module, so the pointers stay valid while it lives.
    PAFECF.sCdsControleDoc = &CdsControleDoc;
    Dados_DocECF(0);
    PAFECF.sCdsDadosTecnico = &CdsDadosTecnicos;
    Dados_DadosTecnicos();
    sSessao.NomeApp = nomeAplicacao();
}
