/*
 * Builds the users module. Each provider names the table its view writes, new rows get IDs from
 * GeraID, and posts of a user go through the password rule. The state-change handler and the
 * before-post handler share mSenhaGravada, so a password is scrambled only once for each value
 * typed. Reads either rewrite the users view's select or reopen a view with its fixed select.
 */
#include "data/uDmClientes.h"

#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"

using dataset::ClientDataSet;

TDmClientes* DmClientes = nullptr;

// The member initializers have already built every query on sConexao before this body wires the
// handlers.
TDmClientes::TDmClientes(fb::Conexao* pConexao)
    : sConexao(pConexao) {
    DspUsuarios.onGetTableName = DspUsuariosGetTableName;
    DspUsuariosPerrfil.onGetTableName = DspUsuariosPerrfilGetTableName;
    DspUsuariosPermissoes.onGetTableName = DspUsuariosPermissoesGetTableName;
    DspUsuariosItens.onGetTableName = DspUsuariosItensGetTableName;

    CdsUsuarios.onNewRecord = [this](ClientDataSet& d) { CdsUsuariosNewRecord(d); };
    CdsUsuarios.beforePost = [this](ClientDataSet& d) { CdsUsuariosBeforePost(d); };
    CdsUsuariosPerfil.onNewRecord = [this](ClientDataSet& d) { CdsUsuariosPerfilNewRecord(d); };
    CdsUsuariosPermissoes.onNewRecord = [this](ClientDataSet& d) {
        CdsUsuariosPermissoesNewRecord(d);
    };
    CdsUsuariosItens.onNewRecord = [this](ClientDataSet& d) { CdsUsuariosItensNewRecord(d); };

    // An edit starts from the stored, scrambled password; a new row from none.
    QObject::connect(&CdsUsuarios, &ClientDataSet::estadoAlterado, [this] {
        // Runs on every state change, but captures SENHA only on entering edit or insert, so the
        // value left by a post is not captured again.
        if (CdsUsuarios.estado() == ClientDataSet::Estado::Edicao ||
            CdsUsuarios.estado() == ClientDataSet::Estado::Insercao) {
            mSenhaGravada = CdsUsuarios.texto(QStringLiteral("SENHA"));
        }
    });

    CdsClienteAux.criaDataSet();
}

// The fallback is taken on each call, so a module built without a connection uses whatever session
// connection exists at that moment.
fb::Conexao& TDmClientes::conexao() const {
    return sConexao != nullptr ? *sConexao : ConexaoSessao();
}

bool TDmClientes::Dados_UF() {
    return CdsUF.reabre();
}

bool TDmClientes::Dados_Usuarios() {
    // This select has no name filter, which drops the view's pUsuario parameter; the other
    // overload puts both back.
    return CdsUsuarios.reescreve({QStringLiteral("select * from usuarios")});
}

bool TDmClientes::Dados_Usuarios(const QString& fUsuario) {
    return CdsUsuarios.reescreve({QStringLiteral("select * from usuarios"),
                                  QStringLiteral("where upper(usuarios.usuario) = :pUsuario")},
                                 {{QStringLiteral("pUsuario"), fUsuario}});
}

void TDmClientes::Adciona_UsuarioPadrao() {
    // The new row's ID and TIPO_USUARIO come from CdsUsuariosNewRecord when it is appended.
    CdsUsuarios.acrescenta();
    CdsUsuarios.define(QStringLiteral("USUARIO"), QStringLiteral("ADMIN"));
    // SENHA is set in clear here; the before-post handler scrambles it when it differs from the
    // value captured on append.
    CdsUsuarios.define(QStringLiteral("SENHA"), AjustesSistema().senhaPadraoUsuario);
    CdsUsuarios.define(QStringLiteral("ATIVO"), QStringLiteral("T"));
    CdsUsuarios.define(QStringLiteral("ID_PERFIL"), 0);
    GravaAlteracoesOuLanca(conexao(), {&CdsUsuarios});
}

void TDmClientes::CdsUsuariosNewRecord(ClientDataSet& DataSet) {
    // GeraID runs on this module's connection, so a service's module numbers rows in the database
    // it works on.
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("USUARIOS")));
    DataSet.define(QStringLiteral("TIPO_USUARIO"), 0);
}

// Scrambling a stored password again would give it back in clear: only a password typed since
// the edit began (or since the last scrambling of a post that then failed) is scrambled.
void TDmClientes::CdsUsuariosBeforePost(ClientDataSet& DataSet) {
    const QString senha = DataSet.texto(QStringLiteral("SENHA"));
    // Example: an edit starts with stored "E1". Untouched, SENHA equals "E1" and is kept. If the
    // user types "abc", it is scrambled to "E2" and "E2" is remembered, so a retried post after a
    // failure finds "E2" equal and does not scramble it again.
    if (senha != mSenhaGravada) {
        mSenhaGravada = CriptografaTexto(senha, AjustesSistema().chaveSenha);
        DataSet.define(QStringLiteral("SENHA"), mSenhaGravada);
    }
}

void TDmClientes::CdsUsuariosPerfilNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("USUARIOS_PERFIL")));
}

void TDmClientes::CdsUsuariosPermissoesNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("USUARIOS_PERMISSOES")));
    // Takes the profile current in CdsUsuariosPerfil at the moment of appending, so that view must
    // already be on the intended profile.
    DataSet.define(QStringLiteral("ID_PERFIL"), CdsUsuariosPerfil.inteiro(QStringLiteral("ID")));
}

void TDmClientes::CdsUsuariosItensNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("USUARIOS_ITENS")));
}
