/*
 * Gives each test its own database file in a temporary folder, either copied from the model
 * database or created empty and filled by the suite's four schema scripts. It then opens it and
 * installs it as gConexao. The destructor clears gConexao only while it still points at this
 * object's connection.
 */
#include "tests/apoio/uBancoTeste.h"

#include "lib/uCriaBanco.h"
#include "lib/uLibrary.h"

#include <QFile>
#include <stdexcept>

namespace {

fb::ParametrosConexao parametros(const QString& caminho) {
    return {caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 1};
}

} // namespace

BancoTeste::BancoTeste(Origem origem) {
    if (!mPasta.isValid()) {
        throw std::runtime_error("não foi possível criar a pasta do banco de teste");
    }
    if (origem == Origem::SoDaSuite) {
        // The file must exist before the connection below can open it.
        fb::Conexao::criaBanco(parametros(caminho()));
    } else if (!QFile::copy(QStringLiteral(CM_MODELO_BANCO), caminho())) {
        throw std::runtime_error("não foi possível copiar o banco modelo " CM_MODELO_BANCO);
    }
    // The file is given owner read and write so the engine can write to it, whatever permissions
    // the copy carried.
    QFile::setPermissions(caminho(), QFile::ReadOwner | QFile::WriteOwner);
    mConexao = std::make_unique<fb::Conexao>(parametros(caminho()));
    mConexao->abre();
    if (origem == Origem::SoDaSuite) {
        // The scripts run in this order on the open connection.
        for (const char* arquivo :
             {"tabelas.sql", "geradores.sql", "procedimentos.sql", "referencias.sql"}) {
            ExecutaScriptSchema(*mConexao, QString::fromLatin1(arquivo));
        }
    }
    // Installed last, so a constructor that throws leaves gConexao untouched.
    gConexao = mConexao.get();
}

BancoTeste::~BancoTeste() {
    // A connection installed by another object in the meantime is left in place.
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
