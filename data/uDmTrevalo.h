#pragma once

// The main data module: company, configuration, terminal and fiscal views, the fiscal
// configuration PAFECF and the company values of the session.
#include "data/uCamposEmpresa.h"
#include "data/uCamposMesas.h"
#include "data/uCamposProdutos.h"
#include "data/uFuncoesPAFECF.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <functional>
#include <optional>

struct RegistroCancelamento;

// A line the registration refuses for what it asks (a fraction of a product sold whole); its text
// says why, and nothing of the registration is written.
class ItemRecusado : public fb::Erro {
public:
    using fb::Erro::Erro;
};

class TDmTrevalo {
public:
    // Builds the views on the connection and sets their handlers; reads nothing. The windows'
    // module runs on the program's connection and session; a module of its own for another
    // connection (an agent, a service) takes that connection and a session of its own.
    explicit TDmTrevalo(fb::Conexao* pConexao = gConexao, TSessao& pSessao = gSessao);
    TDmTrevalo(const TDmTrevalo&) = delete;
    TDmTrevalo& operator=(const TDmTrevalo&) = delete;

    // The creation step: cupom.ini, the in-memory fuel tables, ArqVerifica.ini into PAFECF, the
    // display formats, the fiscal-document and technical-data views. A database or file error is
    // thrown (fb::Erro) and the remaining steps are skipped.
    void DataModuleCreate();

    // --- companies and their configuration (uDmTrevaloEmpresa.cpp); each answers whether the
    // view holds a row.
    bool Dados_Empresa();
    bool Dados_Empresa(int fID);
    bool Dados_Config(int fID);
    bool Dados_Contador();
    bool Dados_DadosTecnicos();
    bool Dados_DocECF(int pID); // with 0 the view is open and empty, ready for new rows

    // Copies the current company's configuration into the session (uDmTrevaloCarga.cpp).
    void CarregaDadosEmpresa();

    void CdsEmpresaNewRecord(dataset::ClientDataSet& DataSet);
    void CdsEmpresaAfterScroll(dataset::ClientDataSet& DataSet);
    void CdsConfigNewRecord(dataset::ClientDataSet& DataSet);
    void CdsContadorNewRecord(dataset::ClientDataSet& DataSet);
    void CdsDadosTecnicosNewRecord(dataset::ClientDataSet& DataSet);
    void CdsDadosTecnicosBeforePost(dataset::ClientDataSet& DataSet);
    void CdsControleDocNewRecord(dataset::ClientDataSet& DataSet);
    void CdsControleDocBeforePost(dataset::ClientDataSet& DataSet);
    void CdsPDVNewRecord(dataset::ClientDataSet& DataSet);
    // Marks every terminal not synchronised (SINCRONIZADO "N"), all rows saved together with
    // GravaAlteracoes; CdsPDV is left over the whole table. Answers whether it saved.
    bool GravaPDVNaoSincronizado();

    static QString DspEmpresaGetTableName() { return QStringLiteral("EMPRESA"); }
    static QString DspConfigGetTableName() { return QStringLiteral("CONFIG"); }
    static QString DspContadorGetTableName() { return QStringLiteral("CONTADOR"); }
    static QString DspPDVGetTableName() { return QStringLiteral("DADOS_PDV"); }
    static QString DspConfigECFGetTableName() { return QStringLiteral("CONFIG_PDV"); }
    static QString DspDadosTecnicosGetTableName() { return QStringLiteral("DADOS_TECNICOS"); }
    static QString DspControleDocGetTableName() { return QStringLiteral("CONTROLEDOCECF"); }

    // The connection of the module's views and routines, and the session whose values it reads
    // and sets (the company's configuration, the company of new rows).
    fb::Conexao* const sConexao;
    TSessao& sSessao;
    // The module's connection; the program's when the module was built without one (thrown as
    // an fb::Erro when there is none either).
    fb::Conexao& conexao() const;

    // --- views of the company, configuration, terminal and fiscal tables
    dataset::Query QryEmpresa{{QStringLiteral("select * from empresa")}, sConexao};
    dataset::Provider DspEmpresa{QryEmpresa};
    dataset::ClientDataSet CdsEmpresa{DspEmpresa, CamposEmpresa()};

