#pragma once

// The session connection and the routines every data module shares: identifiers, saving views,
// and short queries that run in a transaction of their own.
#include "platform/dataset/Provider.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace dataset {
class ClientDataSet;
}
namespace fb {
class Conexao;
}

// The session connection of the running thread: the program's one open connection on its
// user-interface thread; each thread of a service that serves several clients at once sets its own.
extern thread_local fb::Conexao* gConexao;

// gConexao; thrown as an fb::Erro when the program has no open connection.
fb::Conexao& ConexaoSessao();

// A read-committed write transaction on the session connection, or on the one given.
fb::Transacao IniciaTransacao();
fb::Transacao IniciaTransacao(fb::Conexao& conexao);
// The same, refusing at once a row another transaction holds instead of waiting for it.
fb::Transacao IniciaTransacaoSemEspera();
fb::Transacao IniciaTransacaoSemEspera(fb::Conexao& conexao);

// How many attempts a unit of work gets while the database reports lock conflicts.
inline constexpr int kTentativasConflito = 3;

// Runs the unit of work in a fresh transaction from IniciaTransacao on the connection and answers
// what it answers. The unit commits what it keeps; what it leaves uncommitted rolls back. A lock
// conflict throws the attempt away and runs the unit again in a new transaction,
// kTentativasConflito times at most; the last conflict, like any other error, is thrown as it
// came.
template <typename Unidade> auto ExecutaComRetentativa(fb::Conexao& conexao, Unidade&& unidade) {
    for (int tentativa = 1;; ++tentativa) {
        try {
            fb::Transacao t = IniciaTransacao(conexao);
            return unidade(t);
        } catch (const fb::Erro& e) {
            if (!e.conflito() || tentativa == kTentativasConflito) {
                throw;
            }
        }
    }
}
// The same on the session connection.
template <typename Unidade> auto ExecutaComRetentativa(Unidade&& unidade) {
    return ExecutaComRetentativa(ConexaoSessao(), std::forward<Unidade>(unidade));
}

// Next value of the table's generator (<TABLE>_ID); a value once drawn is never drawn again.
int GeraID(const QString& tabela);
int GeraID(fb::Conexao& conexao, const QString& tabela);

// Posts the views, writes their change logs and commits, all in one transaction: a change the
// database refuses rolls everything back, leaves every log as it was and shows the database's
// message. Update conflicts are tried again before they are shown. Answers whether it saved.
bool GravaAlteracoes(std::initializer_list<dataset::ClientDataSet*> views);
// The same, throwing the error instead of showing it, for a caller that says what failed; on the
// session connection or on the one given.
void GravaAlteracoesOuLanca(std::initializer_list<dataset::ClientDataSet*> views);
void GravaAlteracoesOuLanca(fb::Conexao& conexao,
                            std::initializer_list<dataset::ClientDataSet*> views);
inline bool GravaAlteracoes(dataset::ClientDataSet& view) {
    return GravaAlteracoes({&view});
}

// The text shown to the user for a database error: lock conflicts, a lost connection and values
// the columns cannot hold (characters outside the code page, text too long, number out of range)
// in plain words; any other error of the engine after a sentence saying what to do, followed by
// the engine's own words; a text of the program's own as it is.
QString TextoErroBanco(const fb::Erro& erro);

// Digest of the view's current record (its edit buffer while editing), fields in view order.
QString CalculaMD5Registro(const dataset::ClientDataSet& view);

// Sum of PRECO_TOTAL of an account's live items (CANCELADO "N"); 0 when it has none.
double SomaItensMesa(int pIDMesa);
// Whether a registered table has an open account (status 0); pIDAberta gets its ID, or 0.
bool VerificaMesaAberta(int pIDMesa, int& pIDAberta);
bool VerificaMesaAberta(fb::Conexao& conexao, int pIDMesa, int& pIDAberta);

// Cost of composite product IDProduto: the sum over its components of quantity × purchase price
// (a component without a product row, or without a price, counts 0); 0 with no components.
double CustoProdutoComposto(int IDProduto);

// Creates the stock rows (ESTOQUE) missing in company IDEmpresa for product IDProduto, or for
// every product when IDProduto is 0 or less; rows that exist are never changed. A new row starts
// at Quantidade when it is greater than 0, otherwise at the product's ESTOQUE rounded to the
// nearest whole number (halves away from zero). All rows are written in one transaction, which
// locks the row of each product it gives a stock row, so two workstations never make the same
// row twice; a failure writes none and is thrown.
void GeraEstoqueEmpresa(int IDProduto, int IDEmpresa, double Quantidade);

// Short queries: each runs in its own read-committed transaction, committed before it returns,
// on the session connection or on the one given.
QVariant ConsultaValor(const QString& sql, const dataset::Parametros& parametros = {});
QVariant ConsultaValor(fb::Conexao& conexao, const QString& sql,
                       const dataset::Parametros& parametros = {});
quint64 ExecutaComando(const QString& sql, const dataset::Parametros& parametros = {});
