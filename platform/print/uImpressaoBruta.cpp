#include "platform/print/uImpressaoBruta.h"

#include "platform/print/uEnderecoImpressora.h"
#include "platform/print/uImpressaoCups.h"
#include "platform/print/uImpressaoDireta.h"

#include <QFileInfo>

bool ExisteImpressora(const QString& nomeImpressora) {
    const EnderecoImpressora e = InterpretaImpressora(nomeImpressora);
    if (e.destino.isEmpty()) {
        return false;
    }
    switch (e.tipo) {
    case EnderecoImpressora::Tipo::Dispositivo:
        return QFileInfo::exists(e.destino);
    case EnderecoImpressora::Tipo::Rede:
        return true;
    case EnderecoImpressora::Tipo::Cups:
        break;
    }
    return ExisteFilaCups(e.destino);
}

QString ImprimeBruto(const QString& nomeImpressora, const QByteArray& bytes,
                     const QString& nomeDocumento, TrabalhoCups* trabalhoCups) {
    const EnderecoImpressora e = InterpretaImpressora(nomeImpressora);
    switch (e.tipo) {
    case EnderecoImpressora::Tipo::Dispositivo:
        return EscreveDispositivo(e.destino, bytes);
    case EnderecoImpressora::Tipo::Rede:
        return EnviaPelaRede(e.destino, e.porta, bytes);
    case EnderecoImpressora::Tipo::Cups:
        break;
    }
    return ImprimeNaFilaCups(e.destino, bytes, nomeDocumento, trabalhoCups);
}
