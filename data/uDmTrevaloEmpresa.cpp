// The company, configuration, terminal and fiscal views of TDmTrevalo: handlers and Dados_.
#include "data/uDmTrevalo.h"

using dataset::ClientDataSet;

// Assigns each provider's table-name callback and each view's record events to the handlers in
// this file. Without it, new company, counter, technical-data, document-control and terminal
// records get none of the IDs or defaults set below, and the configuration view does not follow
// the company view.
void TDmTrevalo::ligaVisoesEmpresa() {
    DspEmpresa.onGetTableName = DspEmpresaGetTableName;
    DspConfig.onGetTableName = DspConfigGetTableName;
    DspContador.onGetTableName = DspContadorGetTableName;
    DspPDV.onGetTableName = DspPDVGetTableName;
    DspConfigECF.onGetTableName = DspConfigECFGetTableName;
    DspDadosTecnicos.onGetTableName = DspDadosTecnicosGetTableName;
    DspControleDoc.onGetTableName = DspControleDocGetTableName;

    CdsEmpresa.onNewRecord = [this](ClientDataSet& d) { CdsEmpresaNewRecord(d); };
    CdsEmpresa.afterScroll = [this](ClientDataSet& d) { CdsEmpresaAfterScroll(d); };
    CdsConfig.onNewRecord = [this](ClientDataSet& d) { CdsConfigNewRecord(d); };
    CdsContador.onNewRecord = [this](ClientDataSet& d) { CdsContadorNewRecord(d); };
    CdsDadosTecnicos.onNewRecord = [this](ClientDataSet& d) { CdsDadosTecnicosNewRecord(d); };
    CdsDadosTecnicos.beforePost = [this](ClientDataSet& d) { CdsDadosTecnicosBeforePost(d); };
    CdsControleDoc.onNewRecord = [this](ClientDataSet& d) { CdsControleDocNewRecord(d); };
    CdsControleDoc.beforePost = [this](ClientDataSet& d) { CdsControleDocBeforePost(d); };
    CdsPDV.onNewRecord = [this](ClientDataSet& d) { CdsPDVNewRecord(d); };
}

// Replaces the company view's statement with one that lists every company and has no parameters;
// the overload below narrows it to one ID.
bool TDmTrevalo::Dados_Empresa() {
    return CdsEmpresa.reescreve({QStringLiteral("select * from empresa")});
}

bool TDmTrevalo::Dados_Empresa(int fID) {
    return CdsEmpresa.reescreve(
        {QStringLiteral("select * from empresa"), QStringLiteral("where empresa.id = :pID")},
        {{QStringLiteral("pID"), fID}});
}

// Reopens the configuration view with the statement it already holds and binds only pID, so the
// view shows the configuration of the company whose ID is given.
bool TDmTrevalo::Dados_Config(int fID) {
    return CdsConfig.reabre({{QStringLiteral("pID"), fID}});
}

bool TDmTrevalo::Dados_Contador() {
    return CdsContador.reescreve({QStringLiteral("select * from contador")});
}

bool TDmTrevalo::Dados_DadosTecnicos() {
    return CdsDadosTecnicos.reescreve({QStringLiteral("select * from dados_tecnicos")});
}

bool TDmTrevalo::Dados_DocECF(int pID) {
    return CdsControleDoc.reescreve({QStringLiteral("select * from controledocecf"),
                                     QStringLiteral("where controledocecf.id = :pID")},
                                    {{QStringLiteral("pID"), pID}});
}

// Runs when a company is appended. The ID comes from GeraID for EMPRESA, and the numeric defaults
// start at zero.
void TDmTrevalo::CdsEmpresaNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("EMPRESA")));
    DataSet.define(QStringLiteral("COD_ASSIN"), 0);
    DataSet.define(QStringLiteral("CRT"), 0);
    DataSet.define(QStringLiteral("PERFIL_PAFECF"), QStringLiteral("N"));
    // Keeping the new ID in the session matters later: CdsConfigNewRecord falls back to it, and
    // CdsControleDocNewRecord always stamps it.
    sSessao.IDEmpresa = DataSet.inteiro(QStringLiteral("ID"));
}

// The configuration view follows the company the companies view stands on.
void TDmTrevalo::CdsEmpresaAfterScroll(ClientDataSet& DataSet) {
    Dados_Config(DataSet.inteiro(QStringLiteral("ID")));
}

