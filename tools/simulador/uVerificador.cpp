/*
 * Judges a finished fault run by comparing what the processes recorded with what the database
 * holds. leRegistros reads the per-process JSON-lines diaries, falhas.jsonl and ambiente.json into
 * Registros, and leBanco reads items, accounts, web orders and, when the production tables exist,
 * tickets into Banco within one transaction. VerificaExecucao then runs the checks in order, each
 * adding loose violations and counters to one ResultadoVerificacao, while confereItensEstacao and
 * confereCancelamentosEFechamentos collect a RelatorioEstacao that VerificaInvariantes judges
 * last. Capture files are parsed back into printed copies and compared line by line with the
 * recorded tickets, and recovery times are measured from each fault's heal to the next success.
 */
#include "tools/simulador/uVerificador.h"

#include "data/uTicketProducao.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "platform/print/uWindows1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Compared with the "resultado" of end lines; kDesconhecido also stands for an operation with no
// end line.
const QString kConfirmado = QStringLiteral("confirmado");
const QString kRecusado = QStringLiteral("recusado");
const QString kFalhou = QStringLiteral("falhou");
const QString kDesconhecido = QStringLiteral("desconhecido");

// One operation as its process recorded it; without an end when the process was killed first.
struct Operacao {
    QString marca;
    bool telefone = false;
    QString id;
    QString op;
    // Its start line's "t".
    qint64 inicio = 0;
    QJsonObject linhaInicio;
    // Empty when no end line was read.
    std::optional<QJsonObject> linhaFim;

    QString resultado() const {
        return linhaFim ? linhaFim->value(QStringLiteral("resultado")).toString() : kDesconhecido;
    }
    bool resolvida() const { return resultado() != kDesconhecido; }
    // A field of the end line, or of the start line when the end never came.
    QJsonValue campo(const QString& nome) const {
        if (linhaFim && linhaFim->contains(nome)) {
            return linhaFim->value(nome);
        }
        return linhaInicio.value(nome);
    }
    // 0 without an end line; contaFiguras reads it only for confirmed operations, which always
    // have one.
    qint64 fim() const { return linhaFim ? linhaFim->value(QStringLiteral("t")).toInteger() : 0; }
};

// One injected fault from falhas.jsonl; fim stays empty while it is not healed.
struct Falha {
    QString tipo;
    QString alvo;
    qint64 inicio = 0;
    std::optional<qint64> fim;
};

struct Registros {
    QList<Operacao> operacoes;
    QList<Falha> falhas;
    QStringList marcasEstacoes;
    // What ambiente.json says: whether it was there, whether it lists the capture files.
    bool ambiente = false;
    bool listaCapturas = false;
    // Keys are sector names, looked up against producao_setor names; values are paths resolved
    // against the record folder.
    QMap<QString, QString> capturas; // sector name -> capture file
    // What the run was asked to exercise: kinds of operation and of fault; nothing is known
    // when ambiente.json does not say.
    std::optional<QStringList> operacoesPedidas;
    QStringList falhasPedidas;
};

struct ItemBanco {
    // Holds the row's id_mesa, which the checks look up among the ids of mesas_abertas.
    int conta = 0;
    int produto = 0;
    double quant = 0;
    QString descricao;
    bool cancelado = false;
    QString setor; // its product's production sector, its own or its group's; empty: none
};

struct ContaBanco {
    int mesa = 0;
    // 0 is read as open (any other value as closed); 3 as a sale at the cashier.
    int status = 0;
    QString numero; // the table's number, as the tickets print it
};

struct PedidoWeb {
    int conta = 0;
    int mesa = 0;
    // The count the service stored, compared with the number of lines the phone recorded.
    int itens = 0;
};

struct LinhaTicketBanco {
    int item = 0;
    double quant = 0;
    QString descricao;
    bool adicional = false;
};

struct TicketBanco {
    QString setor;
    QString estado;
    std::optional<qint64> impressoEm;
    QList<LinhaTicketBanco> linhas;
    QChar tipo;    // 'V' sale, 'C' cancellation, 'T' transfer
    int conta = 0; // the account its items were on when it was written
    QString numeroMesa;
    QString nota;
};

struct Banco {
    QHash<int, ItemBanco> itens;
    // Every item id per DESCRICAO: a list longer than one means the same text was written more
    // than once.
    QHash<QString, QList<int>> porDescricao;
    QHash<int, ContaBanco> contas;
    QHash<QString, PedidoWeb> pedidos;
    // False when reading the production tables failed with semTabela; the ticket and printer
    // checks are then skipped.
    bool producao = false; // the database has the production tables
    // Ordered by ticket id, so walking it visits the tickets in the order they were written.
    QMap<int, TicketBanco> tickets;
    QStringList setores;
};

// A printed copy of a ticket, as read back from a capture file.
struct Copia {
    QString setor;
    bool reimpressao = false;
    QByteArray setorImpresso;
    QList<QByteArray> cabecalho; // the lines above the first rule, as the printer shows them
    QList<QByteArray> linhas;
    // Cut off before its end: the printer stopped in the middle of it.
    bool rasgada = false;
};

void anotaViolacao(ResultadoVerificacao& r, const QString& texto) {
    r.violacoes << texto;
}

// --- the record folder

QList<QJsonObject> leLinhas(const QString& arquivo, ResultadoVerificacao& r) {
    QList<QJsonObject> linhas;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        return linhas;
    }
    const QList<QByteArray> brutas = f.readAll().split('\n');
    for (qsizetype i = 0; i < brutas.size(); ++i) {
        if (brutas[i].trimmed().isEmpty()) {
            continue;
        }
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(brutas[i], &erro);
        if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
            // Only the last line may be cut, by a process killed while writing it.
            if (i + 1 < brutas.size() && !brutas.mid(i + 1).join().trimmed().isEmpty()) {
                anotaViolacao(r, QStringLiteral("%1: linha %2 ilegível")
                                     .arg(QFileInfo(arquivo).fileName())
                                     .arg(i + 1));
            }
            continue;
        }
        linhas << doc.object();
    }
    return linhas;
}

// porId maps each id to its index in the shared list, which only grows, so the indices stay valid;
// ids need be unique only within one file. A repeated start is reported and ignored, an "alvo"
// line for an unknown id is dropped, a second end is reported as an end without a start, and lines
// of any other phase are ignored.
void leOperacoes(const QString& arquivo, const QString& marca, bool telefone, Registros& regs,
                 ResultadoVerificacao& r) {
    QHash<QString, qsizetype> porId;
    for (const QJsonObject& linha : leLinhas(arquivo, r)) {
        const QString id = linha.value(QStringLiteral("id")).toString();
        const QString fase = linha.value(QStringLiteral("fase")).toString();
        if (fase == QLatin1String("inicio")) {
            if (porId.contains(id)) {
                anotaViolacao(r, QStringLiteral("operação %1 começou duas vezes").arg(id));
                continue;
            }
            porId.insert(id, regs.operacoes.size());
            regs.operacoes.append({marca,
                                   telefone,
                                   id,
                                   linha.value(QStringLiteral("op")).toString(),
                                   linha.value(QStringLiteral("t")).toInteger(),
                                   linha,
                                   {}});
        } else if (fase == QLatin1String("alvo")) {
            // What the operation is about to write to, named before it asks the database: kept
            // with its start, for a process killed before the end.
            const auto i = porId.constFind(id);
            if (i != porId.cend()) {
                QJsonObject& inicio = regs.operacoes[*i].linhaInicio;
                for (auto campo = linha.constBegin(); campo != linha.constEnd(); ++campo) {
                    // The start's own "t" and "fase" are kept, so the start time does not move.
                    if (campo.key() != QLatin1String("fase") && campo.key() != QLatin1String("t")) {
                        inicio.insert(campo.key(), campo.value());
                    }
                }
            }
        } else if (fase == QLatin1String("fim")) {
            const auto i = porId.constFind(id);
            if (i == porId.cend() || regs.operacoes[*i].linhaFim) {
                anotaViolacao(r, QStringLiteral("operação %1 terminou sem ter começado").arg(id));
                continue;
            }
            // Kept whole, so campo can prefer any of its fields.
            regs.operacoes[*i].linhaFim = linha;
        }
    }
}

