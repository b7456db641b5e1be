#pragma once

// A view's rows in memory: a cursor, edit and insert states, handlers and a change log.
#include "platform/dataset/DefCampo.h"
#include "platform/dataset/Linha.h"
#include "platform/dataset/Provider.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

namespace fb {
class Transacao;
}

namespace dataset {

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    enum class Estado { Inativo, Navegacao, Edicao, Insercao };

    explicit ClientDataSet(Provider& provider, QList<DefCampo> campos = {},
                           QObject* parent = nullptr);
    // An in-memory table with no provider: criaDataSet opens it empty, and it is never saved.
    explicit ClientDataSet(QList<DefCampo> campos, QObject* parent = nullptr);

    Provider& provider() const;

    // Handlers, set by the data module that owns the view.
    std::function<void(ClientDataSet&)> onNewRecord;
    std::function<void(ClientDataSet&)> beforePost;
    std::function<void(ClientDataSet&)> afterScroll;
    std::function<void(ClientDataSet&)> onCalcFields;

    // --- fields
    const QList<DefCampo>& campos() const { return mCampos; }
    qsizetype indiceCampo(const QString& nome) const; // -1 when absent
    const DefCampo& campo(const QString& nome) const;
    DefCampo& campo(const QString& nome);

    // --- parameters, handed to the query at every open
    const Parametros& parametros() const { return mParametros; }
    void defineParametro(const QString& nome, const QVariant& valor);
    void limpaParametros() { mParametros.clear(); }
    // Takes the parameter list from the statement, without values.
    void atualizaParametros();

    // --- opening
    void abre();
    // Opens an in-memory table empty (any rows it held are dropped).
    void criaDataSet();
    void fecha();
    bool ativo() const { return mEstado != Estado::Inativo; }
    Estado estado() const { return mEstado; }
    // Closes, sets the parameters, opens; answers whether any row came back.
    bool reabre(const Parametros& parametros = {});
    // Closes, replaces the statement and its parameter list, sets the parameters, opens.
    bool reescreve(const QStringList& sql, const Parametros& parametros = {});

    // --- fetching on demand
    // With n > 0, opening reads the first n rows and leaves the query open; the next n follow
    // when the cursor moves past the last row read or a grid asks for them, and every remaining
    // row when a whole-result operation needs it (last, locate, sort, append). 0: every row at
    // opening. Takes effect at the next opening; an ordered view always reads every row.
    void defineLinhasPorPacote(qsizetype n) { mLinhasPorPacote = n; }
    bool haMaisRegistros() const { return mLeitura != nullptr; }
    // Reads the next rows of an open query; nothing when every row has been read. A failure
    // closes the query, keeps the rows already read and is thrown.
    void buscaMais();

    // --- cursor
    qsizetype quantidade() const { return mRegistros.size(); } // rows read so far
    bool vazio() const { return mRegistros.isEmpty(); }
    qsizetype registroAtual() const { return mCursor; } // -1 when empty
    bool eof() const { return mEof; }
    bool bof() const { return mBof; }
    void primeiro();
    void ultimo();
    void proximo();
    void anterior();
    void vaiPara(qsizetype registro);
    bool localiza(const QString& nomeCampo, const QVariant& valor, bool semCaixa = false);
    // Keeps the rows ordered by a field (descending when asked); the current record stays current.
    // Memo and blob fields do not sort.
    void ordenaPor(const QString& nomeCampo, bool decrescente = false);
    const QString& campoOrdenacao() const { return mCampoOrdenacao; }

    // --- values of the current record (the edit buffer while editing)
    QVariant valor(const QString& nomeCampo) const;
    QVariant valor(qsizetype registro, qsizetype indiceCampo) const;
    QString texto(const QString& nomeCampo) const { return valor(nomeCampo).toString(); }
    int inteiro(const QString& nomeCampo) const { return valor(nomeCampo).toInt(); }
    double real(const QString& nomeCampo) const { return valor(nomeCampo).toDouble(); }
    bool nulo(const QString& nomeCampo) const { return valor(nomeCampo).isNull(); }
    void define(const QString& nomeCampo, const QVariant& valor);

    // --- editing
    void acrescenta(); // append: a new record at the end, in insert state
    void edita();
    void posta();
    void cancela();
    void exclui();

    // --- change log
    bool temAlteracoes() const;
    qsizetype alteracoesPendentes() const;
    // Writes the log inside the caller's transaction; the log is kept until confirmaAlteracoes.
    void aplicaAlteracoes(fb::Transacao& transacao) const;
    // After the commit: what was written becomes the rows' original values.
    void confirmaAlteracoes();

signals:
    void estruturaAlterada();                  // opened, closed, reordered
    void registroAlterado(qsizetype registro); // values of a row changed
    void registroInserido(qsizetype registro);
    void registrosAcrescentados(qsizetype primeiro, qsizetype ultimo); // read on demand, at the end
    void registroRemovido(qsizetype registro);
    void cursorMovido(qsizetype registro);
    void estadoAlterado();

private:
    enum class Situacao { Inalterado, Inserido, Alterado };
    struct Registro {
        Linha valores;
        Linha originais; // as read or last saved; empty while they are the values themselves
        Situacao situacao = Situacao::Inalterado;
        quint64 ordem = 0; // when it first changed: the log is written in this order

        const Linha& lidos() const { return originais.vazia() ? valores : originais; }
    };

    void exigeAtivo() const;
    void exigeNavegacao();
    void moveCursor(qsizetype registro);
    void calcula(Registro& r);
    void calculaTodos();
    void mudaEstado(Estado e);
    void verificaObrigatorios() const;
    void ordena();
    void acrescentaLidos(QList<Linha> linhas);
    void buscaTodos();

    Provider* mProvider;
    QList<DefCampo> mCampos;
    FormatoLinha mFormato; // of the rows' blocks, from the fields' kinds
    bool mCamposDeclarados;
    Parametros mParametros;
    QList<Registro> mRegistros;
    QList<Registro> mExcluidos;
    QList<QVariant> mBuffer;
    qsizetype mCursor = -1;
    bool mEof = true;
    bool mBof = true;
    Estado mEstado = Estado::Inativo;
    quint64 mProximaOrdem = 1;
    bool mCalculando = false;
    QString mCampoOrdenacao;
    bool mOrdemDecrescente = false;
    qsizetype mLinhasPorPacote = 0;
    std::unique_ptr<Leitura> mLeitura; // the query's rest, while rows remain unread
};

} // namespace dataset
