/*
 * Implements the shared data routines on a per-thread session connection. Each entry point without
 * a connection argument resolves gConexao through ConexaoSessao and forwards to the overload that
 * takes one. Short reads and commands go through comandoCurto, which binds named parameters,
 * executes, lets a callback read the cursor and commits before returning. Writes that may meet
 * lock conflicts (saving views, creating stock rows) run inside ExecutaComRetentativa, so their
 * bodies must commit on their own and may run more than once. Database errors arrive as fb::Erro
 * and TextoErroBanco turns them into user text.
 */
#include "lib/uLibrary.h"

#include "lib/uMD5.h"
#include "lib/uMensagens.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QRegularExpression>
#include <cmath>

// Each thread starts with null, so ConexaoSessao throws on a thread until that thread assigns its
// own connection.
thread_local fb::Conexao* gConexao = nullptr;

fb::Conexao& ConexaoSessao() {
    if (gConexao == nullptr) {
        throw fb::Erro(QStringLiteral("Não há conexão com o banco de dados."));
    }
    return *gConexao;
}

namespace {

// Runs a statement in a transaction of its own, reads what it needs and commits.
template <class Leitura>
auto comandoCurto(fb::Conexao& conexao, const QString& sql, const dataset::Parametros& parametros,
                  Leitura&& le) {
    // The transaction is declared before the command, so the command is destroyed first; if
    // executa or le throws, commit is skipped and the transaction is left uncommitted.
    fb::Transacao t(conexao);
    fb::Comando c(t, sql);
    for (const auto& [nome, valor] : parametros) {
        c.define(nome, valor);
    }
    c.executa();
    // The callback reads the cursor before the commit, while the transaction that owns the cursor
    // is still open.
    auto resultado = le(c);
    t.commit();
    return resultado;
}

} // namespace

fb::Transacao IniciaTransacao() {
    return IniciaTransacao(ConexaoSessao());
}

fb::Transacao IniciaTransacao(fb::Conexao& conexao) {
    return fb::Transacao(conexao);
}

fb::Transacao IniciaTransacaoSemEspera() {
    return IniciaTransacaoSemEspera(ConexaoSessao());
}

fb::Transacao IniciaTransacaoSemEspera(fb::Conexao& conexao) {
    return fb::Transacao(conexao, fb::Transacao::Modo::EscritaSemEspera);
}

int GeraID(const QString& tabela) {
    return GeraID(ConexaoSessao(), tabela);
}