    dataset::Query QryConfig{
        {QStringLiteral("select * from config"), QStringLiteral("where config.id_empresa = :pID")},
        sConexao};
    dataset::Provider DspConfig{QryConfig};
    dataset::ClientDataSet CdsConfig{DspConfig, CamposConfig()};

    dataset::Query QryContador{
        {QStringLiteral("select * from contador"), QStringLiteral("where contador.id = :pID")},
        sConexao};
    dataset::Provider DspContador{QryContador};
    dataset::ClientDataSet CdsContador{DspContador, CamposContador()};

    dataset::Query QryPDV{{QStringLiteral("select * from dados_pdv"),
                           QStringLiteral("where dados_pdv.caixa = :pCaixa")},
                          sConexao};
    dataset::Provider DspPDV{QryPDV};
    dataset::ClientDataSet CdsPDV{DspPDV, CamposPDV()};
    dataset::ClientDataSet CdsPDVaux{DspPDV, CamposPDV()};

    dataset::Query QryConfigECF{{QStringLiteral("select * from config_pdv")}, sConexao};
    dataset::Provider DspConfigECF{QryConfigECF};
    dataset::ClientDataSet CdsConfigECF{DspConfigECF, CamposConfigECF()};

    dataset::Query QryDadosTecnicos{{QStringLiteral("select * from dados_tecnicos")}, sConexao};
    dataset::Provider DspDadosTecnicos{QryDadosTecnicos};
    dataset::ClientDataSet CdsDadosTecnicos{DspDadosTecnicos, CamposDadosTecnicos()};

    dataset::Query QryControleDoc{
        {QStringLiteral("select * from controledocecf"),
         QStringLiteral("where controledocecf.data between :pDatai and :pDataf"),
         QStringLiteral("and controledocecf.caixa = :pCaixa")},
        sConexao};
    dataset::Provider DspControleDoc{QryControleDoc};
    dataset::ClientDataSet CdsControleDoc{DspControleDoc, CamposControleDoc()};

    // A general-purpose view that windows rewrite; its fields come from each statement.
    dataset::Query QryConsulta{{}, sConexao};
    dataset::Provider DspConsulta{QryConsulta};
    dataset::ClientDataSet CdsConsulta{DspConsulta};

    // --- table service (uDmTrevaloMesas.cpp)
    bool Dados_Mesa();
    // The open accounts (status 0); with a valid date, only those opened up to that day.
    bool Dados_MesasAbertas(const QDateTime& pDataBase = {});
    bool Dados_MesasItens(int pID); // with 0 the view is open and empty
    // The open account carrying a table number, 0 when there is none.
    int LocalizaIDMesa(const QString& pNumMesa);
    // For the accounts of CdsMesasAbertas, just read: closes with status 2 each one still open
    // that has no item row, and stores in each one still open the sum of its live items, both
    // computed by the database in the statement that writes them, so an item another workstation
    // saved meanwhile is counted and keeps its account open. Accounts whose values stay the same
    // are not written, nor are those another workstation holds locked: that workstation stores
    // their total itself, and the refresh never waits for it. The view's rows then take VALOR and
    // STATUS as the database holds them, without a change log, so the view must hold no unsaved
    // change. One transaction; errors other than a held account are thrown.
    void GravaTotaisMesasAbertas();

