#pragma once

// The users data module: users, profiles, permissions and menu items, the default user, and the
// in-memory client work table.
#include "data/uCamposUsuarios.h"
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"

class TDmClientes {
public:
    // Builds the views on the connection, sets their handlers and creates CdsClienteAux empty. The
    // windows' module runs on the program's connection; a service's module takes its own.
    explicit TDmClientes(fb::Conexao* pConexao = gConexao);
    TDmClientes(const TDmClientes&) = delete;
    TDmClientes& operator=(const TDmClientes&) = delete;

    // All users; answers whether there is one.
    bool Dados_Usuarios();
    // The users whose upper-cased name equals fUsuario (pass it in upper case).
    bool Dados_Usuarios(const QString& fUsuario);
    // Appends and saves the user "ADMIN" with the default password; throws the database's error,
    // for the caller to say that no one can log in.
    void Adciona_UsuarioPadrao();
    // Every state (federative unit), by its abbreviation.
    bool Dados_UF();

    void CdsUsuariosNewRecord(dataset::ClientDataSet& DataSet);
    // Scrambles SENHA when it was typed: on a new row, or when an edit changed it.
    void CdsUsuariosBeforePost(dataset::ClientDataSet& DataSet);
    void CdsUsuariosPerfilNewRecord(dataset::ClientDataSet& DataSet);
    void CdsUsuariosPermissoesNewRecord(dataset::ClientDataSet& DataSet);
    void CdsUsuariosItensNewRecord(dataset::ClientDataSet& DataSet);

    // The connection of the module's views; the program's when the module was built without one
    // (thrown as an fb::Erro when there is none either).
    fb::Conexao& conexao() const;

    static QString DspUsuariosGetTableName() { return QStringLiteral("USUARIOS"); }
    static QString DspUsuariosPerrfilGetTableName() { return QStringLiteral("USUARIOS_PERFIL"); }
    static QString DspUsuariosPermissoesGetTableName() {
        return QStringLiteral("USUARIOS_PERMISSOES");
    }
    static QString DspUsuariosItensGetTableName() { return QStringLiteral("USUARIOS_ITENS"); }

    fb::Conexao* const sConexao;

    dataset::Query QryUsuarios{{QStringLiteral("select * from usuarios"),
                                QStringLiteral("where upper(usuarios.usuario) = :pUsuario")},
                               sConexao};
    dataset::Provider DspUsuarios{QryUsuarios};
    dataset::ClientDataSet CdsUsuarios{DspUsuarios, CamposUsuarios()};

    dataset::Query QryUsuariosPerfil{{QStringLiteral("select * from usuarios_perfil")}, sConexao};
    dataset::Provider DspUsuariosPerrfil{QryUsuariosPerfil};
    dataset::ClientDataSet CdsUsuariosPerfil{DspUsuariosPerrfil, CamposUsuariosPerfil()};

    dataset::Query QryUsuariosPermissoes{
        {QStringLiteral("select * from usuarios_permissoes"),
         QStringLiteral("where usuarios_permissoes.id_perfil = :pIDPerfil")},
        sConexao};
    dataset::Provider DspUsuariosPermissoes{QryUsuariosPermissoes};
    dataset::ClientDataSet CdsUsuariosPermissoes{DspUsuariosPermissoes, CamposUsuariosPermissoes()};

    dataset::Query QryUsuariosItens{{QStringLiteral("select * from usuarios_itens")}, sConexao};
    dataset::Provider DspUsuariosItens{QryUsuariosItens};
    dataset::ClientDataSet CdsUsuariosItens{DspUsuariosItens, CamposUsuariosItens()};

    // The states (federative units) with their IBGE codes; read only.
    dataset::Query QryUF{
        {QStringLiteral("select * from cod_uf_ibge U"), QStringLiteral("order by u.uf")}, sConexao};
    dataset::Provider DspUF{QryUF};
    dataset::ClientDataSet CdsUF{DspUF, CamposUF()};

    // In-memory client work table of the suite's modules; its columns come with them.
    dataset::ClientDataSet CdsClienteAux{QList<dataset::DefCampo>{}};

private:
    // SENHA as stored when the current edit began, or as this module last scrambled it.
    QString mSenhaGravada;
};

extern TDmClientes* DmClientes;
