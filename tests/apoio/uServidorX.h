#pragma once

// A private X server (Xvfb) on a free display, for as long as the object lives. tela() is empty
// when Xvfb is missing or did not start.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class ServidorX {
public:
    ServidorX() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            return;
        }
        mXvfb.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (mXvfb.waitForReadyRead(10000)) {
            mTela = QStringLiteral(":") + QString::fromLatin1(mXvfb.readLine().trimmed());
        }
    }
    ~ServidorX() {
        mXvfb.terminate();
        mXvfb.waitForFinished(5000);
    }
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    QString tela() const { return mTela; }

private:
    QProcess mXvfb;
    QString mTela;
};