// A line with "inicio" is a new fault, already healed when it also has "fim"; a line with only
// "fim" heals the first open fault in file order with the same kind and target.
void leFalhas(const QString& arquivo, Registros& regs, ResultadoVerificacao& r) {
    for (const QJsonObject& linha : leLinhas(arquivo, r)) {
        const QString tipo = linha.value(QStringLiteral("tipo")).toString();
        const QString alvo = linha.value(QStringLiteral("alvo")).toString();
        const bool temInicio = linha.contains(QStringLiteral("inicio"));
        const bool temFim = linha.contains(QStringLiteral("fim"));
        if (temInicio) {
            Falha f{tipo, alvo, linha.value(QStringLiteral("inicio")).toInteger(), {}};
            if (temFim) {
                f.fim = linha.value(QStringLiteral("fim")).toInteger();
            }
            regs.falhas << f;
        } else if (temFim) {
            // The heal of the earliest fault of that kind and target still open.
            const auto aberta =
                std::find_if(regs.falhas.begin(), regs.falhas.end(), [&](const Falha& f) {
                    return !f.fim && f.tipo == tipo && f.alvo == alvo;
                });
            if (aberta == regs.falhas.end()) {
                anotaViolacao(
                    r, QStringLiteral("falha %1 %2 curada sem ter começado").arg(tipo, alvo));
            } else {
                aberta->fim = linha.value(QStringLiteral("fim")).toInteger();
            }
        }
    }
}

