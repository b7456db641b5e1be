#pragma once

// An order sent from a phone ("Enviar"): read and checked from its JSON, then written once on the
// table through the board's own routines, whatever how often it arrives.
#include "web/uRespostaApi.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

class TDmTrevalo;

struct LinhaPedido {
    int idProduto = 0;
    double quant = 0; // units of a product sold by the unit
    int gramas = 0;   // grams of a product sold by weight
};

// Items sold on their own, or one composite sale: a main product with its additions.
struct GrupoPedido {
    bool composto = false;
    QList<LinhaPedido> linhas;
};

struct PedidoMesa {
    QString chave;   // made on the phone, one per order
    int idMesa = 0;  // MESAS.ID
    int idConta = 0; // the open account the phone saw; 0 when it saw the table free
    QList<GrupoPedido> grupos;
};

inline constexpr qsizetype kLinhasPorPedido = 50;

// The order in the body, or the refusal (400) of a body that is no such order: malformed JSON,
// a field unknown or of the wrong type, a number out of bounds, a key not of 16 to 64 letters,
// digits, "-" or "_".
std::variant<PedidoMesa, RespostaApi> LePedidoMesa(const QByteArray& corpo);

// The order's digest, whatever the spacing and field order of the JSON it came in.
QByteArray ResumoPedido(const PedidoMesa& pedido);

// Writes the order on its table: opens the free table with the items, or adds them to the open
// account, storing the key with them in the same transaction. An order whose key was stored
// before is answered as it was then and writes nothing; a key sent again with another order is
// refused. A table opened meanwhile, or an account closed, gets the board's messages (409), a
// product or quantity that cannot be sold a 422; nothing is written in those cases.
RespostaApi EnviaPedidoMesa(TDmTrevalo& dm, const PedidoMesa& pedido, int idUsuario);
