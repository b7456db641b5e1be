#include "platform/print/uImpressaoCups.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cups/cups.h>
#include <iterator>

namespace {

// The spooler's last answer after a sentence in Portuguese that says what it means.
QString motivoDoSpooler() {
    const QString resposta = QString::fromUtf8(cupsLastErrorString());
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("Impressora não encontrada: %1").arg(resposta);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("A fila da impressora não aceita pedidos: %1").arg(resposta);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("Sistema de impressão indisponível: %1").arg(resposta);
    default:
        return QStringLiteral("O sistema de impressão recusou o pedido: %1").arg(resposta);
    }
}

QByteArray uriFila(const QByteArray& nome) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", nome.constData());
    return uri;
}

// Why a stopped (disabled) queue would hold the job instead of printing it: our sentence, then the
// reason it was stopped with, or the queue's name when none was given. Empty when the queue is
// not stopped.
QString motivoFilaParada(const QByteArray& nome) {
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriFila(nome).constData());
    ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    QString motivo;
    ipp_attribute_t* estado = ippFindAttribute(resposta, "printer-state", IPP_TAG_ENUM);
    if (estado != nullptr && ippGetInteger(estado, 0) == IPP_PSTATE_STOPPED) {
        ipp_attribute_t* mensagem =
            ippFindAttribute(resposta, "printer-state-message", IPP_TAG_TEXT);
        const char* texto = mensagem != nullptr ? ippGetString(mensagem, 0, nullptr) : nullptr;
        motivo = QStringLiteral("Fila da impressora parada: %1")
                     .arg(texto != nullptr && *texto != '\0'
                              ? QString::fromUtf8(texto)
                              : QStringLiteral("fila \"%1\"").arg(QString::fromUtf8(nome)));
    }
    ippDelete(resposta);
    return motivo;
}

// The connection jobs are followed on, one for each thread. The spooler closes it when it stops:
// found closed while jobs were being followed, the spooler may have been restarted and be sending
// again from their start the jobs it was printing. One left idle a while is closed by the spooler
// anyway, and says nothing.
class ConexaoAcompanhamento {
public:
    ~ConexaoAcompanhamento() { httpClose(mHttp); }
    // Null when the spooler cannot be reached; `fechada` tells that the spooler closed the
    // connection since it was last used, a moment ago.
    http_t* abre(bool& fechada) {
        // Nothing is asked between two uses: a connection with something to read was closed.
        const bool lida = mHttp != nullptr && httpWait(mHttp, 0) != 0;
        fechada = lida && mUso.isValid() && !mUso.hasExpired(kMsOcioso);
        if (lida) {
            httpClose(mHttp);
            mHttp = nullptr;
        }
        if (mHttp == nullptr) {
            mHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kMsConexao, nullptr);
        }
        mUso.start();
        return mHttp;
    }

private:
    static constexpr int kMsConexao = 5000;
    // Far more than the agent waits between two questions while it follows a job.
    static constexpr int kMsOcioso = 10000;
    http_t* mHttp = nullptr;
    QElapsedTimer mUso;
};

} // namespace

bool ExisteFilaCups(const QString& fila) {
    cups_dest_t* destinos = nullptr;
    const int quantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    const QByteArray nome = fila.toUtf8();
    const bool existe = cupsGetDest(nome.constData(), nullptr, quantos, destinos) != nullptr;
    cupsFreeDests(quantos, destinos);
    return existe;
}

QString ImprimeNaFilaCups(const QString& fila, const QByteArray& bytes,
                          const QString& nomeDocumento, TrabalhoCups* trabalho) {
    if (const QString parada = motivoFilaParada(fila.toUtf8()); !parada.isEmpty()) {
        return parada;
    }
    return EnviaNaFilaCups(fila, bytes, nomeDocumento, trabalho);
}

