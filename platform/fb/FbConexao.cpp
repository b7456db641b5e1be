/*
 * Manages one attachment to a database and the statements kept for it by their text. montaDpb
 * builds the parameter block that both abre and criaBanco send. reconecta puts a broken attachment
 * aside in mPerdidos instead of detaching it, then opens a new one. fecha drops the kept
 * statements and the set-aside attachments before it detaches.
 */
#include "platform/fb/FbConexao.h"

#include "platform/fb/FbApi.h"

#include <ibase.h>
#include <utility>

namespace fb {

namespace {

// User, password and the UTF8 connection character set go into every block; for a local name the
// provider list is limited to the engine, so the file is opened in-process.
api::Unico<Firebird::IXpbBuilder> montaDpb(api::Estado* st, const ParametrosConexao& p) {
    auto dpb = api::unico(api::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(st, isc_dpb_user_name, p.usuario.toUtf8().constData());
    dpb->insertString(st, isc_dpb_password, p.senha.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
    if (Conexao::ehLocal(p.banco)) {
        dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    }
    return dpb;
}

} // namespace

Conexao::Conexao(ParametrosConexao parametros)
    : mParametros(std::move(parametros)) {}

// fecha can throw Erro when the detach fails, and a destructor must not let it out.
Conexao::~Conexao() {
    try {
        fecha();
    } catch (const Erro&) {
        // The attachment could not be closed in order; its handle lets it go.
    }
}

bool Conexao::ehLocal(const QString& banco) {
    // "db.fdb" has no colon and "/x/db.fdb" starts with a slash, so both are local; "srv:/db.fdb"
    // has its colon at 3, so it goes to a server.
    const qsizetype doisPontos = banco.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive letter, not a host.
    return doisPontos < 0 || doisPontos == 1 || banco.startsWith(QLatin1Char('/')) ||
           banco.startsWith(QLatin1Char('.'));
}

// Does nothing when already attached; if the attach throws, mAnexo keeps its empty value.
void Conexao::abre() {
    if (mAnexo) {
        return;
    }
    mAnexo = api::chama([&](api::Estado* st) {
        const auto dpb = montaDpb(st, mParametros);
        return api::Ref(api::provedor()->attachDatabase(st, mParametros.banco.toUtf8().constData(),
                                                        dpb->getBufferLength(st),
                                                        dpb->getBuffer(st)));
    });
}

// The kept statements and the set-aside attachments go before the detach; if the detach throws,
// encerra leaves the reference held and aberta() stays true.
void Conexao::fecha() {
    mGuardados.clear();
    mPerdidos.clear();
    if (!mAnexo) {
        return;
    }
    api::chama(
        [&](api::Estado* st) { mAnexo.encerra(&Firebird::IAttachment::detach<api::Estado>, st); });
}

// The flag is set before abre and cleared only after it returns, so a failed abre leaves perdida()
// true and the next Transacao tries again.
void Conexao::reconecta() {
    mGuardados.clear();
    if (mAnexo) {
        mPerdidos.push_back(std::move(mAnexo));
    }
    mPerdida = true;
    abre();
    mPerdida = false;
}

// The key is the exact text, so two spellings of one statement keep two entries. A transaction
// started on an attachment that has since been replaced gets null.
std::shared_ptr<ComandoGuardado> Conexao::guardado(const QString& sql,
                                                   const Firebird::IAttachment* anexo) {
    if (!mAnexo || anexo != mAnexo.get()) {
        return nullptr;
    }
    std::shared_ptr<ComandoGuardado>& g = mGuardados[sql];
    if (!g) {
        g = std::make_shared<ComandoGuardado>();
    }
    return g->emUso ? nullptr : g;
}

Firebird::IAttachment* Conexao::anexo() const {
    if (!mAnexo) {
        throw Erro(QStringLiteral("Não há conexão com o banco de dados."));
    }
    return mAnexo.get();
}

// anexo() is called for its throw when nothing is attached; the copy returned adds a reference of
// its own.
api::Ref<Firebird::IAttachment> Conexao::compartilhaAnexo() const {
    anexo();
    return mAnexo;
}

// The attachment is detached as soon as the database exists; the dialect and the character set are
// added to the same block abre would send.
void Conexao::criaBanco(const ParametrosConexao& parametros) {
    api::chama([&](api::Estado* st) {
        const auto dpb = montaDpb(st, parametros);
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
        api::Ref anexo(api::provedor()->createDatabase(st, parametros.banco.toUtf8().constData(),
                                                       dpb->getBufferLength(st),
                                                       dpb->getBuffer(st)));
        anexo.encerra(&Firebird::IAttachment::detach<api::Estado>, st);
    });
}

} // namespace fb
