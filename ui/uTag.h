#pragma once

// A whole number a window keeps on a control for its own rules (0 unless set), for example a
// frame button that HabilitaBotoes must leave alone, or a grid that has the focus.
class QObject;

int Tag(const QObject* objeto);
void DefineTag(QObject* objeto, int tag);
