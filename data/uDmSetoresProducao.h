#pragma once

// The production sectors' register: the sectors and their printers, the sector of each product
// group, and the products sent to another sector than their group's or to none.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"

#include <QList>
#include <QString>
#include <optional>

namespace fb {
class Conexao;
}

// The right of a profile (MESAS_DIREITOS_PERFIL) that lets its users open the register.
inline const QString kDireitoCadastraSetores = QStringLiteral("CADASTRA_SETORES");

class TDmSetoresProducao {
public:
    // The sector a product override names when the product prints nowhere.
    static constexpr int kNenhumSetor = 0;

    // A group or a product and the sector it prints in (kNenhumSetor for none).
    struct Vinculo {
        int id = 0;
        QString descricao;
        int idSetor = kNenhumSetor;
        bool operator==(const Vinculo&) const = default;
    };

    // Builds the sectors' view on the connection, the session's when none is given; reads
    // nothing.
    explicit TDmSetoresProducao(fb::Conexao* conexao = nullptr);
    TDmSetoresProducao(const TDmSetoresProducao&) = delete;
    TDmSetoresProducao& operator=(const TDmSetoresProducao&) = delete;

    // Every sector, by name, after creating the production tables in a database made without
    // them; answers whether there is one. Refused to a user whose profile lacks
    // kDireitoCadastraSetores. A new row gets its ID, cuts the paper and prints accents in the
    // printer's table; a row is posted only with a name no other sector has and a printer, a
    // device's path lying under /dev/.
    bool Dados_Setores();

    // Why a sector may not print to pImpressora (a device's path outside /dev/); empty when it
    // may.
    static QString ImpressoraRecusada(const QString& pImpressora);

    // Every product group, by description, with its sector.
    QList<Vinculo> GruposSetores() const;
    // The products with a sector of their own, by description.
    QList<Vinculo> ProdutosSetores() const;
    // The description of product pID; empty when there is none.
    std::optional<QString> DescricaoProduto(int pID) const;

    // Group pIDGrupo prints in sector pIDSetor only; kNenhumSetor: in none.
    void DefineSetorGrupo(int pIDGrupo, int pIDSetor);
    // Product pIDProduto prints in sector pIDSetor (kNenhumSetor: nowhere) whatever its group's.
    void DefineSetorProduto(int pIDProduto, int pIDSetor);
    // Product pIDProduto prints where its group does again.
    void RetiraSetorProduto(int pIDProduto);

    // What keeps sector pID from being deleted: a text for the user, empty when nothing does. A
    // sector that has tickets keeps them, and their history names it.
    QString ImpedeExclusao(int pID) const;
    // How many groups and products print in sector pID.
    int VinculosSetor(int pID) const;
    // Deletes the sector and the links of its groups and products in one transaction; thrown
    // when a ticket of it was written meanwhile, and then nothing changes.
    void ExcluiSetor(int pID);

private:
    void CdsSetoresNewRecord(dataset::ClientDataSet& DataSet);
    void CdsSetoresBeforePost(dataset::ClientDataSet& DataSet);
    static QString DspSetoresGetTableName() { return QStringLiteral("PRODUCAO_SETOR"); }
    fb::Conexao& conexao() const;

    fb::Conexao* const sConexao;
    dataset::Query QrySetores;
    dataset::Provider DspSetores{QrySetores};

public:
    dataset::ClientDataSet CdsSetores;
};
