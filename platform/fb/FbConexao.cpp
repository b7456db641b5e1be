#include "platform/fb/FbConexao.h"

#include "platform/fb/FbApi.h"

#include <ibase.h>
#include <utility>

namespace fb {

namespace {

Firebird::IXpbBuilder* montaDpb(Firebird::ThrowStatusWrapper* st, const ParametrosConexao& p) {
    Firebird::IXpbBuilder* dpb =
        api::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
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

Conexao::~Conexao() {
    try {
        fecha();
    } catch (const Erro&) {
        mAnexo->release();
        mAnexo = nullptr;
    }
}

bool Conexao::ehLocal(const QString& banco) {
    const qsizetype doisPontos = banco.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive letter, not a host.
    return doisPontos < 0 || doisPontos == 1 || banco.startsWith(QLatin1Char('/')) ||
           banco.startsWith(QLatin1Char('.'));
}

void Conexao::abre() {
    if (mAnexo != nullptr) {
        return;
    }
    mAnexo = api::chama([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb = montaDpb(st, mParametros);
        struct Libera {
            Firebird::IXpbBuilder* b;
            ~Libera() { b->dispose(); }
        } libera{dpb};
        return api::provedor()->attachDatabase(st, mParametros.banco.toUtf8().constData(),
                                               dpb->getBufferLength(st), dpb->getBuffer(st));
    });
}

void Conexao::fecha() {
    for (Firebird::IAttachment* perdido : mPerdidos) {
        perdido->release();
    }
    mPerdidos.clear();
    if (mAnexo == nullptr) {
        return;
    }
    api::chama([&](Firebird::ThrowStatusWrapper* st) { mAnexo->detach(st); });
    mAnexo = nullptr;
}

void Conexao::reconecta() {
    if (mAnexo != nullptr) {
        mPerdidos.push_back(std::exchange(mAnexo, nullptr));
    }
    mPerdida = true;
    abre();
    mPerdida = false;
}

Firebird::IAttachment* Conexao::anexo() const {
    if (mAnexo == nullptr) {
        throw Erro(QStringLiteral("Não há conexão com o banco de dados."));
    }
    return mAnexo;
}

void Conexao::criaBanco(const ParametrosConexao& parametros) {
    api::chama([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb = montaDpb(st, parametros);
        struct Libera {
            Firebird::IXpbBuilder* b;
            ~Libera() { b->dispose(); }
        } libera{dpb};
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
        Firebird::IAttachment* anexo =
            api::provedor()->createDatabase(st, parametros.banco.toUtf8().constData(),
                                            dpb->getBufferLength(st), dpb->getBuffer(st));
        anexo->detach(st);
    });
}

} // namespace fb
