#pragma once

// The bill pane's compositions (item ticket, single-item bill, whole-table bill) from the board's
// items and the products, and the raw bytes a composed bill is printed as.
#include "tables/uExtrasConta.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The bill pane's three check boxes.
struct OpcoesConta {
    bool unitario = true;   // "R$ Unitário"
    bool subtotal = true;   // "R$ Subtotal"
    bool totalGeral = true; // "R$ Total Geral"
};

// "Seleciona Item": the ticket of the board's current item; nothing when there is no item or
// its product is not found.
std::optional<QString> ComposicaoTicketItem(const OpcoesConta& opcoes);

// "Adiciona Item": the bill of the board's current item alone; nothing when there is no item or
// its product is not found.
std::optional<QString> ComposicaoContaItem(const OpcoesConta& opcoes);

// "Seleciona Todos": the bill of account idConta, grouped by product and unit price or item by
// item, composed over textoAtual (kept when nothing is composed) with the total line when asked,
// followed, when a bill was composed, by the extras' lines.
QString ComposicaoContaMesa(const QString& textoAtual, int idConta, bool agrupa,
                            const OpcoesConta& opcoes, const ExtrasConta& extras = {});

// What a bill text is printed as: ESC "E", the folded text, ESC "F", ESC "5", CR LF, in
// Windows-1252.
QByteArray DadosImpressaoConta(const QString& texto);