int GeraID(fb::Conexao& conexao, const QString& tabela) {
    // The generator's name is part of the statement: only a plain table name is accepted.
    static const QRegularExpression nomeTabela(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // Only a name that starts with a letter and then has letters, digits, '_' or '$' reaches the
    // SQL text; a name with blanks, quotes or semicolons is refused with a program error.
    if (!nomeTabela.match(tabela).hasMatch()) {
        throw fb::Erro(QStringLiteral("Nome de tabela inválido: '%1'.").arg(tabela));
    }
    // Upper-casing makes "pedidos" and "PEDIDOS" both draw from generator PEDIDOS_ID.
    const QString sql =
        QStringLiteral("SELECT GEN_ID(%1_ID,1) FROM RDB$DATABASE").arg(tabela.toUpper());
    // ConsultaValor draws the value in a transaction of its own, so it is not tied to any
    // transaction the caller holds.
    return static_cast<int>(ConsultaValor(conexao, sql).toLongLong());
}

QString TextoErroBanco(const fb::Erro& erro) {
    // Conflicts and lost connections are tested before the SQLSTATE table, so they always get
    // their own text.
    if (erro.conflito()) {
        return QStringLiteral("Este registro está sendo alterado em outro terminal. "
                              "Aguarde um instante e tente novamente.");
    }
    if (erro.conexaoPerdida()) {
        return QStringLiteral("A conexão com o banco de dados foi perdida. "
                              "Verifique a rede e o servidor e tente novamente.");
    }
    // Values the columns cannot hold, by the SQL standard's data exception codes.
    static const QList<std::pair<QString, QString>> kDadoRecusado{
        {QStringLiteral("22018"),
         QStringLiteral("O texto tem caracteres que o banco de dados não aceita (emojis, símbolos "
                        "ou letras de outros alfabetos). Apague-os e tente novamente.")},
        {QStringLiteral("22001"),
         QStringLiteral("O texto é maior do que o campo aceita. Encurte-o e tente novamente.")},
        {QStringLiteral("22003"),
         QStringLiteral("O número está fora do que o campo aceita. Corrija-o e tente novamente.")},
    };
    // The first entry whose code equals the error's SQLSTATE exactly gives the text.
    for (const auto& [sqlState, texto] : kDadoRecusado) {
        if (erro.sqlState() == sqlState) {
            return texto;
        }
    }
    // The engine's own words, for support, after what the user needs to know; a text of the
    // program's own (no error code, no SQLSTATE) is shown as it is.
    if (erro.codigo() == 0 && erro.sqlState().isEmpty()) {
        return erro.mensagem();
    }
    return QStringLiteral("O banco de dados não concluiu a operação. Tente novamente; se o erro "
                          "continuar, chame o suporte e informe a mensagem abaixo.\n\n") +
           erro.mensagem();
}

void GravaAlteracoesOuLanca(std::initializer_list<dataset::ClientDataSet*> views) {
    GravaAlteracoesOuLanca(ConexaoSessao(), views);
}

void GravaAlteracoesOuLanca(fb::Conexao& conexao,
                            std::initializer_list<dataset::ClientDataSet*> views) {
    // Posting moves any pending edit into the view's change log before the transaction. It happens
    // outside the retried unit, so a conflict never posts twice.
    for (dataset::ClientDataSet* v : views) {
        if (v->ativo()) {
            v->posta();
        }
    }
    // Every active view with changes is applied in one transaction and committed together. A
    // conflict reruns the whole unit in a new transaction, and the logs are still intact because
    // they are confirmed only afterwards.
    ExecutaComRetentativa(conexao, [views](fb::Transacao& t) {
        for (const dataset::ClientDataSet* v : views) {
            if (v->ativo() && v->temAlteracoes()) {
                v->aplicaAlteracoes(t);
            }
        }
        t.commit();
    });
    // This loop is reached only after the commit succeeds. When ExecutaComRetentativa throws,
    // every log stays as it was and can be saved again.
    for (dataset::ClientDataSet* v : views) {
        if (v->ativo()) {
            v->confirmaAlteracoes();
        }
    }
}

bool GravaAlteracoes(std::initializer_list<dataset::ClientDataSet*> views) {
    // Only fb::Erro is caught and shown; any other exception passes to the caller.
    try {
        GravaAlteracoesOuLanca(views);
        return true;
    } catch (const fb::Erro& e) {
        ExibeMensagemErro(TextoErroBanco(e));
    }
    return false;
}

QString CalculaMD5Registro(const dataset::ClientDataSet& view) {
    QList<CampoRegistro> campos;
    campos.reserve(view.campos().size());
    // The digest depends on field order, which here follows view.campos().
    for (const dataset::DefCampo& d : view.campos()) {
        campos.append({d.nome, d.tipo, view.valor(d.nome)});
    }
    return CalculaMD5Campos(campos);
}

double SomaItensMesa(int pIDMesa) {
    return ConsultaValor(QStringLiteral("select sum(i.preco_total) from mesas_itens i "
                                        "where i.id_mesa = :pIDMesa and i.cancelado = 'N'"),
                         {{QStringLiteral("pIDMesa"), pIDMesa}})
        .toDouble();
}

bool VerificaMesaAberta(int pIDMesa, int& pIDAberta) {
    return VerificaMesaAberta(ConexaoSessao(), pIDMesa, pIDAberta);
}

bool VerificaMesaAberta(fb::Conexao& conexao, int pIDMesa, int& pIDAberta) {
    // The out value is reset first, so a false answer or a thrown error leaves 0.
    pIDAberta = 0;
    const QVariant id = ConsultaValor(conexao,
                                      QStringLiteral("select mesas_abertas.id from mesas_abertas "
                                                     "where mesas_abertas.status = 0 "
                                                     "and mesas_abertas.id_mesa = :pIDMesa"),
                                      {{QStringLiteral("pIDMesa"), pIDMesa}});
    // No open account gives a null value. With more than one open row, the first row the engine
    // returns is taken.
    if (id.isNull()) {
        return false;
    }
    pIDAberta = id.toInt();
    return true;
}

double CustoProdutoComposto(int IDProduto) {
    return comandoCurto(ConexaoSessao(),
                        QStringLiteral("select produto_composto.quantidade,"
                                       "produtos.preco_compra from produto_composto "
                                       "left outer join produtos on "
                                       "produto_composto.id_produto = produtos.id "
                                       "where produto_composto.id = :pID"),
                        {{QStringLiteral("pID"), IDProduto}}, [](fb::Comando& c) {
                            double custo = 0;
                            while (c.proxima()) {
                                custo += c.valor(0).toDouble() * c.valor(1).toDouble();
                            }
                            return custo;
                        });
}

void GeraEstoqueEmpresa(int IDProduto, int IDEmpresa, double Quantidade) {
    // The body may run up to kTentativasConflito times, so everything it reads is declared inside
    // and rebuilt on each attempt.
    ExecutaComRetentativa([&](fb::Transacao& t) {
        fb::Comando produtos(t, IDProduto > 0
                                    ? QStringLiteral("select produtos.id,produtos.estoque from "
                                                     "produtos where produtos.id = :pIDProd")
                                    : QStringLiteral("select produtos.id,produtos.estoque from "
                                                     "produtos"));
        if (IDProduto > 0) {
            produtos.define(QStringLiteral("pIDProd"), IDProduto);
        }
        produtos.executa();
        // All products are read into memory first, so this cursor is done before the other
        // commands run on the same transaction.
        QList<std::pair<int, double>> estoques;
        while (produtos.proxima()) {
            estoques.append({produtos.valor(0).toInt(), produtos.valor(1).toDouble()});
        }
        fb::Comando existe(t, QStringLiteral("select * from estoque "
                                             "where estoque.idproduto = :pIDProd "
                                             "and estoque.idempresa = :pIDEmpresa"));
        existe.define(QStringLiteral("pIDEmpresa"), IDEmpresa);
        // Each call re-executes the query with a new product ID and is true when the company
        // already has a row for it.
        const auto temLinha = [&existe](int id) {
            existe.define(QStringLiteral("pIDProd"), id);
            existe.executa();
            return existe.proxima();
        };
        // The product's row stays locked until the commit: another workstation making the
        // same stock row waits for this one and then finds the row made.
        fb::Comando bloqueia(t, QStringLiteral("select produtos.id from produtos "
                                               "where produtos.id = :pIDProd with lock"));
        fb::Comando insere(
            t, QStringLiteral("insert into estoque(id,idempresa,idproduto,quantidade) "
                              "values(gen_id(estoque_id,1),:pIDEmpresa,:pidProd,:pQuant)"));
        insere.define(QStringLiteral("pIDEmpresa"), IDEmpresa);
        for (const auto& [id, estoque] : estoques) {
            // This check runs without a lock, so a product that already has its row takes no lock.
            if (temLinha(id)) {
                continue;
            }
            bloqueia.define(QStringLiteral("pIDProd"), id);
            bloqueia.executa();
            // The second check runs after the lock is held, so it sees a row another workstation
            // committed while this one waited.
            if (!bloqueia.proxima() || temLinha(id)) {
                continue; // the product is gone, or its row was made in the meantime
            }
            // The parameter is spelled as in the insert text, "pidProd".
            insere.define(QStringLiteral("pidProd"), id);
            insere.define(QStringLiteral("pQuant"),
                          Quantidade > 0 ? Quantidade : std::round(estoque));
            try {
                insere.executa();
            } catch (const fb::Erro& e) {
                // A program that does not lock the product made the row first; the
                // database's unique index kept it to one.
                if (!e.violacaoUnica()) {
                    // Any other error leaves the loop uncommitted, so none of this attempt's rows
                    // are kept.
                    throw;
                }
            }
        }
        // One commit writes every new row and releases the product locks taken above.
        t.commit();
    });
}

QVariant ConsultaValor(const QString& sql, const dataset::Parametros& parametros) {
    return ConsultaValor(ConexaoSessao(), sql, parametros);
}

QVariant ConsultaValor(fb::Conexao& conexao, const QString& sql,
                       const dataset::Parametros& parametros) {
    return comandoCurto(conexao, sql, parametros, [](fb::Comando& c) {
        // Only the first column of the first row is read. No row or no columns gives a null
        // QVariant.
        return c.proxima() && c.numeroColunas() > 0 ? c.valor(0) : QVariant();
    });
}

quint64 ExecutaComando(const QString& sql, const dataset::Parametros& parametros) {
    // The affected-row count is read before the commit, inside the statement's transaction.
    return comandoCurto(ConexaoSessao(), sql, parametros,
                        [](fb::Comando& c) { return c.linhasAfetadas(); });
}
