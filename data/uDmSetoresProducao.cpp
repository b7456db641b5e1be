/*
 * Keeps the production sectors register: the CdsSetores view with its new-row defaults and save
 * checks, the links of groups and products to sectors, and the deletion of sectors. Reads of links
 * and product names use short read transactions. Every write runs in ExecutaComRetentativa and
 * commits its own transaction. A sector with tickets in the history cannot be deleted:
 * ImpedeExclusao gives the message beforehand, and ExcluiSetor checks again inside its
 * transaction. Every database access goes through conexao(), which is the module's own connection
 * or the session's.
 */
#include "data/uDmSetoresProducao.h"

#include "data/uDefinicaoCampos.h"
#include "data/uHistoricoMesas.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "platform/print/uEnderecoImpressora.h"

using dataset::ClientDataSet;

namespace {

// The layout of producao_setor: ID as key, NOME up to 30 characters, IMPRESSORA up to 200, and two
// one-character flags that must hold a value.
QList<dataset::DefCampo> CamposSetores() {
    return {CampoInteiro(QStringLiteral("ID"), Marca::Chave),
            CampoTexto(QStringLiteral("NOME"), 30), CampoTexto(QStringLiteral("IMPRESSORA"), 200),
            CampoFixo(QStringLiteral("CORTA_PAPEL"), 1, Marca::Obrigatorio),
            CampoFixo(QStringLiteral("SEM_ACENTOS"), 1, Marca::Obrigatorio)};
}

// Every row of a select in a short read-committed transaction: its ID, text and sector.
QList<TDmSetoresProducao::Vinculo> leVinculos(fb::Conexao& conexao, const QString& sql) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, sql);
    c.executa();
    QList<TDmSetoresProducao::Vinculo> vinculos;
    // The column order fixes the Vinculo: ID first, then the text, then the sector. A NULL sector
    // reads as 0 through toInt.
    while (c.proxima()) {
        vinculos.append({c.valor(0).toInt(), c.valor(1).toString(), c.valor(2).toInt()});
    }
    return vinculos;
}

// Shared by ImpedeExclusao and ExcluiSetor, so the early check and the check inside the
// transaction give the same text.
QString mensagemComTickets(int tickets) {
    return QStringLiteral("Este setor não pode ser excluído: %1 pedido(s) de produção dele estão "
                          "no histórico. Para deixar de usá-lo, retire dele os grupos e os "
                          "produtos.")
        .arg(tickets);
}

} // namespace

// With a null conexao, the view is built on gConexao, while the other methods fall back to
// ConexaoSessao().
TDmSetoresProducao::TDmSetoresProducao(fb::Conexao* conexao)
    : sConexao(conexao)
    , QrySetores({QStringLiteral("select * from producao_setor"), QStringLiteral("order by nome")},
                 conexao != nullptr ? conexao : gConexao)
    , CdsSetores(DspSetores, CamposSetores()) {
    DspSetores.onGetTableName = DspSetoresGetTableName;
    CdsSetores.onNewRecord = [this](ClientDataSet& d) { CdsSetoresNewRecord(d); };
    CdsSetores.beforePost = [this](ClientDataSet& d) { CdsSetoresBeforePost(d); };
}

fb::Conexao& TDmSetoresProducao::conexao() const {
    return sConexao != nullptr ? *sConexao : ConexaoSessao();
}

bool TDmSetoresProducao::Dados_Setores() {
    // A sector's printer decides where the agents write: only a user whose profile holds the
    // right may see or change it.
    if (!PerfilTemDireito(gIDPerfil, kDireitoCadastraSetores)) {
        throw fb::Erro(QStringLiteral("O seu usuário não tem permissão para cadastrar os setores "
                                      "de produção. Peça a um gerente."));
    }
    return CdsSetores.reabre();
}

void TDmSetoresProducao::CdsSetoresNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("PRODUCAO_SETOR")));
    // A new sector cuts the paper and keeps accents unless the user changes these flags.
    DataSet.define(QStringLiteral("CORTA_PAPEL"), QStringLiteral("S"));
    DataSet.define(QStringLiteral("SEM_ACENTOS"), QStringLiteral("N"));
}