Registros leRegistros(const QString& pasta, ResultadoVerificacao& r) {
    Registros regs;
    const QDir dir(pasta);
    for (const bool telefone : {false, true}) {
        const QString prefixo = telefone ? QStringLiteral("telefone-") : QStringLiteral("estacao-");
        for (const QString& nome :
             dir.entryList({prefixo + QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
            // "telefone-T1.jsonl" loses its 9-character prefix and the 6-character ".jsonl",
            // leaving "T1".
            const QString marca = nome.mid(prefixo.size()).chopped(6);
            if (!telefone) {
                regs.marcasEstacoes << marca;
            }
            leOperacoes(dir.filePath(nome), marca, telefone, regs, r);
        }
    }
    leFalhas(dir.filePath(QStringLiteral("falhas.jsonl")), regs, r);
    QFile arquivo(dir.filePath(QStringLiteral("ambiente.json")));
    // Without ambiente.json everything it sets stays false or empty, and confereExercicio reports
    // it.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        return regs;
    }
    const QJsonObject ambiente = QJsonDocument::fromJson(arquivo.readAll()).object();
    // An unparseable or empty file counts as absent.
    regs.ambiente = !ambiente.isEmpty();
    regs.listaCapturas = ambiente.value(QStringLiteral("capturas")).isObject();
    const QJsonObject capturas = ambiente.value(QStringLiteral("capturas")).toObject();
    for (auto i = capturas.constBegin(); i != capturas.constEnd(); ++i) {
        // A relative path is the record folder's.
        regs.capturas.insert(i.key(), dir.filePath(i.value().toString()));
    }
    const QJsonValue exercicio = ambiente.value(QStringLiteral("exercicio"));
    if (exercicio.isObject()) {
        // Set as soon as "exercicio" is an object, even with no "operacoes" array, so the check
        // then runs over an empty list.
        regs.operacoesPedidas = QStringList();
        for (const QJsonValue& op : exercicio[QStringLiteral("operacoes")].toArray()) {
            *regs.operacoesPedidas << op.toString();
        }
        for (const QJsonValue& f : exercicio[QStringLiteral("falhas")].toArray()) {
            regs.falhasPedidas << f.toString();
        }
    }
    return regs;
}

// --- the database

bool semTabela(const fb::Erro& e) {
    // Only this SQLSTATE lets leBanco go on without the production tables; any other database
    // error leaves leBanco.
    return e.sqlState() == QLatin1String("42S02");
}

// Sector names come in name order; ticket lines come ordered by ticket and ordem, so each ticket's
// lines keep their printed order, and lines of a ticket not read are dropped.
void leTickets(fb::Transacao& t, Banco& b) {
    fb::Comando setores(t, QStringLiteral("select s.nome from producao_setor s order by s.nome"));
    setores.executa();
    while (setores.proxima()) {
        b.setores << setores.valor(0).toString();
    }
    fb::Comando tickets(
        t, QStringLiteral("select t.id, s.nome, t.estado, t.impresso_em, t.tipo, "
                          "t.id_conta, t.numero_mesa, t.nota from producao_ticket t join "
                          "producao_setor s on s.id = t.id_setor"));
    tickets.executa();
    while (tickets.proxima()) {
        TicketBanco ticket;
        ticket.setor = tickets.valor(1).toString();
        ticket.estado = tickets.valor(2).toString();
        if (!tickets.valor(3).isNull()) {
            ticket.impressoEm = tickets.valor(3).toDateTime().toMSecsSinceEpoch();
        }
        // The tipo column must hold at least one character.
        ticket.tipo = tickets.valor(4).toString().front();
        ticket.conta = tickets.valor(5).toInt();
        ticket.numeroMesa = tickets.valor(6).toString();
        ticket.nota = tickets.valor(7).toString();
        b.tickets.insert(tickets.valor(0).toInt(), ticket);
    }
    fb::Comando linhas(t, QStringLiteral("select ti.id_ticket, ti.id_item, ti.quant, "
                                         "ti.descricao, ti.adicional from producao_ticket_item ti "
                                         "order by ti.id_ticket, ti.ordem"));
    linhas.executa();
    while (linhas.proxima()) {
        const auto ticket = b.tickets.find(linhas.valor(0).toInt());
        if (ticket != b.tickets.end()) {
            ticket->linhas.append({linhas.valor(1).toInt(), linhas.valor(2).toDouble(),
                                   linhas.valor(3).toString(),
                                   linhas.valor(4).toString() == QLatin1String("S")});
        }
    }
    // The sector of an item is its product's own, or its product group's, as the sale's
    // tickets find it.
    fb::Comando setor(
        t, QStringLiteral("select i.id, s.nome from mesas_itens i join producao_setor s on s.id = "
                          "coalesce((select first 1 sp.id_setor from producao_setor_produto sp "
                          "where sp.id_produto = i.id_produto), (select first 1 sg.id_setor from "
                          "produtos p join producao_setor_grupo sg on sg.id_grupo = p.grupo "
                          "where p.id = i.id_produto))"));
    setor.executa();
    while (setor.proxima()) {
        const auto item = b.itens.find(setor.valor(0).toInt());
        if (item != b.itens.end()) {
            item->setor = setor.valor(1).toString();
        }
    }
}

// Every query shares transaction t, which is committed once at the end; lookups elsewhere treat
// absent ids through value(), giving zeroed rows.
Banco leBanco(fb::Conexao& conexao) {
    Banco b;
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando itens(t, QStringLiteral("select i.id, i.id_mesa, i.id_produto, i.quant, "
                                        "i.descricao, i.cancelado from mesas_itens i"));
    itens.executa();
    while (itens.proxima()) {
        const int id = itens.valor(0).toInt();
        const ItemBanco item{itens.valor(1).toInt(),
                             itens.valor(2).toInt(),
                             itens.valor(3).toDouble(),
                             itens.valor(4).toString(),
                             itens.valor(5).toString() == QLatin1String("S"),
                             {}};
        b.itens.insert(id, item);
        b.porDescricao[item.descricao] << id;
    }
    fb::Comando contas(
        t, QStringLiteral("select a.id, a.id_mesa, a.status, a.numero_mesa from mesas_abertas a"));
    contas.executa();
    while (contas.proxima()) {
        b.contas.insert(contas.valor(0).toInt(), {contas.valor(1).toInt(), contas.valor(2).toInt(),
                                                  contas.valor(3).toString()});
    }
    fb::Comando pedidos(t, QStringLiteral("select p.chave, p.id_conta, p.id_mesa, p.itens from "
                                          "mesas_pedidos_web p"));
    pedidos.executa();
    while (pedidos.proxima()) {
        b.pedidos.insert(
            pedidos.valor(0).toString(),
            {pedidos.valor(1).toInt(), pedidos.valor(2).toInt(), pedidos.valor(3).toInt()});
    }
    // Without the production tables the snapshot is still returned, with producao false; any other
    // error propagates.
    try {
        leTickets(t, b);
        b.producao = true;
    } catch (const fb::Erro& e) {
        if (!semTabela(e)) {
            throw;
        }
    }
    t.commit();
    return b;
}

// --- the checks

// Whether the item of that DESCRICAO is a workstation's: it starts with one of their marks.
bool daEstacao(const QString& descricao, const QStringList& marcas) {
    return std::any_of(marcas.cbegin(), marcas.cend(), [&descricao](const QString& m) {
        return descricao.startsWith(m + QLatin1Char('.'));
    });
}

// Counts only unsettled operations: an empty optional under "indefinido", true under "presente",
// false under "ausente".
void contaDesconhecida(ResultadoVerificacao& r, const Operacao& op, std::optional<bool> presente) {
    if (op.resolvida()) {
        return;
    }
    r.desconhecidas[!presente   ? QStringLiteral("indefinido")
                    : *presente ? QStringLiteral("presente")
                                : QStringLiteral("ausente")]++;
}

// A refresh only writes the totals again from the items, which the invariants check; a login
// writes nothing.
void contaDesconhecidaSemEscrita(ResultadoVerificacao& r, const Operacao& op) {
    if (!op.resolvida()) {
        r.desconhecidas[QStringLiteral("nada a conferir")]++;
    }
}

// Where a move left its item, when no other move named that item: on the destination's table
// when confirmed, on its own table when refused or failed, on one of the two when unknown. An item
// named by several moves is not judged (the last one's place cannot be told from the record).
void confereTransferencias(const QList<Operacao>& operacoes, const Banco& b,
                           ResultadoVerificacao& r) {
    QHash<int, QList<const Operacao*>> porItem;
    for (const Operacao& op : operacoes) {
        if (op.telefone || op.op != QLatin1String("transferir")) {
            continue;
        }
        const QJsonArray itens = op.campo(QStringLiteral("itens")).toArray();
        if (itens.isEmpty()) {
            // Killed or ended before it chose an item: it wrote nothing.
            contaDesconhecida(r, op, false);
            continue;
        }
        porItem[itens.first().toInt()] << &op;
    }
    for (auto i = porItem.cbegin(); i != porItem.cend(); ++i) {
        // Moves sharing an item are counted as undecidable instead of judged.
        if (i->size() != 1) {
            for (const Operacao* op : *i) {
                contaDesconhecida(r, *op, std::nullopt);
            }
            continue;
        }
        const Operacao& op = *i->first();
        const int origem = op.campo(QStringLiteral("mesa")).toInt();
        const int destino = op.campo(QStringLiteral("destino")).toInt();
        const auto item = b.itens.constFind(i.key());
        const int mesa = item == b.itens.cend() ? 0 : b.contas.value(item->conta).mesa;
        const QString resultado = op.resultado();
        const QString onde = QStringLiteral("%1 (transferir, %2): o item %3 está na mesa %4")
                                 .arg(op.id, resultado)
                                 .arg(i.key())
                                 .arg(mesa);
        if (resultado == kConfirmado) {
            // Counted when confirmed even if the check below fails, since it was checked.
            ++r.conferidas[op.op];
        }
        if (resultado == kConfirmado && mesa != destino) {
            anotaViolacao(r, onde + QStringLiteral(", não na %1, o destino").arg(destino));
        } else if ((resultado == kRecusado || resultado == kFalhou) && mesa != origem) {
            anotaViolacao(r, onde + QStringLiteral(", não na %1, a sua").arg(origem));
        } else if (resultado == kDesconhecido && mesa != origem && mesa != destino) {
            anotaViolacao(r, onde + QStringLiteral(", nem na %1, a sua, nem na %2, o destino")
                                        .arg(origem)
                                        .arg(destino));
        }
        // For an unknown move, present means the item reached the destination.
        contaDesconhecida(r, op, mesa == destino);
    }
}

// The items an operation wrote, by their DESCRICAO: all there once when confirmed, none when
// refused or failed, all or none when unknown. Answers the DESCRICAO texts it recorded.
QSet<QString> confereItensEstacao(const Operacao& op, const Banco& b, RelatorioEstacao& total,
                                  ResultadoVerificacao& r) {
    QSet<QString> descricoes;
    qsizetype presentes = 0;
    const QJsonArray itens = op.campo(QStringLiteral("itens")).toArray();
    for (const QJsonValue& v : itens) {
        const QString d = v.toString();
        descricoes.insert(d);
        const QList<int> ids = b.porDescricao.value(d);
        if (ids.size() > 1) {
            anotaViolacao(r, QStringLiteral("%1 (%2): o item \"%3\" está %4 vezes no banco")
                                 .arg(op.id, op.op, d)
                                 .arg(ids.size()));
        }
        if (!ids.isEmpty()) {
            ++presentes;
            for (const int id : ids) {
                total.itens.append({id, d});
            }
        }
    }
    const QString resultado = op.resultado();
    const QString quantos =
        QStringLiteral("%1 de %2 itens no banco").arg(presentes).arg(itens.size());
    if (resultado == kConfirmado) {
        ++r.conferidas[op.op];
    }
    if (resultado == kConfirmado && presentes != itens.size()) {
        anotaViolacao(r, QStringLiteral("%1 (%2, confirmado): %3").arg(op.id, op.op, quantos));
    } else if ((resultado == kRecusado || resultado == kFalhou) && presentes > 0) {
        anotaViolacao(r, QStringLiteral("%1 (%2, %3): %4").arg(op.id, op.op, resultado, quantos));
    } else if (resultado == kDesconhecido && presentes > 0 && presentes < itens.size()) {
        anotaViolacao(r, QStringLiteral("%1 (%2, desconhecido): só %3").arg(op.id, op.op, quantos));
    }
    contaDesconhecida(r, op, presentes > 0);
    // A confirmed opening must also have left its account on its table; only such accounts are
    // handed to the invariants.
    if (resultado == kConfirmado && op.op == QLatin1String("abrir")) {
        const int conta = op.campo(QStringLiteral("conta")).toInt();
        const int mesa = op.campo(QStringLiteral("mesa")).toInt();
        if (!b.contas.contains(conta) || b.contas.value(conta).mesa != mesa) {
            anotaViolacao(r, QStringLiteral("%1 (abrir, confirmado): a conta %2 da mesa %3 não "
                                            "está no banco")
                                 .arg(op.id)
                                 .arg(conta)
                                 .arg(mesa));
        } else {
            total.contas << conta;
        }
    }
    return descricoes;
}

// A product and a quantity in thousandths: how a phone's line and an item row are matched.
using LinhaProduto = std::pair<int, qint64>;

// Quantities in thousandths, rounded, so lines match without comparing doubles: 0.25 becomes 250
// and 2 becomes 2000.
LinhaProduto linhaProduto(int produto, double quant) {
    return {produto, std::llround(quant * 1000)};
}

// A phone's order is there under its key exactly when it was confirmed (all or none when
// unknown); the lines of the orders there are, together, the items no workstation wrote.
void confereTelefones(const QList<Operacao>& operacoes, const Banco& b, const QStringList& marcas,
                      ResultadoVerificacao& r) {
    QSet<QString> chaves;
    QMap<LinhaProduto, qint64> esperadas;
    for (const Operacao& op : operacoes) {
        if (!op.telefone || op.op != QLatin1String("enviar")) {
            continue;
        }
        const QString chave = op.campo(QStringLiteral("chave")).toString();
        chaves.insert(chave);
        const auto pedido = b.pedidos.constFind(chave);
        const bool presente = pedido != b.pedidos.cend();
        const QJsonArray linhas = op.campo(QStringLiteral("itens")).toArray();
        const QString resultado = op.resultado();
        if (resultado == kConfirmado) {
            ++r.conferidas[op.op];
            if (!presente) {
                anotaViolacao(r, QStringLiteral("%1 (enviar, confirmado): o pedido %2 não está no "
                                                "banco")
                                     .arg(op.id, chave));
            } else if (pedido->mesa != op.campo(QStringLiteral("mesa")).toInt() ||
                       pedido->conta != op.campo(QStringLiteral("conta")).toInt() ||
                       pedido->itens != linhas.size()) {
                anotaViolacao(r, QStringLiteral("%1 (enviar, confirmado): o pedido %2 está no "
                                                "banco com mesa %3, conta %4 e %5 itens")
                                     .arg(op.id, chave)
                                     .arg(pedido->mesa)
                                     .arg(pedido->conta)
                                     .arg(pedido->itens));
            }
        } else if ((resultado == kRecusado || resultado == kFalhou) && presente) {
            anotaViolacao(r, QStringLiteral("%1 (enviar, %2): o pedido %3 está no banco")
                                 .arg(op.id, resultado, chave));
        }
        contaDesconhecida(r, op, presente);
        if (presente) {
            for (const QJsonValue& v : linhas) {
                const QJsonObject l = v.toObject();
                ++esperadas[linhaProduto(l.value(QStringLiteral("produto")).toInt(),
                                         l.value(QStringLiteral("quant")).toDouble())];
            }
        }
    }
    for (auto p = b.pedidos.cbegin(); p != b.pedidos.cend(); ++p) {
        if (!chaves.contains(p.key())) {
            anotaViolacao(
                r, QStringLiteral("pedido %1 no banco, que nenhum telefone enviou").arg(p.key()));
        }
    }
    QMap<LinhaProduto, qint64> noBanco;
    for (const ItemBanco& item : b.itens) {
        if (!daEstacao(item.descricao, marcas)) {
            ++noBanco[linhaProduto(item.produto, item.quant)];
        }
    }
    QSet<LinhaProduto> todas;
    for (auto i = esperadas.cbegin(); i != esperadas.cend(); ++i) {
        todas.insert(i.key());
    }
    for (auto i = noBanco.cbegin(); i != noBanco.cend(); ++i) {
        todas.insert(i.key());
    }
    // Sorted so the violations come out in a fixed order.
    QList<LinhaProduto> ordenadas(todas.cbegin(), todas.cend());
    std::sort(ordenadas.begin(), ordenadas.end());
    for (const LinhaProduto& l : ordenadas) {
        if (esperadas.value(l) != noBanco.value(l)) {
            anotaViolacao(r, QStringLiteral("produto %1, quantidade %2: %3 itens sem marca de "
                                            "estação no banco, %4 nos pedidos de telefone gravados")
                                 .arg(l.first)
                                 .arg(static_cast<double>(l.second) / 1000)
                                 .arg(noBanco.value(l))
                                 .arg(esperadas.value(l)));
        }
    }
}

// A cancellation or a closing done is there; one there was done by somebody: by an operation
// confirmed or left unknown that names it. A workstation names the item or the account (a line
// `"fase":"alvo"`) before it asks the database, so one killed before that wrote nothing.
void confereCancelamentosEFechamentos(const QList<Operacao>& operacoes, const Banco& b,
                                      RelatorioEstacao& total, ResultadoVerificacao& r) {
    QSet<int> cancelados;
    QSet<int> fechadas;
    for (const Operacao& op : operacoes) {
        const bool cancelar = op.op == QLatin1String("cancelar");
        if (op.telefone || (!cancelar && op.op != QLatin1String("fechar"))) {
            continue;
        }
        const QString resultado = op.resultado();
        const bool feita = resultado == kConfirmado || resultado == kDesconhecido;
        if (cancelar) {
            const QJsonArray itens = op.campo(QStringLiteral("itens")).toArray();
            if (itens.isEmpty()) {
                contaDesconhecida(r, op, false);
                continue;
            }
            const int item = itens.first().toInt();
            // An item not in the database reads as not cancelled.
            const bool cancelado = b.itens.value(item).cancelado;
            if (resultado == kConfirmado) {
                ++r.conferidas[op.op];
                if (!cancelado) {
                    anotaViolacao(r, QStringLiteral("%1 (cancelar, confirmado): o item %2 não "
                                                    "está cancelado no banco")
                                         .arg(op.id)
                                         .arg(item));
                }
            }
            if (feita) {
                cancelados.insert(item);
            }
            contaDesconhecida(r, op, cancelado);
        } else {
            const int conta = op.campo(QStringLiteral("conta")).toInt();
            if (conta == 0) {
                contaDesconhecida(r, op, false);
                continue;
            }
            // An account not in the database reads as status 0, open.
            const bool fechada = b.contas.value(conta).status != 0;
            if (resultado == kConfirmado) {
                ++r.conferidas[op.op];
                if (!fechada) {
                    anotaViolacao(r, QStringLiteral("%1 (fechar, confirmado): a conta %2 está "
                                                    "aberta no banco")
                                         .arg(op.id)
                                         .arg(conta));
                }
                // The closing's figures from its end line go to the invariants, only for confirmed
                // closings.
                total.fechadas << ContaFechada::deJson(
                    op.campo(QStringLiteral("fechada")).toObject());
            }
            if (feita) {
                fechadas.insert(conta);
            }
            contaDesconhecida(r, op, fechada);
        }
    }
    QList<int> semOperacao;
    for (auto i = b.itens.cbegin(); i != b.itens.cend(); ++i) {
        if (i->cancelado && !cancelados.contains(i.key())) {
            semOperacao << i.key();
        }
    }
    std::sort(semOperacao.begin(), semOperacao.end());
    for (const int item : std::as_const(semOperacao)) {
        anotaViolacao(
            r, QStringLiteral("item %1 cancelado no banco sem cancelamento feito").arg(item));
    }
    // Status 3 is a sale at the cashier; 2 is also set by the board's refresh.
    semOperacao.clear();
    for (auto i = b.contas.cbegin(); i != b.contas.cend(); ++i) {
        if (i->status == 3 && !fechadas.contains(i.key())) {
            semOperacao << i.key();
        }
    }
    std::sort(semOperacao.begin(), semOperacao.end());
    for (const int conta : std::as_const(semOperacao)) {
        anotaViolacao(r,
                      QStringLiteral("conta %1 vendida no banco sem fechamento feito").arg(conta));
    }
}

// --- the printers

const QByteArray kInicioTicket("\x1B@", 2);
const QByteArray kNegritoLiga("\x1B"
                              "E\x01",
                              3);
const QByteArray kNegritoDesliga("\x1B"
                                 "E\x00",
                                 3);
// Sought anywhere in a ticket's bytes to mark it as a reprint.
const QByteArray kReimpressao = ParaWindows1252(QStringLiteral("REIMPRESSÃO"));
// 42 dashes and a newline: the first rule ends the header, the second ends the item lines.
const QByteArray kRegua = QByteArray(42, '-') + '\n';

// What a receipt printer shows of these bytes: its commands taken out, one line each.
QList<QByteArray> textoImpresso(const QByteArray& bytes) {
    static const QRegularExpression comandos(
        QStringLiteral("\\x{1B}@|\\x{1B}[Et][\\x{00}-\\x{FF}]|\\x{1D}![\\x{00}-\\x{FF}]"));
    QString texto = QString::fromLatin1(bytes);
    texto.remove(comandos);
    QList<QByteArray> linhas = texto.toLatin1().split('\n');
    linhas.removeAll(QByteArray());
    return linhas;
}

// The tickets of one capture file, by number.
QMultiMap<int, Copia> leCaptura(const QString& setor, const QString& arquivo,
                                ResultadoVerificacao& r) {
    QMultiMap<int, Copia> copias;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        anotaViolacao(r, QStringLiteral("captura de %1 ilegível: %2").arg(setor, arquivo));
        return copias;
    }
    static const QRegularExpression pedido(
        QStringLiteral("\\x{1B}E\\x{01}(.*)\\x{1B}E\\x{00}  PEDIDO (\\d+)\\n"));
    // Each ticket starts with the printer's reset (ESC @).
    const QByteArray tudo = f.readAll();
    qsizetype desde = tudo.indexOf(kInicioTicket);
    while (desde >= 0) {
        const qsizetype proximo = tudo.indexOf(kInicioTicket, desde + kInicioTicket.size());
        const QByteArray bytes = tudo.mid(desde, proximo < 0 ? -1 : proximo - desde);
        desde = proximo;
        const QRegularExpressionMatch m = pedido.match(QString::fromLatin1(bytes));
        if (!m.hasMatch()) {
            anotaViolacao(r, QStringLiteral("captura de %1: ticket ilegível").arg(setor));
            continue;
        }
        Copia c{setor, bytes.contains(kReimpressao), m.captured(1).toLatin1(), {}, {}};
        const qsizetype regua = bytes.indexOf(kRegua);
        c.cabecalho = textoImpresso(regua < 0 ? bytes : bytes.left(regua));
        const qsizetype fimLinhas = regua < 0 ? -1 : bytes.indexOf(kRegua, regua + kRegua.size());
        if (fimLinhas < 0) {
            c.rasgada = true;
        } else {
            QByteArray linhas = bytes.mid(regua + kRegua.size(), fimLinhas - regua - kRegua.size());
            // The bold sequences are removed from the lines before they are compared.
            linhas.replace(kNegritoLiga, QByteArray()).replace(kNegritoDesliga, QByteArray());
            c.linhas = linhas.split('\n');
            c.linhas.removeAll(QByteArray());
        }
        copias.insert(m.captured(2).toInt(), c);
    }
    return copias;
}

