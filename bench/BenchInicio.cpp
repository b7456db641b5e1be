// Start-up of the real program on the demo database under the offscreen platform: time from
// process start to the main window shown and to the login window ready, and its memory then.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <stdexcept>

namespace {

// Limit in milliseconds for each wait on a program mark, and for the program's exit after it is
// killed.
constexpr int kEsperaMs = 30000;

// The program's folder: config.ini pointing at a demo database made by criabanco.
class PastaDemo {
public:
    // Builds the demo database with criabanco and throws if its exit code is not 0, which stops
    // the benchmark before any run.
    PastaDemo() {
        const QString banco = mPasta.filePath(QStringLiteral("Dados/DADOS.GDB"));
        if (QProcess::execute(QStringLiteral(CM_CRIABANCO), {banco, QStringLiteral("--demo")}) !=
            0) {
            throw std::runtime_error("criabanco --demo failed");
        }
        QFile config(mPasta.filePath(QStringLiteral("config.ini")));
        if (!config.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("config.ini not written");
        }
        config.write("[DADOS]\nPATH=" + banco.toUtf8() + "\nUSUARIO=SYSDBA\n");
    }
    QString caminho() const { return mPasta.path(); }

private:
    // The temporary folder lives as long as this object, so the database and config.ini stay for
    // every iteration.
    QTemporaryDir mPasta;
};

// Resident memory of a running process, in megabytes.
double memoriaMb(qint64 pid) {
    // Reads the Linux process status file; if it cannot be opened the result is 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& linha : status.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:")) {
            // VmRSS is given in kB, so "VmRSS:   51200 kB" gives 51200 / 1024 = 50 MB.
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

// Waits for the program's next stderr line naming `marca`; the milliseconds since `relogio`.
double esperaMarca(QProcess& programa, const QElapsedTimer& relogio, const QByteArray& marca) {
    while (relogio.elapsed() < kEsperaMs) {
        while (programa.canReadLine()) {
            // The space after the mark keeps "login" from matching a longer name that starts with
            // it.
            if (programa.readLine().startsWith(marca + ' ')) {
                return static_cast<double>(relogio.nsecsElapsed()) / 1e6;
            }
        }
        // Gives up only when no output came within 200 ms and the program has already ended;
        // otherwise it waits until the time limit.
        if (!programa.waitForReadyRead(200) && programa.state() == QProcess::NotRunning) {
            break;
        }
    }
    throw std::runtime_error("no '" + marca.toStdString() + "' mark from the program");
}

void BM_Inicio(benchmark::State& state) {
    const PastaDemo pasta;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("CONTROLE_MESAS_PASTA"), pasta.caminho());
    ambiente.insert(QStringLiteral("CONTROLE_MESAS_MARCAS"), QStringLiteral("1"));
    double login = 0;
    double memoria = 0;
    for (auto _ : state) {
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        // canReadLine and readLine in esperaMarca then read the program's stderr.
        programa.setReadChannel(QProcess::StandardError);
        QElapsedTimer relogio;
        relogio.start();
        programa.start(QStringLiteral(CM_PROGRAMA), QStringList{});
        try {
            // The main window's time is the iteration time, converted from milliseconds to the
            // seconds that manual timing takes.
            state.SetIterationTime(esperaMarca(programa, relogio, "janela-principal") / 1000);
            // Timed from the same process start, so this also includes the time to the main
            // window.
            login += esperaMarca(programa, relogio, "login");
            memoria += memoriaMb(programa.processId());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        // The program is killed and reaped in every iteration, failed or not, so the next start
        // begins fresh.
        programa.kill();
        programa.waitForFinished(kEsperaMs);
        if (state.error_occurred()) {
            break;
        }
    }
    // kAvgIterations divides the summed times and memory by the iteration count, for example by 3.
    state.counters["login_ms"] = benchmark::Counter(login, benchmark::Counter::kAvgIterations);
    state.counters["rss_MB"] = benchmark::Counter(memoria, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Inicio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
