#pragma once

// A record of what one process of a run was told, one JSON object a line, each line on the disk
// before the process goes on: a process killed at any moment leaves every line it finished.
#include <QFile>
#include <QJsonObject>
#include <QString>

class Diario {
public:
    // Opens the file to append to; throws std::runtime_error when it cannot.
    explicit Diario(const QString& arquivo);

    // Writes the object as one line and waits until it is on the disk.
    void registra(const QJsonObject& linha);

    // Milliseconds since the epoch, the time every line carries in "t".
    static qint64 agora();

private:
    QFile mArquivo;
};