// A ticket line as the printer gets it.
QByteArray linhaImpressa(const LinhaTicketBanco& l) {
    const QString quant = QuantidadeTicket(l.quant);
    if (l.adicional) {
        return ParaWindows1252(
            QStringLiteral("    + ") +
            (quant == QLatin1String("1") ? QString() : quant + QLatin1Char(' ')) + l.descricao);
    }
    return ParaWindows1252(quant + QLatin1Char(' ') + l.descricao);
}

// Whether a copy's header shows what the ticket was written with: its table, "CANCELADO" exactly
// on a cancellation, and its note.
bool cabecalhoCerto(const Copia& c, const TicketBanco& t) {
    const auto mostra = [&c](const QString& texto) {
        return c.cabecalho.contains(ParaWindows1252(texto));
    };
    return mostra(QStringLiteral("MESA ") + t.numeroMesa) &&
           mostra(QStringLiteral("CANCELADO")) == (t.tipo == QLatin1Char('C')) &&
           (t.nota.isEmpty() || mostra(t.nota));
}

// Copies of one ticket, or of the sale tickets of one item, by kind.
struct Copias {
    qsizetype normais = 0;
    qsizetype reimpressas = 0;
    qsizetype rasgadas = 0;

    // Torn wins over reprint: a torn reprint counts as torn.
    void conta(const Copia& c) { ++(c.rasgada ? rasgadas : c.reimpressao ? reimpressas : normais); }
};

