#pragma once

// A character device under /dev/ standing for a receipt printer: a pseudo-terminal in raw mode
// (bytes pass unchanged) whose other side a thread reads as a printer takes paper, or leaves
// unread, as a printer that stopped taking it.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class DispositivoTeste {
public:
    enum class Modo { Le, NaoLe };

    explicit DispositivoTeste(Modo modo = Modo::Le) {
        mLeitura = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (mLeitura < 0 || ::grantpt(mLeitura) != 0 || ::unlockpt(mLeitura) != 0 ||
            ::pipe2(mFim, O_CLOEXEC) != 0) {
            return;
        }
        // Held open so that the raw mode stays while the program opens and closes the device.
        mAberto = ::open(::ptsname(mLeitura), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios modo_{};
        if (mAberto < 0 || ::tcgetattr(mAberto, &modo_) != 0) {
            return;
        }
        ::cfmakeraw(&modo_);
        ::tcsetattr(mAberto, TCSANOW, &modo_);
        mCaminho = QString::fromLocal8Bit(::ptsname(mLeitura));
        if (modo == Modo::Le) {
            mLinha = std::thread([this] { recebe(); });
        }
    }
    DispositivoTeste(const DispositivoTeste&) = delete;
    DispositivoTeste& operator=(const DispositivoTeste&) = delete;
    ~DispositivoTeste() {
        if (mLinha.joinable()) {
            [[maybe_unused]] const ssize_t n = ::write(mFim[1], "x", 1);
            mLinha.join();
        }
        for (const int fd : {mAberto, mLeitura, mFim[0], mFim[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    // Empty when no pseudo-terminal could be made.
    const QString& caminho() const { return mCaminho; }

    // The bytes written to the device until they are `quantos` (or 5 s passed without a new one),
    // taken out of what was read.
    QByteArray le(qsizetype quantos) {
        return leAte([quantos](const QByteArray& b) { return b.size() >= quantos; });
    }
    // The same, until what was read is complete.
    template <typename Completo> QByteArray leAte(Completo completo) {
        std::unique_lock trava(mTrava);
        qsizetype antes = -1;
        while (!completo(mLidos) && antes != mLidos.size()) {
            antes = mLidos.size();
            mChegou.wait_for(trava, std::chrono::seconds(5));
        }
        return std::exchange(mLidos, {});
    }

private:
    void recebe() {
        char bloco[4096];
        pollfd p[2]{{mLeitura, POLLIN, 0}, {mFim[0], POLLIN, 0}};
        while (::poll(p, 2, -1) > 0 && p[1].revents == 0) {
            const ssize_t n = ::read(mLeitura, bloco, sizeof bloco);
            if (n <= 0) {
                break;
            }
            {
                const std::lock_guard trava(mTrava);
                mLidos.append(bloco, n);
            }
            mChegou.notify_all();
        }
    }

    int mLeitura = -1;
    int mAberto = -1;
    int mFim[2]{-1, -1};
    QString mCaminho;
    std::thread mLinha;
    std::mutex mTrava;
    std::condition_variable mChegou;
    QByteArray mLidos;
};