    // --- registering, moving and cancelling items (uDmTrevaloRegistro.cpp). Each routine is one
    // transaction: everything or nothing is written. A lock conflict with another workstation is
    // tried again a few times, then thrown as an fb::Erro whose text is kMensagemMesaEmUso; other
    // database errors are thrown as they come.
    static const QString kMensagemMesaEmUso;
    // What the registration tells when the table it opens was opened meanwhile, and when the
    // account it adds to is no longer open.
    static const QString kMensagemMesaJaAberta;
    static const QString kMensagemMesaNaoAberta;
    // Why a fraction of a product whose FRACIONADO is "N" is refused; a product sold by weight
    // is weighed, never refused.
    static QString MensagemSemFracao(const QString& descricao);
    // What a table can order in one launch: units of a product sold by the unit, grams of one sold
    // by weight. Beyond them a typing slip would make a bill that cannot be composed.
    static constexpr double kQuantidadeMaxima = 9999;
    static constexpr double kGramasMaximo = 99999;
    // A step of the caller's run in the routine's transaction, after the items and before the
    // commit, with the account's ID: what it writes is kept or lost with them, and what it throws
    // rolls everything back and comes out of the routine.
    using PassoNaTransacao = std::function<void(fb::Transacao&, int pIDConta)>;
    // One item line to write on an account.
    struct ItemMesa {
        int idProduto = 0;
        QString descricao; // cut to the column's 50 characters
        double quant = 0;
        double precoUnit = 0;
        double precoTotal = 0;  // stored in cents as the product's IAT says (TotalLinhaCentavos)
        bool adicional = false; // an addition of a composite sale, under the item before it
    };
    // Opens the free registered table pIDMesa with its first items: locks the table's MESAS row,
    // checks that it has no open account, inserts the account (VALOR the sum of the items, the
    // table's NUMERO_MESA, today's DATA and HORA, STATUS 0) and its items. Answers the new
    // account's ID, or 0 when the table is already open (the check or the unique index refused).
    int AbreMesaComItens(int pIDMesa, const QList<ItemMesa>& pItens,
                         const PassoNaTransacao& pPasso = {});
    // Adds items to the open account pIDConta, locked first, and stores in its VALOR the sum of
    // its live items. Answers false, writing nothing, when the account is no longer open.
    bool RegistraItensMesa(int pIDConta, const QList<ItemMesa>& pItens,
                           const PassoNaTransacao& pPasso = {});
    enum class ResultadoTransferencia {
        Transferido,
        DestinoFechado,
        OrigemFechada,
        SemItem,
        ItemCancelado
    };
    // Moves item pIDItem of the open account pIDContaOrigem to the open account of the registered
    // table pIDMesaDestino, both locked first, the lower ID first: the item keeps the source
    // account's ID and number, both accounts' VALOR become the sums of their live items, and the
    // destination takes the source's DATA when that is earlier. DestinoFechado when the destination
    // has no open account, OrigemFechada when the source was closed meanwhile (its items belong to
    // a sale), SemItem when pIDItem is 0 or no longer on the source, ItemCancelado when it is
    // cancelled (it stays where it was cancelled); nothing is written in those cases.
    ResultadoTransferencia TransfereItemMesa(int pIDItem, int pIDContaOrigem, int pIDMesaDestino);
    enum class ResultadoCancelamento { Cancelado, ContaFechada, SemItem, JaCancelado };
    struct Cancelamento {
        ResultadoCancelamento resultado = ResultadoCancelamento::Cancelado;
        double total = 0; // the account's VALOR after the cancel
    };
    // Marks item pIDItem of the open account pIDConta, locked first, cancelled ("S") and stores in
    // the account the sum of its live items, which it answers. Nothing is written when the account
    // is no longer open (ContaFechada: a closed account's items and total are those of its sale),
    // nor when the item is no longer on it (SemItem: another workstation moved it meanwhile) or
    // is already cancelled (JaCancelado). With pRegistro, the cancel leaves its trail row in the
    // same transaction.
    Cancelamento CancelaItemMesa(int pIDItem, int pIDConta,
                                 const RegistroCancelamento* pRegistro = nullptr);

    void CdsMesasNewRecord(dataset::ClientDataSet& DataSet);
    void CdsMesasAbertasNewRecord(dataset::ClientDataSet& DataSet);
    void CdsMesasAbertasAfterScroll(dataset::ClientDataSet& DataSet);
    void CdsMesasItensNewRecord(dataset::ClientDataSet& DataSet);
    void CdsMesasItensCalcFields(dataset::ClientDataSet& DataSet);
    static QString DspMesasAbertasGetTableName() { return QStringLiteral("MESAS_ABERTAS"); }
    static QString DspMesasItensGetTableName() { return QStringLiteral("MESAS_ITENS"); }

    dataset::Query QryMesas{{QStringLiteral("select * from mesas")}, sConexao};
    dataset::Provider DspMesas{QryMesas};
    dataset::ClientDataSet CdsMesas{DspMesas, CamposMesas()};

    dataset::Query QryMesasAbertas{{QStringLiteral("select * from mesas_abertas"),
                                    QStringLiteral("where mesas_abertas.status = 0")},
                                   sConexao};
    dataset::Provider DspMesasAbertas{QryMesasAbertas};
    dataset::ClientDataSet CdsMesasAbertas{DspMesasAbertas, CamposMesasAbertas()};