// Every production sector needs a capture. Every copy must belong to a recorded ticket of the same
// sector, in both its file and its printed name; complete copies must show the recorded header and
// lines. Then every ticket needs one untorn copy, no more than one without the reprint mark, and a
// reprint after a torn copy; finally no item may be printed unmarked more than once across its
// sale tickets.
void confereImpressao(const Registros& regs, const Banco& b, ResultadoVerificacao& r) {
    if (!b.producao) {
        if (!regs.capturas.isEmpty()) {
            anotaViolacao(r, QStringLiteral("o banco não tem as tabelas de produção"));
        }
        return;
    }
    for (const QString& setor : b.setores) {
        if (!regs.capturas.contains(setor)) {
            anotaViolacao(r, QStringLiteral("o setor %1 não tem captura: os seus tickets não "
                                            "foram conferidos")
                                 .arg(setor));
        }
    }
    QMultiMap<int, Copia> copias;
    for (auto s = regs.capturas.cbegin(); s != regs.capturas.cend(); ++s) {
        // unite keeps all copies, even several with one number.
        copias.unite(leCaptura(s.key(), s.value(), r));
    }
    QHash<int, Copias> porItem; // the copies of each item's sale
    for (auto c = copias.cbegin(); c != copias.cend(); ++c) {
        const auto ticket = b.tickets.constFind(c.key());
        if (ticket == b.tickets.cend()) {
            anotaViolacao(r, QStringLiteral("ticket %1 impresso em %2, que não foi gravado")
                                 .arg(c.key())
                                 .arg(c->setor));
            continue;
        }
        QList<QByteArray> esperadas;
        for (const LinhaTicketBanco& l : ticket->linhas) {
            esperadas << linhaImpressa(l);
            if (ticket->tipo == QLatin1Char('V')) {
                // Sale copies are counted per item even when torn or in the wrong sector.
                porItem[l.item].conta(*c);
            }
        }
        if (ticket->setor != c->setor || c->setorImpresso != ParaWindows1252(ticket->setor)) {
            anotaViolacao(r, QStringLiteral("ticket %1 de %2 impresso em %3")
                                 .arg(c.key())
                                 .arg(ticket->setor, c->setor));
        }
        if (c->rasgada) {
            continue;
        }
        // Counted per capture key: confereExercicio needs at least one per printer.
        ++r.conferidas[QStringLiteral("impressora ") + c->setor];
        if (!cabecalhoCerto(*c, *ticket)) {
            anotaViolacao(r, QStringLiteral("ticket %1 impresso em %2 com cabeçalho que não é o "
                                            "gravado (mesa %3, tipo %4): %5")
                                 .arg(c.key())
                                 .arg(c->setor, ticket->numeroMesa, QString(ticket->tipo),
                                      QString::fromLatin1(c->cabecalho.join(" | "))));
        }
        // A line whose item was cancelled before its copy came out is marked so on the copy.
        const auto linhaCerta = [&](qsizetype i) {
            const LinhaTicketBanco& l = ticket->linhas[i];
            // Compared by position; the size check before the loop keeps i in range.
            return c->linhas[i] == esperadas[i] ||
                   (b.itens.value(l.item).cancelado &&
                    c->linhas[i] == esperadas[i] + QByteArray(" (CANCELADO)"));
        };
        bool linhasCertas = c->linhas.size() == esperadas.size();
        for (qsizetype i = 0; linhasCertas && i < esperadas.size(); ++i) {
            linhasCertas = linhaCerta(i);
        }
        if (!linhasCertas) {
            anotaViolacao(r, QStringLiteral("ticket %1 impresso em %2 com linhas que não são as "
                                            "gravadas: %3")
                                 .arg(c.key())
                                 .arg(c->setor)
                                 .arg(QString::fromLatin1(c->linhas.join(" | "))));
        }
    }
    for (auto t = b.tickets.cbegin(); t != b.tickets.cend(); ++t) {
        Copias n;
        for (auto c = copias.constFind(t.key()); c != copias.cend() && c.key() == t.key(); ++c) {
            n.conta(*c);
        }
        // Torn copies do not count here, so a ticket seen only torn did not reach the printer.
        if (n.normais + n.reimpressas == 0) {
            anotaViolacao(r, QStringLiteral("ticket %1 de %2 não chegou à impressora (estado %3)")
                                 .arg(t.key())
                                 .arg(t->setor, t->estado));
        } else if (n.normais > 1) {
            anotaViolacao(r, QStringLiteral("ticket %1 de %2 impresso %3 vezes sem \"REIMPRESSÃO\"")
                                 .arg(t.key())
                                 .arg(t->setor)
                                 .arg(n.normais));
        } else if (n.rasgadas > 0 && n.reimpressas == 0) {
            anotaViolacao(r, QStringLiteral("ticket %1 de %2 cortado no meio e não reimpresso")
                                 .arg(t.key())
                                 .arg(t->setor));
        }
        // Every torn copy is counted, whether reprinted or not.
        r.ticketsRasgados += n.rasgadas;
    }
    // Once per item, whatever tickets it is on: the kitchen makes what it reads unmarked.
    QList<int> itens = porItem.keys();
    std::sort(itens.begin(), itens.end());
    for (const int item : std::as_const(itens)) {
        if (porItem.value(item).normais > 1) {
            anotaViolacao(r, QStringLiteral("item %1 (\"%2\") impresso %3 vezes sem "
                                            "\"REIMPRESSÃO\"")
                                 .arg(item)
                                 .arg(b.itens.value(item).descricao)
                                 .arg(porItem.value(item).normais));
        }
    }
}

