/*
 * An in-memory table over a Provider's query. Rows are kept as packed Linha values and are loaded
 * all at once or in packets through a lazy reader; the cursor, the edit buffer and the calculated
 * fields live here. Edits go into mBuffer while the state is Edicao or Insercao, and posta packs
 * them back into the record, marks its situation and stamps an ordem from mProximaOrdem. Deleted
 * rows move to mExcluidos. aplicaAlteracoes hands every pending record to the provider in ordem
 * order, and confirmaAlteracoes clears the marks.
 */
#include "platform/dataset/ClientDataSet.h"

#include "platform/dataset/Query.h"
#include "platform/dataset/Valores.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbErroUso.h"
#include "platform/fb/FbParametros.h"

#include <algorithm>
#include <numeric>

namespace dataset {

namespace {

int comparaValores(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) {
        // Both null gives 0; only a null gives -1; only b null gives 1.
        return int(b.isNull()) - int(a.isNull()) == 0 ? 0 : (a.isNull() ? -1 : 1);
    }
    if (a.typeId() == QMetaType::QString) {
        // QString::compare is case-sensitive, by UTF-16 code.
        return a.toString().compare(b.toString());
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    // Pairs QVariant cannot order count as equal.
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
}

} // namespace

// A non-empty field list is kept across openings; an empty one lets abre refill mCampos from the
// query each time.
ClientDataSet::ClientDataSet(Provider& provider, QList<DefCampo> campos, QObject* parent)
    : QObject(parent)
    , mProvider(&provider)
    , mCampos(std::move(campos))
    , mCamposDeclarados(!mCampos.isEmpty()) {
    // Starts the parameter list with one null entry for each name found in the query's text.
    atualizaParametros();
}

// Memory-only table: there is no provider, so anything that reaches provider() throws fb::ErroUso,
// and abre starts it empty with the declared fields.
ClientDataSet::ClientDataSet(QList<DefCampo> campos, QObject* parent)
    : QObject(parent)
    , mProvider(nullptr)
    , mCampos(std::move(campos))
    , mCamposDeclarados(true) {}

Provider& ClientDataSet::provider() const {
    if (mProvider == nullptr) {
        throw fb::ErroUso(QStringLiteral("Tabela em memória não tem consulta no banco de dados."));
    }
    return *mProvider;
}

qsizetype ClientDataSet::indiceCampo(const QString& nome) const {
    for (qsizetype i = 0; i < mCampos.size(); ++i) {
        // Case-insensitive, and the first match wins.
        if (mCampos[i].nome.compare(nome, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

const DefCampo& ClientDataSet::campo(const QString& nome) const {
    const qsizetype i = indiceCampo(nome);
    if (i < 0) {
        throw fb::ErroUso(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    }
    return mCampos[i];
}

DefCampo& ClientDataSet::campo(const QString& nome) {
    // Shares the lookup and its error with the const overload; the cast removes only the const
    // that this overload added.
    return const_cast<DefCampo&>(std::as_const(*this).campo(nome));
}

// Only names the query declared can be set; an unknown one throws rather than being added.
void ClientDataSet::defineParametro(const QString& nome, const QVariant& valor) {
    for (auto& p : mParametros) {
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) {
            p.second = valor;
            return;
        }
    }
    throw fb::ErroUso(QStringLiteral("Parâmetro '%1' não encontrado.").arg(nome));
}

void ClientDataSet::atualizaParametros() {
    mParametros.clear();
    for (const QString& nome : fb::NomesParametros(provider().query().texto())) {
        mParametros.append({nome, QVariant()});
    }
}

void ClientDataSet::abre() {
    // Does nothing on an open table; criaDataSet and reabre close it first.
    if (ativo()) {
        return;
    }
    if (!mCamposDeclarados) {
        mCampos.clear();
    }
    QList<Linha> linhas;
    // Packets are read only when a packet size is set and no sort field is, because sorting needs
    // every row.
    if (mProvider != nullptr && mLinhasPorPacote > 0 && mCampoOrdenacao.isEmpty()) {
        mLeitura = mProvider->abreLeitura(mCampos, mParametros);
        linhas = mLeitura->proximas(mLinhasPorPacote);
        // A first packet that already ends the query drops the reader, so buscaMais and buscaTodos
        // then do nothing.
        if (mLeitura->terminou()) {
            mLeitura.reset();
        }
    } else if (mProvider != nullptr) {
        linhas = mProvider->le(mCampos, mParametros);
    }
    QList<TipoCampo> tipos;
    for (const DefCampo& d : mCampos) {
        tipos << d.tipo;
    }
    // The row format is built from the field list as it stands after the read.
    mFormato = FormatoLinha(tipos);
    mRegistros.clear();
    mRegistros.reserve(linhas.size());
    for (Linha& l : linhas) {
        mRegistros.append(Registro{std::move(l), {}, Situacao::Inalterado, 0});
    }
    mExcluidos.clear();
    mEstado = Estado::Navegacao;
    calculaTodos();
    if (!mCampoOrdenacao.isEmpty()) {
        ordena();
    }
    emit estruturaAlterada();
    emit estadoAlterado();
    moveCursor(mRegistros.isEmpty() ? -1 : 0);
    // moveCursor sets mBof from emptiness alone, so it is set afterwards to mark the start.
    mBof = true;
}

void ClientDataSet::buscaMais() {
    if (!mLeitura) {
        return;
    }
    QList<Linha> linhas;
    try {
        linhas = mLeitura->proximas(mLinhasPorPacote);
    } catch (...) {
        mLeitura.reset();
        throw;
    }
    if (mLeitura->terminou()) {
        mLeitura.reset();
    }
    acrescentaLidos(std::move(linhas));
}

void ClientDataSet::buscaTodos() {
    if (!mLeitura) {
        return;
    }
    QList<Linha> linhas;
    try {
        linhas = mLeitura->proximas(0);
    } catch (...) {
        mLeitura.reset();
        throw;
    }
    // The reader is discarded right after, whatever terminou reports.
    mLeitura.reset();
    acrescentaLidos(std::move(linhas));
}

// Rows read on demand go after the last one read: an ordered view reads everything at opening,
// and an append first reads the rest.
void ClientDataSet::acrescentaLidos(QList<Linha> linhas) {
    if (linhas.isEmpty()) {
        return;
    }
    // First new index: 50 rows after 100 emit the range 100 to 149. Each new row is calculated
    // here, since calculaTodos runs only at opening.
    const qsizetype primeiro = mRegistros.size();
    for (Linha& l : linhas) {
        Registro r{std::move(l), {}, Situacao::Inalterado, 0};
        calcula(r);
        mRegistros.append(std::move(r));
    }
    emit registrosAcrescentados(primeiro, mRegistros.size() - 1);
}

void ClientDataSet::fecha() {
    // The reader is dropped even when the table is already closed.
    mLeitura.reset();
    if (!ativo()) {
        return;
    }
    mRegistros.clear();
    mExcluidos.clear();
    mBuffer.clear();
    mCursor = -1;
    mEof = mBof = true;
    mEstado = Estado::Inativo;
    emit estruturaAlterada();
    emit estadoAlterado();
}

void ClientDataSet::criaDataSet() {
    fecha();
    abre();
}

bool ClientDataSet::reabre(const Parametros& parametros) {
    fecha();
    for (const auto& [nome, valor] : parametros) {
        // Parameters not listed keep the values they had.
        defineParametro(nome, valor);
    }
    abre();
    return !vazio();
}

bool ClientDataSet::reescreve(const QStringList& sql, const Parametros& parametros) {
    fecha();
    provider().query().defineSql(sql);
    // New SQL can name other parameters, so the list is rebuilt, all null, before reabre assigns
    // the given ones.
    atualizaParametros();
    return reabre(parametros);
}

void ClientDataSet::exigeAtivo() const {
    if (!ativo()) {
        throw fb::ErroUso(QStringLiteral("Operação não permitida: a consulta está fechada."));
    }
}

void ClientDataSet::exigeNavegacao() {
    exigeAtivo();
    if (mEstado != Estado::Navegacao) {
        // Navigating posts a pending edit or insertion, which can throw from beforePost or on a
        // missing required field.
        posta();
    }
}

void ClientDataSet::moveCursor(qsizetype registro) {
    mCursor = registro;
    mEof = mRegistros.isEmpty();
    mBof = mEof;
    // Every move emits cursorMovido and then runs afterScroll; callers that need mBof or mEof set
    // differently set them afterwards.
    emit cursorMovido(mCursor);
    if (afterScroll) {
        afterScroll(*this);
    }
}

void ClientDataSet::primeiro() {
    exigeNavegacao();
    moveCursor(mRegistros.isEmpty() ? -1 : 0);
    mBof = true;
}

void ClientDataSet::ultimo() {
    exigeNavegacao();
    // Reading the rest first makes this the query's last row, not the last packet's.
    buscaTodos();
    moveCursor(mRegistros.size() - 1);
    mEof = true;
}

void ClientDataSet::proximo() {
    exigeNavegacao();
    // At the end of what is loaded, the next packet is fetched before deciding on end of file.
    if (mCursor + 1 >= mRegistros.size()) {
        buscaMais();
    }
    if (mCursor + 1 < mRegistros.size()) {
        moveCursor(mCursor + 1);
    } else {
        // The cursor stays on the last row; only mEof records the failed step.
        mEof = true;
    }
}

void ClientDataSet::anterior() {
    exigeNavegacao();
    if (mCursor > 0) {
        moveCursor(mCursor - 1);
    } else {
        mBof = true;
    }
}

void ClientDataSet::vaiPara(qsizetype registro) {
    exigeNavegacao();
    // Fetches packets until the index is loaded or the reader is gone; the message counts rows
    // from 1.
    while (registro >= mRegistros.size() && haMaisRegistros()) {
        buscaMais();
    }
    if (registro < 0 || registro >= mRegistros.size()) {
        throw fb::ErroUso(QStringLiteral("Registro %1 fora da consulta.").arg(registro + 1));
    }
    moveCursor(registro);
}

bool ClientDataSet::localiza(const QString& nomeCampo, const QVariant& valor, bool semCaixa) {
    exigeNavegacao();
    // The search covers every row, so the reader is drained first.
    buscaTodos();
    const qsizetype c = indiceCampo(nomeCampo);
    const QVariant procurado = ConverteValor(valor, campo(nomeCampo).tipo);
    for (qsizetype i = 0; i < mRegistros.size(); ++i) {
        const QVariant v = mRegistros[i].valores.valor(mFormato, c);
        // Case is ignored only when semCaixa is set and both sides are strings; otherwise
        // ValoresIguais decides.
        const bool igual =
            semCaixa && v.typeId() == QMetaType::QString && procurado.typeId() == QMetaType::QString
                ? v.toString().compare(procurado.toString(), Qt::CaseInsensitive) == 0
                : ValoresIguais(v, procurado);
        if (igual) {
            moveCursor(i);
            return true;
        }
    }
    return false;
}

void ClientDataSet::ordenaPor(const QString& nomeCampo, bool decrescente) {
    const TipoCampo tipo = campo(nomeCampo).tipo;
    // Memo and Blob fields are ignored silently, and the current order stays.
    if (tipo == TipoCampo::Memo || tipo == TipoCampo::Blob) {
        return;
    }
    exigeNavegacao();
    buscaTodos();
    // Stores the field's declared spelling, not the caller's.
    mCampoOrdenacao = campo(nomeCampo).nome;
    mOrdemDecrescente = decrescente;
    ordena();
    emit estruturaAlterada();
    emit cursorMovido(mCursor);
}

void ClientDataSet::ordena() {
    const qsizetype c = indiceCampo(mCampoOrdenacao);
    QList<QVariant> chaves;
    chaves.reserve(mRegistros.size());
    for (const Registro& r : mRegistros) {
        chaves.append(r.valores.valor(mFormato, c));
    }
    QList<qsizetype> ordem(mRegistros.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // stable_sort keeps equal keys in their previous order, and descending flips only the
    // comparison, so ties keep that order in both directions.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        const int r = comparaValores(chaves[a], chaves[b]);
        return mOrdemDecrescente ? r > 0 : r < 0;
    });
    QList<Registro> ordenados;
    ordenados.reserve(mRegistros.size());
    qsizetype novoCursor = -1;
    for (qsizetype i = 0; i < ordem.size(); ++i) {
        // The current row is followed through the permutation, so the cursor stays on the same
        // record.
        if (ordem[i] == mCursor) {
            novoCursor = i;
        }
        ordenados.append(std::move(mRegistros[ordem[i]]));
    }
    mRegistros = std::move(ordenados);
    mCursor = novoCursor;
}

QVariant ClientDataSet::valor(const QString& nomeCampo) const {
    const qsizetype c = indiceCampo(nomeCampo);
    if (c < 0) {
        throw fb::ErroUso(QStringLiteral("Campo '%1' não encontrado.").arg(nomeCampo));
    }
    if (mEstado == Estado::Edicao || mEstado == Estado::Insercao) {
        // While editing, values come from the buffer, so changes not yet posted are visible.
        return mBuffer[c];
    }
    return mCursor < 0 ? QVariant() : mRegistros[mCursor].valores.valor(mFormato, c);
}

QVariant ClientDataSet::valor(qsizetype registro, qsizetype indiceCampo) const {
    // No bounds checks: the caller must pass a valid row and field index.
    if (registro == mCursor && (mEstado == Estado::Edicao || mEstado == Estado::Insercao)) {
        return mBuffer[indiceCampo];
    }
    return mRegistros[registro].valores.valor(mFormato, indiceCampo);
}

void ClientDataSet::define(const QString& nomeCampo, const QVariant& valor) {
    const qsizetype c = indiceCampo(nomeCampo);
    if (c < 0) {
        throw fb::ErroUso(QStringLiteral("Campo '%1' não encontrado.").arg(nomeCampo));
    }
    const bool editando = mEstado == Estado::Edicao || mEstado == Estado::Insercao;
    // Outside editing, only the calculation handler may write, and then only to calculated fields.
    if (!editando && !mCalculando) {
        throw fb::ErroUso(QStringLiteral("A consulta não está em edição ou inclusão."));
    }
    if (mCalculando && !mCampos[c].calculado) {
        throw fb::ErroUso(
            QStringLiteral("Campo '%1' não pode ser alterado no cálculo.").arg(nomeCampo));
    }
    mBuffer[c] = ConverteValor(valor, mCampos[c].tipo);
    // Writes made during calculation emit nothing, since calcula packs them itself.
    if (!mCalculando) {
        emit registroAlterado(mCursor);
    }
}

void ClientDataSet::calcula(Registro& r) {
    if (!onCalcFields) {
        return;
    }
    // The handler reads and writes the record through the edit buffer.
    const Estado estado = mEstado;
    QList<QVariant> guardado = std::move(mBuffer);
    mBuffer = r.valores.valores(mFormato);
    for (qsizetype i = 0; i < mCampos.size(); ++i) {
        if (mCampos[i].calculado) {
            // Calculated fields start null each time, so a handler that skips one leaves it null.
            mBuffer[i] = QVariant();
        }
    }
    mEstado = Estado::Edicao;
    mCalculando = true;
    try {
        onCalcFields(*this);
    } catch (...) {
        // On a handler error, the flag, state and buffer are restored and the record is left as it
        // was.
        mCalculando = false;
        mEstado = estado;
        mBuffer = std::move(guardado);
        throw;
    }
    mCalculando = false;
    mEstado = estado;
    // Only the calculated fields changed; the original values never hold them.
    r.valores = Linha(mFormato, mBuffer);
    mBuffer = std::move(guardado);
}

void ClientDataSet::calculaTodos() {
    if (!onCalcFields) {
        return;
    }
    for (Registro& r : mRegistros) {
        calcula(r);
    }
}

void ClientDataSet::mudaEstado(Estado e) {
    if (mEstado != e) {
        mEstado = e;
        emit estadoAlterado();
    }
}

void ClientDataSet::acrescenta() {
    exigeNavegacao();
    // The new row goes after all of the query's rows, so the rest is read first.
    buscaTodos();
    QList<QVariant> vazio(mCampos.size());
    // An Inserido record with ordem 0; posta gives it its place in the apply order.
    mRegistros.append(Registro{Linha(mFormato, vazio), {}, Situacao::Inserido, 0});
    const qsizetype novo = mRegistros.size() - 1;
    const qsizetype anterior = mCursor;
    mCursor = novo;
    mBuffer = vazio;
    mBof = mEof = false;
    mEstado = Estado::Insercao;
    emit registroInserido(novo);
    emit estadoAlterado();
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            // A failing onNewRecord removes the row and restores the former cursor before
            // rethrowing.
            mRegistros.removeLast();
            mBuffer.clear();
            mCursor = anterior;
            mEstado = Estado::Navegacao;
            emit registroRemovido(novo);
            emit estadoAlterado();
            throw;
        }
    }
    // The scroll notification comes after onNewRecord, so listeners see the defaults it set.
    emit cursorMovido(mCursor);
    if (afterScroll) {
        afterScroll(*this);
    }
}

void ClientDataSet::edita() {
    exigeAtivo();
    if (mEstado != Estado::Navegacao) {
        return;
    }
    if (mRegistros.isEmpty()) {
        // Editing an empty table starts an insertion instead.
        acrescenta();
        return;
    }
    // The buffer holds the unpacked row; posta compares it with the stored row to detect changes.
    mBuffer = mRegistros[mCursor].valores.valores(mFormato);
    mudaEstado(Estado::Edicao);
}

void ClientDataSet::verificaObrigatorios() const {
    for (qsizetype i = 0; i < mCampos.size(); ++i) {
        if (mCampos[i].obrigatorio && !mCampos[i].calculado && mBuffer[i].isNull()) {
            // Calculated fields are exempt; the first empty required field throws fb::Erro, not
            // the usage error thrown elsewhere.
            throw fb::Erro(QStringLiteral("Field '%1' must have a value").arg(mCampos[i].nome));
        }
    }
}

void ClientDataSet::posta() {
    exigeAtivo();
    if (mEstado == Estado::Navegacao) {
        return;
    }
    if (beforePost) {
        // beforePost runs before the required check and may still change the buffer or throw.
        beforePost(*this);
    }
    verificaObrigatorios();
    Registro& r = mRegistros[mCursor];
    // The record takes the buffer's values; the previous ones are kept for the comparison and as
    // originals.
    Linha anteriores = std::exchange(r.valores, Linha(mFormato, mBuffer));
    if (mEstado == Estado::Insercao) {
        // Only a row's first post stamps ordem; reposting an insertion keeps its place in the
        // apply order.
        if (r.ordem == 0) {
            r.ordem = mProximaOrdem++;
        }
    } else if (r.situacao == Situacao::Inalterado) {
        bool mudou = false;
        // Calculated fields do not count, and the first differing field ends the scan; posting
        // identical values leaves the row Inalterado.
        for (qsizetype i = 0; i < mCampos.size() && !mudou; ++i) {
            mudou =
                !mCampos[i].calculado && !ValoresIguais(mBuffer[i], anteriores.valor(mFormato, i));
        }
        if (mudou) {
            r.originais = std::move(anteriores);
            r.situacao = Situacao::Alterado;
            r.ordem = mProximaOrdem++;
        }
    }
    // Calculated fields are refreshed from the posted values.
    calcula(r);
    mBuffer.clear();
    mudaEstado(Estado::Navegacao);
    emit registroAlterado(mCursor);
    if (!mCampoOrdenacao.isEmpty()) {
        // With a sort field the posted row may move, and the cursor follows it.
        ordena();
        emit estruturaAlterada();
        emit cursorMovido(mCursor);
    }
}

void ClientDataSet::cancela() {
    exigeAtivo();
    if (mEstado == Estado::Insercao) {
        const qsizetype removido = mCursor;
        mRegistros.removeAt(removido);
        mBuffer.clear();
        mEstado = Estado::Navegacao;
        emit registroRemovido(removido);
        emit estadoAlterado();
        // Lands on the same index, or on the new last row; removing the only row gives min(0, -1)
        // = -1.
        moveCursor(std::min(removido, mRegistros.size() - 1));
    } else if (mEstado == Estado::Edicao) {
        // The stored row was never touched, so dropping the buffer is enough.
        mBuffer.clear();
        mudaEstado(Estado::Navegacao);
        emit registroAlterado(mCursor);
    }
}

void ClientDataSet::exclui() {
    exigeAtivo();
    if (mEstado == Estado::Insercao) {
        // Deleting an unposted insertion is just its cancel.
        cancela();
        return;
    }
    exigeNavegacao();
    if (mRegistros.isEmpty()) {
        throw fb::Erro(QStringLiteral("Não há registro para excluir."));
    }
    const qsizetype removido = mCursor;
    Registro r = mRegistros.takeAt(removido);
    // A row inserted in this session is dropped without a trace; any other is queued for deletion
    // with the next ordem.
    if (r.situacao != Situacao::Inserido) {
        r.ordem = mProximaOrdem++;
        mExcluidos.append(std::move(r));
    }
    emit registroRemovido(removido);
    moveCursor(std::min(removido, mRegistros.size() - 1));
}

bool ClientDataSet::temAlteracoes() const {
    return alteracoesPendentes() > 0;
}

qsizetype ClientDataSet::alteracoesPendentes() const {
    // Deleted rows plus every inserted or altered row.
    return mExcluidos.size() +
           std::count_if(mRegistros.begin(), mRegistros.end(),
                         [](const Registro& r) { return r.situacao != Situacao::Inalterado; });
}

void ClientDataSet::aplicaAlteracoes(fb::Transacao& transacao) const {
    QList<const Registro*> pendentes;
    for (const Registro& r : mRegistros) {
        if (r.situacao != Situacao::Inalterado) {
            pendentes << &r;
        }
    }
    for (const Registro& r : mExcluidos) {
        pendentes << &r;
    }
    // Sorting by ordem replays the changes in the order they were posted or deleted.
    std::sort(pendentes.begin(), pendentes.end(),
              [](const Registro* a, const Registro* b) { return a->ordem < b->ordem; });
    // The provider reads the pending rows' values unpacked; the lists are all made before any
    // change points at them.
    QList<std::pair<QList<QVariant>, QList<QVariant>>> valores;
    valores.reserve(pendentes.size());
    for (const Registro* r : pendentes) {
        valores.append({r->valores.valores(mFormato), r->lidos().valores(mFormato)});
    }
    QList<Alteracao> alteracoes;
    alteracoes.reserve(pendentes.size());
    for (qsizetype i = 0; i < pendentes.size(); ++i) {
        const Registro* r = pendentes[i];
        // A pointer inside mExcluidos' storage marks a deletion; the rest follow their situation.
        const bool excluido =
            r >= mExcluidos.constData() && r < mExcluidos.constData() + mExcluidos.size();
        const Alteracao::Tipo tipo = excluido ? Alteracao::Tipo::Exclusao
                                     : r->situacao == Situacao::Inserido
                                         ? Alteracao::Tipo::Insercao
                                         : Alteracao::Tipo::Atualizacao;
        // Each change points into valores, which lives until aplica returns.
        alteracoes.append({tipo, &valores[i].first, &valores[i].second});
    }
    provider().aplica(transacao, mCampos, alteracoes);
}

void ClientDataSet::confirmaAlteracoes() {
    // Clears every mark and ordem; mProximaOrdem keeps counting.
    for (Registro& r : mRegistros) {
        r.originais = Linha();
        r.situacao = Situacao::Inalterado;
        r.ordem = 0;
    }
    mExcluidos.clear();
}

} // namespace dataset
