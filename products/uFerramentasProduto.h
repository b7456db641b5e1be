#pragma once

// Tools of the product register that work on the product current in DmProdutos.CdsProdutos and
// save what they change in the satellite tables at once; changes to the product's own columns
// are saved by the register's Confirm. Each shows its own messages and errors.

// "Isentar Trib/Aliq Simples": fills the product's ten tax columns and the state rows of one
// state from section "TRIBUTOS" of "tributos.ini" in the program's folder (a missing file or key
// reads as empty, and empties). Every state row of that state is set and saved, or one is
// appended when there is none. Every value is read first: a number column given a text that is
// not a number is said so and nothing changes.
void IsentaTribAliqSimples();

// "Acertar Estoque Manual": asks for the product's stock in the session's company and replaces
// the stock row's quantity with it (a number above 0; a product without a stock row there is
// left alone). The product's own edits are kept.
void AcertaEstoqueManual();

// "Gerar Dados do Estoque": creates the missing stock rows in the session's company of the
// product, or of every product when the product is new and the user does not stop it; then
// reloads the product's stock. The product's own edits are kept.
void GeraDadosEstoque();
