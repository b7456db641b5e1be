#pragma once

// The columns of the product tables and of the product reference lists, in table order.
#include "platform/dataset/DefCampo.h"

#include <QList>

// Views of the products data module.
QList<dataset::DefCampo> CamposProdutos();          // PRODUTOS
QList<dataset::DefCampo> CamposEstoque();           // ESTOQUE
QList<dataset::DefCampo> CamposProdutoAliquota();   // PRODUTO_ALIQUOTA
QList<dataset::DefCampo> CamposProdutoComposto();   // PRODUTO_COMPOSTO, keyed by ID and ID_PRODUTO
QList<dataset::DefCampo> CamposProdutoFornecedor(); // PRODUTO_FORNECEDOR
QList<dataset::DefCampo> CamposGrupo();             // GRUPO
QList<dataset::DefCampo> CamposSubGrupo();          // SUBGRUPO
QList<dataset::DefCampo> CamposProdutoCor();        // PRODUTO_CORES
QList<dataset::DefCampo> CamposProdutoTamanho();    // PRODUTO_TAMANHO
QList<dataset::DefCampo> CamposNCM();               // NCM, keyed by CODIGO and EXCECAO
QList<dataset::DefCampo> CamposCest();              // TAB_CEST, keyed by CEST and NCM
QList<dataset::DefCampo> CamposCSTPisCofins();      // CST_PIS_COFINS

// Product lists of the main data module.
QList<dataset::DefCampo> CamposCST();            // CST, keyed by CODIGO
QList<dataset::DefCampo> CamposCFOP();           // CFOP, keyed by CFCOD
QList<dataset::DefCampo> CamposCSOSN();          // CSOSN, keyed by CODIGO
QList<dataset::DefCampo> CamposTabelaComissao(); // TABELA_COMISSAO
