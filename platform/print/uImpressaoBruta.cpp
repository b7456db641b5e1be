/*
 * Routes a printer's name, as InterpretaImpressora reads it, to the device, network or CUPS
 * sender, and tells whether that destination can be addressed.
 */
#include "platform/print/uImpressaoBruta.h"

#include "platform/print/uEnderecoImpressora.h"
#include "platform/print/uImpressaoCups.h"
#include "platform/print/uImpressaoDireta.h"

bool ExisteImpressora(const QString& nomeImpressora) {
    const EnderecoImpressora e = InterpretaImpressora(nomeImpressora);
    // A blank name trims to empty and reads as a CUPS queue with no destination, so it is no
    // printer.
    if (e.destino.isEmpty()) {
        return false;
    }
    switch (e.tipo) {
    case EnderecoImpressora::Tipo::Dispositivo:
        return ExisteDispositivo(e.destino);
    case EnderecoImpressora::Tipo::Rede:
        // A network address counts as present without any attempt to connect to it.
        return true;
    case EnderecoImpressora::Tipo::Cups:
        break;
    }
    return ExisteFilaCups(e.destino);
}

QString ImprimeBruto(const QString& nomeImpressora, const QByteArray& bytes,
                     const QString& nomeDocumento, TrabalhoCups* trabalhoCups,
                     bool* talvezImpresso) {
    const EnderecoImpressora e = InterpretaImpressora(nomeImpressora);
    EnvioDireto envio;
    switch (e.tipo) {
    case EnderecoImpressora::Tipo::Dispositivo:
        envio = EscreveDispositivo(e.destino, bytes);
        break;
    case EnderecoImpressora::Tipo::Rede:
        envio = EnviaPelaRede(e.destino, e.porta, bytes);
        break;
    case EnderecoImpressora::Tipo::Cups:
        // A CUPS send sets only the reason, so talvezImpresso keeps whatever EnvioDireto starts
        // with.
        envio.motivo = ImprimeNaFilaCups(e.destino, bytes, nomeDocumento, trabalhoCups);
        break;
    }
    if (talvezImpresso != nullptr) {
        *talvezImpresso = envio.talvezImpresso;
    }
    return envio.motivo;
}