// The tickets of one item, by kind, in the order they were written (a ticket is written after
// its item's row is locked, so the numbers of one item's tickets follow its changes).
struct TicketsDoItem {
    QList<int> vendas;
    QList<int> transferencias;
    QList<int> cancelamentos;
};

// An unknown account shows an empty table number.
QString descreveConta(const Banco& b, int conta) {
    return QStringLiteral("conta %1 (mesa %2)").arg(conta).arg(b.contas.value(conta).numero);
}

// The tickets held against the items as committed. Each line is of an item there, with its
// description and quantity. An item whose product has a sector is on one sale line, of that
// sector (an addition rides under the main product before it, in that one's sector); its moves'
// tickets, of the sale's sector, take it from the sale's account, each from where the one before
// left it, to the account it is on, or to the one it was cancelled on; it has one cancellation
// ticket, of the sale's sector, when it is cancelled, and none otherwise. An item never sent has
// no move or cancellation ticket.
void confereTicketsDosItens(const Banco& b, ResultadoVerificacao& r) {
    if (!b.producao) {
        return;
    }
    QMap<int, TicketsDoItem> porItem;
    for (auto t = b.tickets.cbegin(); t != b.tickets.cend(); ++t) {
        for (qsizetype n = 0; n < t->linhas.size(); ++n) {
            const LinhaTicketBanco& l = t->linhas[n];
            const auto item = b.itens.constFind(l.item);
            if (item == b.itens.cend()) {
                anotaViolacao(r, QStringLiteral("ticket %1: linha do item %2, que não foi gravado")
                                     .arg(t.key())
                                     .arg(l.item));
                continue;
            }
            if (item->descricao != l.descricao ||
                std::llround(item->quant * 1000) != std::llround(l.quant * 1000)) {
                anotaViolacao(r, QStringLiteral("ticket %1: linha %2 \"%3\" do item %4, que é "
                                                "%5 \"%6\"")
                                     .arg(t.key())
                                     .arg(QuantidadeTicket(l.quant), l.descricao)
                                     .arg(l.item)
                                     .arg(QuantidadeTicket(item->quant), item->descricao));
            }
            TicketsDoItem& k = porItem[l.item];
            if (t->tipo == QLatin1Char('V')) {
                k.vendas << t.key();
                if (l.adicional && (n == 0 || t->linhas[0].adicional)) {
                    anotaViolacao(r, QStringLiteral("ticket %1: o adicional \"%2\" não está sob "
                                                    "um produto principal")
                                         .arg(t.key())
                                         .arg(l.descricao));
                } else if (!l.adicional && item->setor != t->setor) {
                    anotaViolacao(r, QStringLiteral("item %1 (\"%2\") de %3 no ticket %4 de %5")
                                         .arg(l.item)
                                         .arg(item->descricao, item->setor.isEmpty()
                                                                   ? QStringLiteral("nenhum setor")
                                                                   : item->setor)
                                         .arg(t.key())
                                         .arg(t->setor));
                }
            } else if (t->tipo == QLatin1Char('T')) {
                k.transferencias << t.key();
            } else if (t->tipo == QLatin1Char('C')) {
                k.cancelamentos << t.key();
            } else {
                anotaViolacao(r,
                              QStringLiteral("ticket %1 de tipo \"%2\"").arg(t.key()).arg(t->tipo));
            }
        }
    }
    for (auto i = b.itens.cbegin(); i != b.itens.cend(); ++i) {
        // An item with a sector and no line on any ticket.
        if (!i->setor.isEmpty() && !porItem.contains(i.key())) {
            anotaViolacao(r, QStringLiteral("item %1 (\"%2\") gravado sem ticket para o seu setor")
                                 .arg(i.key())
                                 .arg(i->descricao));
        }
    }
    for (auto k = porItem.cbegin(); k != porItem.cend(); ++k) {
        const ItemBanco item = b.itens.value(k.key());
        const QString nome = QStringLiteral("item %1 (\"%2\")").arg(k.key()).arg(item.descricao);
        // Without exactly one sale line there is no chain to follow: the item's move and
        // cancellation tickets are all reported instead.
        if (k->vendas.size() != 1) {
            if (k->vendas.isEmpty() && !item.setor.isEmpty()) {
                anotaViolacao(r, nome + QStringLiteral(" gravado sem ticket para o seu setor"));
            } else if (!k->vendas.isEmpty()) {
                anotaViolacao(
                    r,
                    nome +
                        QStringLiteral(" em %1 linhas de tickets de venda").arg(k->vendas.size()));
            }
            for (const int t : k->transferencias + k->cancelamentos) {
                anotaViolacao(r, QStringLiteral("ticket %1 do %2, que não está em um ticket de "
                                                "venda só")
                                     .arg(t)
                                     .arg(nome));
            }
            continue;
        }
        const TicketBanco& venda = b.tickets[k->vendas.first()];
        // Each move must come after the sale, change the account, carry the note "TRANSFERIDO DA
        // MESA <from> PARA A MESA <to>" with the two tables' numbers, and keep the sale's sector;
        // conta follows each move even when it fails.
        int conta = venda.conta;
        for (const int t : k->transferencias) {
            const TicketBanco& mudanca = b.tickets[t];
            const QString nota =
                QStringLiteral("TRANSFERIDO DA MESA %1 PARA A MESA %2")
                    .arg(b.contas.value(conta).numero, b.contas.value(mudanca.conta).numero);
            if (t < k->vendas.first() || mudanca.conta == conta || mudanca.nota != nota ||
                mudanca.setor != venda.setor) {
                anotaViolacao(r,
                              QStringLiteral("ticket %1 de %2 (\"%3\") transfere o %4 da %5 "
                                             "para a %6; o ticket de venda é de %7")
                                  .arg(t)
                                  .arg(mudanca.setor, mudanca.nota, nome, descreveConta(b, conta),
                                       descreveConta(b, mudanca.conta), venda.setor));
            }
            conta = mudanca.conta;
        }
        if (k->cancelamentos.size() > 1) {
            anotaViolacao(
                r,
                nome +
                    QStringLiteral(" em %1 tickets de cancelamento").arg(k->cancelamentos.size()));
        }
        // An item not cancelled must have no cancellation ticket and end on the account its moves
        // lead to.
        if (!item.cancelado) {
            for (const int t : k->cancelamentos) {
                anotaViolacao(r, QStringLiteral("ticket %1 cancela o %2, que não está cancelado")
                                     .arg(t)
                                     .arg(nome));
            }
            if (item.conta != conta) {
                anotaViolacao(
                    r, nome + QStringLiteral(" está na %1, mas os seus tickets o deixam "
                                             "na %2")
                                  .arg(descreveConta(b, item.conta), descreveConta(b, conta)));
            }
        } else if (k->cancelamentos.isEmpty()) {
            anotaViolacao(r, nome + QStringLiteral(" cancelado sem ticket de cancelamento"));
        } else {
            // Judged by its first cancellation ticket: it must be on the traced account, in the
            // sale's sector, and after every move.
            const int t = k->cancelamentos.first();
            const TicketBanco& cancelamento = b.tickets[t];
            if (cancelamento.conta != conta || cancelamento.setor != venda.setor ||
                (!k->transferencias.isEmpty() && k->transferencias.last() > t)) {
                anotaViolacao(r, QStringLiteral("ticket %1 de %2 cancela o %3 na %4; os seus "
                                                "tickets o deixam na %5, o de venda é de %6")
                                     .arg(t)
                                     .arg(cancelamento.setor, nome,
                                          descreveConta(b, cancelamento.conta),
                                          descreveConta(b, conta), venda.setor));
            }
        }
    }
}

