#pragma once

// The device module's components and the settings they are designed with, as one table.
#include <QList>
#include <QString>

struct TAjusteComponente {
    QString nome;
    QString valor;
};

// One component: its name in the module, what it is for, and the settings that differ from the
// component's defaults.
struct TComponenteDispositivo {
    QString nome;
    QString papel;
    QList<TAjusteComponente> ajustes;
};

// Every component of the module, in the module's order. None is activated by this program.
const QList<TComponenteDispositivo>& ComponentesDispositivos();

// The value of one setting of one component; empty when either is not in the table.
QString AjusteComponente(const QString& componente, const QString& ajuste);