QString EnviaNaFilaCups(const QString& fila, const QByteArray& bytes, const QString& nomeDocumento,
                        TrabalhoCups* trabalho) {
    const QByteArray nome = fila.toUtf8();
    const QByteArray titulo = nomeDocumento.toUtf8();
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo.constData(), 0, nullptr);
    if (job == 0) {
        return motivoDoSpooler();
    }
    QString motivo;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, titulo.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        motivo = motivoDoSpooler();
    } else {
        const bool escrito = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                                  size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
        // The document is finished in any case: the spooler's answer comes with it.
        const bool terminado =
            cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) == IPP_STATUS_OK;
        if (escrito && terminado) {
            if (trabalho != nullptr) {
                *trabalho = {fila, job};
            }
            return {};
        }
        motivo = motivoDoSpooler();
    }
    cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
    return motivo;
}

EstadoTrabalhoCups ConsultaTrabalhoCups(const TrabalhoCups& trabalho) {
    static const char* const kPedidos[] = {"job-state", "time-at-processing", "job-state-reasons",
                                           "job-printer-state-message"};
    using Fase = EstadoTrabalhoCups::Fase;
    EstadoTrabalhoCups e;
    thread_local ConexaoAcompanhamento conexao;
    bool fechada = false;
    http_t* http = conexao.abre(fechada);
    if (fechada || http == nullptr) {
        e.motivo = fechada ? QStringLiteral("o spooler fechou a conexão (parado ou reiniciado)")
                           : QStringLiteral("Sistema de impressão indisponível: %1")
                                 .arg(QString::fromUtf8(cupsLastErrorString()));
        return e;
    }
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriFila(trabalho.fila.toUtf8()).constData());
    ippAddInteger(pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", trabalho.id);
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kPedidos)), nullptr, kPedidos);
    ipp_t* resposta = cupsDoRequest(http, pedido, "/");
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        ippDelete(resposta);
        e.fase = Fase::Sumiu;
        e.motivo = QStringLiteral("o spooler não conhece mais o trabalho");
        return e;
    }
    ipp_attribute_t* estado = ippFindAttribute(resposta, "job-state", IPP_TAG_ENUM);
    if (resposta == nullptr || status > IPP_STATUS_OK_EVENTS_COMPLETE || estado == nullptr) {
        ippDelete(resposta);
        e.motivo = motivoDoSpooler();
        return e;
    }
    // Set when the job went to the printer, kept when it is put back to wait.
    if (ipp_attribute_t* inicio =
            ippFindAttribute(resposta, "time-at-processing", IPP_TAG_INTEGER)) {
        e.inicio = ippGetInteger(inicio, 0);
    }
    const char* mensagem = nullptr;
    if (ipp_attribute_t* m =
            ippFindAttribute(resposta, "job-printer-state-message", IPP_TAG_TEXT)) {
        mensagem = ippGetString(m, 0, nullptr);
    }
    if (mensagem != nullptr && *mensagem != '\0') {
        e.motivo = QString::fromUtf8(mensagem);
    } else if (ipp_attribute_t* r =
                   ippFindAttribute(resposta, "job-state-reasons", IPP_TAG_KEYWORD)) {
        QStringList razoes;
        for (int i = 0; i < ippGetCount(r); ++i) {
            const QString razao = QString::fromUtf8(ippGetString(r, i, nullptr));
            if (razao != QLatin1String("none")) {
                razoes << razao;
            }
        }
        e.motivo = razoes.join(QStringLiteral(", "));
    }
    switch (ippGetInteger(estado, 0)) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED:
        e.fase = e.inicio != 0 ? Fase::Interrompido : Fase::Aguardando;
        break;
    case IPP_JSTATE_PROCESSING:
        e.fase = Fase::Imprimindo;
        break;
    case IPP_JSTATE_CANCELED:
        e.fase = Fase::Cancelado;
        break;
    case IPP_JSTATE_ABORTED:
        e.fase = Fase::Abortado;
        break;
    case IPP_JSTATE_COMPLETED:
        e.fase = Fase::Concluido;
        break;
    default:
        break;
    }
    ippDelete(resposta);
    return e;
}

bool CancelaTrabalhoCups(const TrabalhoCups& trabalho) {
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, trabalho.fila.toUtf8().constData(), trabalho.id, 0) ==
           IPP_STATUS_OK;
}
