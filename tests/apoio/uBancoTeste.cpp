#include "tests/apoio/uBancoTeste.h"

#include "lib/uLibrary.h"

#include <QFile>
#include <stdexcept>

namespace {

fb::ParametrosConexao parametros(const QString& caminho) {
    return {caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 1};
}

} // namespace

BancoTeste::BancoTeste() {
    if (!mPasta.isValid() || !QFile::copy(QStringLiteral(CM_MODELO_BANCO), caminho())) {
        throw std::runtime_error("não foi possível copiar o banco modelo " CM_MODELO_BANCO);
    }
    QFile::setPermissions(caminho(), QFile::ReadOwner | QFile::WriteOwner);
    mConexao = std::make_unique<fb::Conexao>(parametros(caminho()));
    mConexao->abre();
    gConexao = mConexao.get();
}

BancoTeste::~BancoTeste() {
    if (gConexao == mConexao.get()) {
        gConexao = nullptr;
    }
}

std::unique_ptr<fb::Conexao> BancoTeste::outraConexao() const {
    auto c = std::make_unique<fb::Conexao>(parametros(caminho()));
    c->abre();
    return c;
}

QString BancoTeste::caminho() const {
    return mPasta.filePath(QStringLiteral("TESTE.FDB"));
}