    dataset::Query QryMesasItens{{QStringLiteral("select * from mesas_itens"),
                                  QStringLiteral("where mesas_itens.id_mesa = :pID")},
                                 sConexao};
    dataset::Provider DspMesasItens{QryMesasItens};
    dataset::ClientDataSet CdsMesasItens{DspMesasItens, CamposMesasItens()};

    // Read only: the bill composer writes its statement before each use.
    dataset::Query QryMesasItensAgrupa{{QStringLiteral("select * from mesas_itens"),
                                        QStringLiteral("where mesas_itens.id_mesa = :pID")},
                                       sConexao};
    dataset::Provider DspMesasItensAgrupa{QryMesasItensAgrupa};
    dataset::ClientDataSet CdsMesasItensAgrupa{DspMesasItensAgrupa, CamposMesasItensAgrupa()};

    // --- product lists (uDmTrevaloProdutos.cpp): tax codes and commission bands
    bool Dados_CST();
    bool Dados_CFOP();
    bool Dados_CSOSN();
    bool Dados_TabelaComissao(int fIDProduto);

    // ID, and IDPRODUTO from the current product of DmProdutos when DmProdutos exists.
    void CdsTabelaComissaoNewRecord(dataset::ClientDataSet& DataSet);
    static QString DspCSTGetTableName() { return QStringLiteral("CST"); }
    static QString DspCFOPGetTableName() { return QStringLiteral("CFOP"); }
    static QString DspCSOSNGetTableName() { return QStringLiteral("CSOSN"); }
    static QString DspTabelaComissaoGetTableName() { return QStringLiteral("TABELA_COMISSAO"); }

    dataset::Query QryCST{
        {QStringLiteral("select * from cst"), QStringLiteral("order by cst.codigo")}, sConexao};
    dataset::Provider DspCST{QryCST};
    dataset::ClientDataSet CdsCST{DspCST, CamposCST()};

    dataset::Query QryCFOP{
        {QStringLiteral("select * from cfop"), QStringLiteral("order by cfop.cfcod")}, sConexao};
    dataset::Provider DspCFOP{QryCFOP};
    dataset::ClientDataSet CdsCFOP{DspCFOP, CamposCFOP()};

    dataset::Query QryCSOSN{{QStringLiteral("select * from CSOSN")}, sConexao};
    dataset::Provider DspCSOSN{QryCSOSN};
    dataset::ClientDataSet CdsCSOSN{DspCSOSN, CamposCSOSN()};

    dataset::Query QryTabelaComissao{{QStringLiteral("select * from tabela_comissao"),
                                      QStringLiteral("where tabela_comissao.idproduto = :pIDProd")},
                                     sConexao};
    dataset::Provider DspTabelaComissao{QryTabelaComissao};
    dataset::ClientDataSet CdsTabelaComissao{DspTabelaComissao, CamposTabelaComissao()};

    // --- in-memory fuel tables, created empty
    dataset::ClientDataSet TabelaEncerrantes{CamposTabelaEncerrantes()};
    dataset::ClientDataSet TabelaBicos{CamposTabelaBicos()};

    // --- the terminal's fiscal configuration
    TFuncoesPAF PAFECF{TabelaBicos};

    // --- the company's settings that are not session globals (CarregaDadosEmpresa)
    QString sGradeProdutos;  // GRADE_PRODUTOS
    QString sClonarProdutos; // CLONAR_PRODUTO
    // Every column of the company's CONFIG row, by name: invoice, service invoice, SAT, boleto,
    // purchase and reporting-service settings for the suite's modules.
    QHash<QString, QVariant> sConfigEmpresa;
    // The accountant's CNPJ, or CPF when the CNPJ is empty, for the suite's tax files.
    QString sDocumentoContador;

    // Receives the SAT activation code (config COD_ATV_SAT) and the software house's signature
    // (dados_tecnicos SWH_ASSINATURA) at each CarregaDadosEmpresa; the device module sets it.
    std::function<void(const QString& codAtivacao, const QString& swhAssinatura)> onValoresSAT;

private:
    void ligaVisoesEmpresa();
    void ligaVisoesMesas();
    void ligaVisoesProdutos();
};

extern TDmTrevalo* DmTrevalo;