void TDmTrevalo::CdsConfigNewRecord(ClientDataSet& DataSet) {
    // For example, if the company view stands on ID 7, the new configuration gets 7. If the ID
    // reads 0 or less, the session's IDEmpresa is used instead.
    const int idEmpresa = CdsEmpresa.inteiro(QStringLiteral("ID"));
    DataSet.define(QStringLiteral("ID_EMPRESA"), idEmpresa > 0 ? idEmpresa : sSessao.IDEmpresa);
    DataSet.define(QStringLiteral("CADASTRAR_CHEQUES"), QStringLiteral("N"));
    // Each of these four fields starts at 0.
    for (const char* nome : {"TELAVENDAPADRAO", "TIPO_BUSCA_CLIENTE", "EXIBIR", "TIPO_EMPRESA"}) {
        DataSet.define(QLatin1String(nome), 0);
    }
    DataSet.define(QStringLiteral("TIPO_CALC_PERC"), 1);
    DataSet.define(QStringLiteral("TIPODOC_PADRAO"), 0);
    DataSet.define(QStringLiteral("TIPO_COMISSAO"), 0);
    DataSet.define(QStringLiteral("CONTROLAR_ESTCOMP"), QStringLiteral("N"));
    DataSet.define(QStringLiteral("PED_EDITAR_CLI"), QStringLiteral("S"));
    DataSet.define(QStringLiteral("ATUALIZAR_PRECO"), QStringLiteral("S"));
    // Sets seven fields, from COMISSAO_INTEGRAL_SEG to COMISSAO_INTEGRAL_DOM, each to "F".
    for (const char* dia : {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"}) {
        DataSet.define(QStringLiteral("COMISSAO_INTEGRAL_") + QLatin1String(dia),
                       QStringLiteral("F"));
    }
    DataSet.define(QStringLiteral("NFE_VERSAODF"), 0);
}

void TDmTrevalo::CdsContadorNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("CONTADOR")));
}

void TDmTrevalo::CdsDadosTecnicosNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("DADOS_TECNICOS")));
}

// Runs on every post, for inserts and edits alike, so the stored hash follows the record's last
// edited values.
void TDmTrevalo::CdsDadosTecnicosBeforePost(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("MD5REGISTRO"), CalculaMD5Registro(DataSet));
}

void TDmTrevalo::CdsControleDocNewRecord(ClientDataSet& DataSet) {
    // The PAFECF counters are copied when the record is created, not when it is posted, so they
    // must be current before the append.
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("CONTROLEDOCECF")));
    DataSet.define(QStringLiteral("IDEMPRESA"), sSessao.IDEmpresa);
    DataSet.define(QStringLiteral("COO"), PAFECF.gCOO);
    DataSet.define(QStringLiteral("GNF"), PAFECF.gGNF);
    DataSet.define(QStringLiteral("GRG"), PAFECF.gGRG);
    DataSet.define(QStringLiteral("CDC"), PAFECF.gCDC);
    DataSet.define(QStringLiteral("CAIXA"), PAFECF.gCaixa);
}

void TDmTrevalo::CdsControleDocBeforePost(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("MD5REGISTRO"), CalculaMD5Registro(DataSet));
}

// Loads every row of dados_pdv into the terminal view and sets SINCRONIZADO to "N" on each one,
// posting as it goes. It then sends all the changes in one GravaAlteracoes call and answers that
// call's result. After this the view holds all terminals, because its statement was replaced.
bool TDmTrevalo::GravaPDVNaoSincronizado() {
    CdsPDV.reescreve({QStringLiteral("select * from dados_pdv")});
    for (CdsPDV.primeiro(); !CdsPDV.eof(); CdsPDV.proximo()) {
        CdsPDV.edita();
        CdsPDV.define(QStringLiteral("SINCRONIZADO"), QStringLiteral("N"));
        CdsPDV.posta();
    }
    return GravaAlteracoes(CdsPDV);
}

void TDmTrevalo::CdsPDVNewRecord(ClientDataSet& DataSet) {
    // New terminals start active and marked as synchronised, while GravaPDVNaoSincronizado marks
    // the existing ones "N".
    DataSet.define(QStringLiteral("ATIVO"), QStringLiteral("T"));
    DataSet.define(QStringLiteral("SINCRONIZADO"), QStringLiteral("S"));
}