// Only device paths are examined. A CUPS queue, host:port or socket address gives an empty text,
// which means no refusal.
QString TDmSetoresProducao::ImpressoraRecusada(const QString& pImpressora) {
    const EnderecoImpressora e = InterpretaImpressora(pImpressora);
    return e.tipo == EnderecoImpressora::Tipo::Dispositivo ? MotivoCaminhoDispositivo(e.destino)
                                                           : QString();
}

void TDmSetoresProducao::CdsSetoresBeforePost(ClientDataSet& DataSet) {
    // Both texts are trimmed before any check, so a name of spaces only counts as empty.
    const QString nome = DataSet.texto(QStringLiteral("NOME")).trimmed();
    const QString impressora = DataSet.texto(QStringLiteral("IMPRESSORA")).trimmed();
    if (nome.isEmpty()) {
        throw fb::Erro(QStringLiteral("Informe o nome do setor."));
    }
    // The duplicate check ignores case and excludes the row's own ID. "Cozinha" clashes with a
    // "COZINHA" of another ID, and the message shows the stored spelling.
    const QVariant outro = ConsultaValor(
        conexao(),
        QStringLiteral("select first 1 nome from producao_setor where upper(nome) = "
                       "upper(cast(:pNome as varchar(30))) and id <> :pID"),
        {{QStringLiteral("pNome"), nome}, {QStringLiteral("pID"), DataSet.valor("ID")}});
    if (!outro.isNull()) {
        throw fb::Erro(QStringLiteral("Já existe um setor chamado %1.").arg(outro.toString()));
    }
    if (impressora.isEmpty()) {
        throw fb::Erro(QStringLiteral(
            "Informe a impressora do setor: uma fila do CUPS, host:porta, socket://host[:porta] "
            "ou o caminho de um dispositivo, como /dev/usb/lp0."));
    }
    if (const QString motivo = ImpressoraRecusada(impressora); !motivo.isEmpty()) {
        throw fb::Erro(motivo);
    }
    // The trimmed values are written back only after every check has passed.
    DataSet.define(QStringLiteral("NOME"), nome);
    DataSet.define(QStringLiteral("IMPRESSORA"), impressora);
}

// Lists every group, with 0 as the sector of an unlinked group through the left join and coalesce.
// Ties in description are ordered by ID.
QList<TDmSetoresProducao::Vinculo> TDmSetoresProducao::GruposSetores() const {
    return leVinculos(
        conexao(), QStringLiteral("select g.id, g.descricao, coalesce(sg.id_setor, 0) from grupo "
                                  "g left join producao_setor_grupo sg on sg.id_grupo = g.id "
                                  "order by g.descricao, g.id"));
}

// The join is inner, so only products that have a link appear.
QList<TDmSetoresProducao::Vinculo> TDmSetoresProducao::ProdutosSetores() const {
    return leVinculos(conexao(),
                      QStringLiteral("select sp.id_produto, p.descricao, sp.id_setor from "
                                     "producao_setor_produto sp join produtos p on p.id = "
                                     "sp.id_produto order by p.descricao, p.id"));
}

