#pragma once

// The lines a background worker (the printing agent, the spooler's follower) writes to its
// record, kept for a test that waits for one of them.
#include <QStringList>
#include <QTest>
#include <functional>
#include <mutex>

class RegistroTeste {
public:
    // The callback to hand to the worker; the record must outlive it.
    std::function<void(const QString&)> escritor() {
        return [this](const QString& linha) {
            const std::lock_guard trava(mTrava);
            mLinhas << linha;
        };
    }
    // Waits up to 5 s for a line that holds `texto`.
    bool espera(const QString& texto) {
        for (int i = 0; i < 50; ++i) {
            {
                const std::lock_guard trava(mTrava);
                if (mLinhas.join(QLatin1Char('\n')).contains(texto)) {
                    return true;
                }
            }
            QTest::qWait(100);
        }
        return false;
    }

private:
    std::mutex mTrava;
    QStringList mLinhas;
};
