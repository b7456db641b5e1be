#pragma once

// What the board asks before an item is cancelled: the reason, and a manager's authorisation
// when the workstation's settings ask for one.
#include "data/uHistoricoMesas.h"

#include <QStringList>
#include <optional>

// The reasons offered, the last one asking for a text of its own.
const QStringList& MotivosCancelamento();

// The right of a profile (MESAS_DIREITOS_PERFIL) that lets its users authorise a cancel.
inline const QString kDireitoAutorizaCancelamento = QStringLiteral("AUTORIZA_CANCELAMENTO");

// How many times the manager's name and password may be given for one cancel.
constexpr int kTentativasGerente = 3;

// The most characters of the text typed for the reason "Outro" (MOTIVO_TEXTO).
constexpr int kTamanhoMotivoTexto = 100;

struct AjustesMesas;
// Whether cancelling item idItem needs a manager under the settings: every item when they ask for
// one, or only an item already sent to a production sector when they say so.
bool CancelamentoExigeGerente(const AjustesMesas& ajustes, int idItem);

// Asks the reason and, when needed, the manager's name and password; answers the trail of the
// cancel with the logged-in user and the workstation. Empty when the user gave up, typed no
// text for "Outro" (a text that cannot be stored is asked again, as typed), or no allowed manager
// gave the right password within the attempts (each failure told, a name that failed too often
// kept waiting): then nothing may be cancelled.
std::optional<RegistroCancelamento> PerguntaRegistroCancelamento(int idItem);