// --- the figures

// Whether the process of that mark is the fault's target or one started in its place ("E3",
// "E3r1", "E3r2", ...).
bool daMesmaEstacao(const QString& marca, const QString& alvo) {
    static const QRegularExpression reinicio(QStringLiteral("r\\d+$"));
    QString base = alvo;
    base.remove(reinicio);
    return marca == base ||
           (marca.startsWith(base) && reinicio.match(marca.mid(base.size())).capturedStart() == 0);
}

// Counts every operation by kind and result, adding "interrompida" when it has no end line. A
// fault never healed is a violation with no recovery time. Otherwise, per kind of action, the
// earliest success at or after the heal is taken: printings of the target's sector (of every
// sector when the target has no capture), or confirmed ends, only of the target's processes for
// workstation and phone faults.
void contaFiguras(const Registros& regs, const Banco& b, ResultadoVerificacao& r) {
    for (const Operacao& op : regs.operacoes) {
        ++r.operacoes[op.op][op.resultado()];
        if (!op.linhaFim) {
            ++r.operacoes[op.op][QStringLiteral("interrompida")];
        }
    }
    for (const Falha& f : regs.falhas) {
        ++r.falhas[f.tipo];
        if (!f.fim) {
            anotaViolacao(r, QStringLiteral("falha %1 %2 não foi curada").arg(f.tipo, f.alvo));
            continue;
        }
        QMap<QString, qint64> primeira; // by action kind
        if (f.tipo == QLatin1String("impressora")) {
            for (const TicketBanco& t : b.tickets) {
                if (t.impressoEm && *t.impressoEm >= *f.fim &&
                    (!regs.capturas.contains(f.alvo) || t.setor == f.alvo)) {
                    const qint64 ms = *t.impressoEm - *f.fim;
                    const QString acao = QStringLiteral("imprimir");
                    primeira[acao] = primeira.contains(acao) ? std::min(primeira[acao], ms) : ms;
                }
            }
        } else {
            const bool soOAlvo =
                f.tipo == QLatin1String("estacao") || f.tipo == QLatin1String("telefone");
            for (const Operacao& op : regs.operacoes) {
                if (op.resultado() != kConfirmado || op.fim() < *f.fim ||
                    (soOAlvo && !daMesmaEstacao(op.marca, f.alvo))) {
                    continue;
                }
                const qint64 ms = op.fim() - *f.fim;
                primeira[op.op] = primeira.contains(op.op) ? std::min(primeira[op.op], ms) : ms;
            }
        }
        for (auto p = primeira.cbegin(); p != primeira.cend(); ++p) {
            // "todas" gets each action's earliest time: a heal at 10000 with abrir confirmed at
            // 10400 and vender at 10900 adds 400 and 900.
            r.recuperacao[f.tipo][p.key()] << p.value();
            r.recuperacao[f.tipo][QStringLiteral("todas")] << p.value();
        }
    }
}

