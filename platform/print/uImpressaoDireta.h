#pragma once

// Raw bytes straight to a receipt printer: its network port or its device file.
#include <QByteArray>
#include <QString>

// Empty when every byte was written; otherwise the reason.
QString EnviaPelaRede(const QString& host, quint16 porta, const QByteArray& bytes);
QString EscreveDispositivo(const QString& caminho, const QByteArray& bytes);
