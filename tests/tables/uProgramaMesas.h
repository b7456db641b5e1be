#pragma once

// The table-service program around a test, whichever database it runs on: the program's folder,
// errors shown through the dialog service and the data modules in place, the sale's setting, and
// products on sale written as the product register would.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "lib/uPastas.h"
#include "lib/uSessao.h"
#include "ui/uDialogos.h"

#include <QLocale>

// The program's folder is the test's, errors go to the dialog service and DmTrevalo is this one.
inline void ligaPrograma(const QString& pasta, TDmTrevalo& trevalo) {
    DefinePastaPrograma(pasta);
    DefineExibidorMensagens(Dialogos::MostraErro);
    DmTrevalo = &trevalo;
}
inline void desligaPrograma() {
    DmTrevalo = nullptr;
    DefineExibidorMensagens(nullptr);
    DefinePastaPrograma({});
}

// The sale's setting: the product module, company 1, amounts in two decimals with the Brazilian
// mask, on a machine whose locale is not Brazilian: what the program reads and shows must not
// depend on it.
inline void ligaVenda(TDmTrevalo& trevalo, TDmProdutos& produtos) {
    DmProdutos = &produtos;
    gIDEmpresa = 1;
    trevalo.PAFECF.gDecimais = 2;
    trevalo.PAFECF.gMascaraDec = QStringLiteral("###,###,###,##0.00");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
inline void desligaVenda() {
    QLocale::setDefault(QLocale::c());
    DmProdutos = nullptr;
    gSessao.Limpa();
}

// An active product sold by the unit ("N") or by weight ("S"); answers its ID.
inline int produtoAVenda(const QString& descricao, double preco,
                         const QString& aGranel = QStringLiteral("N")) {
    const int id = GeraID(QStringLiteral("PRODUTOS"));
    ExecutaComando(
        QStringLiteral("insert into produtos (id, descricao, unidade, preco_venda, ativo, "
                       "codigo_ncm, edita_desc_ped, bens_consumo, prod_componente, a_granel, "
                       "item_a_compor) values (:pID, :pDescricao, 'UN', :pPreco, 'T', "
                       "'09012100', 'N', 'N', 'N', :pGranel, 'N')"),
        {{"pID", id}, {"pDescricao", descricao}, {"pPreco", preco}, {"pGranel", aGranel}});
    return id;
}