std::optional<QString> TDmSetoresProducao::DescricaoProduto(int pID) const {
    fb::Transacao t(conexao(), fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select descricao from produtos where id = :pID"));
    c.define(QStringLiteral("pID"), pID);
    c.executa();
    // Gives nullopt when no product has the ID; a NULL description gives an empty string.
    if (!c.proxima()) {
        return std::nullopt;
    }
    return c.valor(0).toString();
}

void TDmSetoresProducao::DefineSetorGrupo(int pIDGrupo, int pIDSetor) {
    ExecutaComRetentativa(conexao(), [&](fb::Transacao& t) {
        // kNenhumSetor removes the group's link instead of storing it.
        if (pIDSetor == kNenhumSetor) {
            fb::Comando c(t, QStringLiteral("delete from producao_setor_grupo where id_grupo = "
                                            ":pGrupo"));
            c.define(QStringLiteral("pGrupo"), pIDGrupo);
            c.executa();
        } else {
            // "matching (id_grupo)" keeps at most one sector per group: an existing link is
            // updated, otherwise one is inserted.
            fb::Comando c(t, QStringLiteral("update or insert into producao_setor_grupo "
                                            "(id_grupo, id_setor) values (:pGrupo, :pSetor) "
                                            "matching (id_grupo)"));
            c.define(QStringLiteral("pGrupo"), pIDGrupo);
            c.define(QStringLiteral("pSetor"), pIDSetor);
            c.executa();
        }
        t.commit();
    });
}

void TDmSetoresProducao::DefineSetorProduto(int pIDProduto, int pIDSetor) {
    // No pIDSetor value removes the link here; RetiraSetorProduto does that.
    ExecutaComRetentativa(conexao(), [&](fb::Transacao& t) {
        fb::Comando c(t, QStringLiteral("update or insert into producao_setor_produto "
                                        "(id_produto, id_setor) values (:pProduto, :pSetor) "
                                        "matching (id_produto)"));
        c.define(QStringLiteral("pProduto"), pIDProduto);
        c.define(QStringLiteral("pSetor"), pIDSetor);
        c.executa();
        t.commit();
    });
}

void TDmSetoresProducao::RetiraSetorProduto(int pIDProduto) {
    ExecutaComRetentativa(conexao(), [&](fb::Transacao& t) {
        fb::Comando c(t, QStringLiteral("delete from producao_setor_produto where id_produto = "
                                        ":pProduto"));
        c.define(QStringLiteral("pProduto"), pIDProduto);
        c.executa();
        t.commit();
    });
}

QString TDmSetoresProducao::ImpedeExclusao(int pID) const {
    const int tickets =
        ConsultaValor(conexao(),
                      QStringLiteral("select count(*) from producao_ticket where id_setor = :pID"),
                      {{QStringLiteral("pID"), pID}})
            .toInt();
    // Empty means the sector may be deleted. Links to groups and products do not block deletion;
    // VinculosSetor counts them separately.
    return tickets == 0 ? QString() : mensagemComTickets(tickets);
}

int TDmSetoresProducao::VinculosSetor(int pID) const {
    // rdb$database has a single row, so both counts come back as one sum. For example, 2 groups
    // and 3 products give 5.
    return ConsultaValor(conexao(),
                         QStringLiteral("select (select count(*) from producao_setor_grupo where "
                                        "id_setor = :pID) + (select count(*) from "
                                        "producao_setor_produto where id_setor = :pID) from "
                                        "rdb$database"),
                         {{QStringLiteral("pID"), pID}})
        .toInt();
}

void TDmSetoresProducao::ExcluiSetor(int pID) {
    ExecutaComRetentativa(conexao(), [&](fb::Transacao& t) {
        // Tickets are counted again inside the write transaction, so tickets created after
        // ImpedeExclusao still block. The throw leaves the transaction uncommitted.
        fb::Comando tickets(t, QStringLiteral("select count(*) from producao_ticket where "
                                              "id_setor = :pID"));
        tickets.define(QStringLiteral("pID"), pID);
        tickets.executa();
        if (tickets.proxima() && tickets.valor(0).toInt() > 0) {
            throw fb::Erro(mensagemComTickets(tickets.valor(0).toInt()));
        }
        // The links are deleted before the sector row, so no link row is left naming the removed
        // sector.
        for (const char* sql : {"delete from producao_setor_grupo where id_setor = :pID",
                                "delete from producao_setor_produto where id_setor = :pID",
                                "delete from producao_setor where id = :pID"}) {
            fb::Comando c(t, QString::fromLatin1(sql));
            c.define(QStringLiteral("pID"), pID);
            c.executa();
        }
        // Commits the three deletes together.
        t.commit();
    });
}
