#pragma once

// The report "Relatório de Cancelamentos": the cancellations of the trail over a range of days.
#include "data/uHistoricoMesas.h"

#include <functional>

class QPainter;
class QWidget;

// Draws the report with the painter, whose device's area is one page's printable area;
// novaPagina moves the device to a fresh page. Answers the number of pages drawn.
int DesenhaRelatorioCancelamentos(QPainter& pintor, const QList<EventoMesa>& cancelamentos,
                                  const QDate& de, const QDate& ate,
                                  const std::function<void()>& novaPagina);

// Reads the cancellations from day de to day ate and shows the report in a print preview, from
// which the user prints it or saves a PDF. Under the offscreen platform, where no window can be
// seen, writes "RelCancelamentos.pdf" in the temporary folder instead.
void MostraRelatorioCancelamentos(const QDate& de, const QDate& ate, QWidget* parent);

// "Relatório de Cancelamentos" from the board: asks the first and the last day (dd/mm/aaaa,
// today offered) and shows the report; a day that is not a date, or a range that ends before
// it starts, is told and nothing is shown.
void PerguntaRelatorioCancelamentos(QWidget* parent);