// A run that checked nothing of a kind it was asked to exercise proves nothing of that kind:
// each kind of operation asked has one confirmed and checked, each printer a copy checked, each
// kind of fault one injected.
void confereExercicio(const Registros& regs, ResultadoVerificacao& r) {
    if (!regs.ambiente) {
        anotaViolacao(r, QStringLiteral("sem ambiente.json: não se sabe o que conferir"));
        return;
    }
    if (!regs.listaCapturas) {
        anotaViolacao(r, QStringLiteral("ambiente.json sem a lista de capturas: as impressoras "
                                        "não foram conferidas"));
    }
    if (!regs.operacoesPedidas) {
        anotaViolacao(r, QStringLiteral("ambiente.json não diz o que a execução exercitou"));
        return;
    }
    for (const QString& op : *regs.operacoesPedidas) {
        if (r.conferidas.value(op) == 0) {
            anotaViolacao(
                r, QStringLiteral("nada conferido de %1: nenhuma operação confirmada").arg(op));
        }
    }
    for (auto s = regs.capturas.cbegin(); s != regs.capturas.cend(); ++s) {
        if (r.conferidas.value(QStringLiteral("impressora ") + s.key()) == 0) {
            anotaViolacao(r, QStringLiteral("nada conferido da impressora de %1: nenhum ticket "
                                            "inteiro na captura")
                                 .arg(s.key()));
        }
    }
    for (const QString& f : regs.falhasPedidas) {
        if (r.falhas.value(f) == 0) {
            anotaViolacao(r, QStringLiteral("nada conferido da falha %1: nenhuma injetada").arg(f));
        }
    }
}

// "a 1, b 2", in key order.
QString contador(const QMap<QString, qint64>& c) {
    QStringList partes;
    for (auto i = c.cbegin(); i != c.cend(); ++i) {
        partes << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
    }
    return partes.join(QStringLiteral(", "));
}

// Sets the session connection for the routines that use it, and gives the previous one back.
class ConexaoDaSessao {
public:
    explicit ConexaoDaSessao(fb::Conexao& conexao)
        : mAntes(gConexao) {
        gConexao = &conexao;
    }
    ~ConexaoDaSessao() { gConexao = mAntes; }
    ConexaoDaSessao(const ConexaoDaSessao&) = delete;
    ConexaoDaSessao& operator=(const ConexaoDaSessao&) = delete;

private:
    fb::Conexao* mAntes;
};

// What every workstation's item starts with: the marks' common beginning.
QString prefixoDasEstacoes(const QStringList& marcas) {
    if (marcas.isEmpty()) {
        return QStringLiteral("\x01");
    }
    QString prefixo = marcas.first();
    for (const QString& m : marcas) {
        qsizetype n = 0;
        while (n < prefixo.size() && n < m.size() && prefixo[n] == m[n]) {
            ++n;
        }
        prefixo.truncate(n);
    }
    return prefixo.isEmpty() ? QStringLiteral("\x01") : prefixo;
}

} // namespace

// Passes only with no loose violation and every invariant kept.
bool ResultadoVerificacao::aprovado() const {
    return violacoes.isEmpty() && std::all_of(invariantes.cbegin(), invariantes.cend(),
                                              [](const Invariante& i) { return i.mantido(); });
}

// The median averages the two middle values of the sorted times: [100, 200, 300, 900] gives (200 +
// 300) / 2 = 250, and with three values the middle one twice.
QStringList ResultadoVerificacao::texto() const {
    QStringList linhas;
    for (auto op = operacoes.cbegin(); op != operacoes.cend(); ++op) {
        linhas << QStringLiteral("operação %1: %2").arg(op.key(), contador(op.value()));
    }
    linhas << QStringLiteral("conferidas: %1").arg(contador(conferidas));
    linhas << QStringLiteral("falhas: %1").arg(contador(falhas));
    linhas << QStringLiteral("desconhecidas: %1").arg(contador(desconhecidas));
    linhas << QStringLiteral("tickets cortados no meio e reimpressos: %1").arg(ticketsRasgados);
    for (auto f = recuperacao.cbegin(); f != recuperacao.cend(); ++f) {
        QStringList partes;
        for (auto a = f->cbegin(); a != f->cend(); ++a) {
            QList<qint64> ms = a.value();
            std::sort(ms.begin(), ms.end());
            partes << QStringLiteral("%1 mediana %2 ms, máximo %3 ms (%4)")
                          .arg(a.key())
                          .arg((ms.at((ms.size() - 1) / 2) + ms.at(ms.size() / 2)) / 2)
                          .arg(ms.last())
                          .arg(ms.size());
        }
        linhas << QStringLiteral("recuperação após %1: %2")
                      .arg(f.key(), partes.join(QStringLiteral("; ")));
    }
    for (const Invariante& i : invariantes) {
        linhas << QStringLiteral("invariante %1: %2")
                      .arg(i.nome,
                           i.mantido() ? QStringLiteral("mantido") : QStringLiteral("VIOLADO"));
        for (const QString& v : i.violacoes) {
            linhas << QStringLiteral("    ") + v;
        }
    }
    for (const QString& v : violacoes) {
        linhas << QStringLiteral("VIOLAÇÃO: ") + v;
    }
    return linhas;
}

// The order matters: the item checks fill total before the closings are added to it, and the
// invariants are judged last on the whole report. Item texts recorded by workstation openings and
// sales are collected, so an item with a workstation mark that no operation recorded is reported.
ResultadoVerificacao VerificaExecucao(const QString& pasta, fb::Conexao& conexao) {
    const ConexaoDaSessao sessao(conexao);
    ResultadoVerificacao r;
    const Registros regs = leRegistros(pasta, r);
    const Banco b = leBanco(conexao);
    RelatorioEstacao total;
    QSet<QString> registrados;
    for (const Operacao& op : regs.operacoes) {
        if (!op.telefone && (op.op == QLatin1String("abrir") || op.op == QLatin1String("vender"))) {
            registrados.unite(confereItensEstacao(op, b, total, r));
        } else if (op.op == QLatin1String("atualizar") || op.op == QLatin1String("login")) {
            // Refreshes and logins of any process, phones included, are only counted when
            // unsettled.
            contaDesconhecidaSemEscrita(r, op);
        }
    }
    for (auto i = b.itens.cbegin(); i != b.itens.cend(); ++i) {
        if (daEstacao(i->descricao, regs.marcasEstacoes) && !registrados.contains(i->descricao)) {
            anotaViolacao(r, QStringLiteral("item %1 (\"%2\") no banco, que nenhuma operação "
                                            "registrou")
                                 .arg(i.key())
                                 .arg(i->descricao));
        }
    }
    confereTelefones(regs.operacoes, b, regs.marcasEstacoes, r);
    confereTransferencias(regs.operacoes, b, r);
    confereCancelamentosEFechamentos(regs.operacoes, b, total, r);
    confereTicketsDosItens(b, r);
    confereImpressao(regs, b, r);
    contaFiguras(regs, b, r);
    confereExercicio(regs, r);
    r.invariantes = VerificaInvariantes(total, prefixoDasEstacoes(regs.marcasEstacoes));
    return r;
}
