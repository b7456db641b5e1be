/*
 * Loads the terminal's fiscal settings into the public fields. LeArquivoINI opens ArqVerifica.ini
 * through Leitor and runs one reader per section. leGeral runs before calculaFormatos because the
 * formats come from gDecimais, and leBicos also asks bicos_abastec how many nozzle entries to
 * read. Without the file, CapturaConfigECFBanco takes the printer settings from config_pdv and a
 * few fields get fixed values. Scrambled entries pass through CriptografaTexto with the system's
 * password key.
 */
#include "data/uFuncoesPAFECF.h"

#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "lib/uFormatacao.h"
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "lib/uRotinas.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"

#include <QFileInfo>

namespace {

// Blanks and control characters at both ends removed, as a Windows program trims.
QString apara(const QString& texto) {
    // Any code unit up to the space (0 to 32) counts as blank: "\t 12A \r\n" gives "12A", and an
    // empty or all-blank text gives an empty one.
    const auto branco = [](QChar c) { return c.unicode() <= u' '; };
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && branco(texto[inicio])) {
        ++inicio;
    }
    // The fim > inicio test keeps the two scans from crossing, so sliced never gets a negative
    // length.
    while (fim > inicio && branco(texto[fim - 1])) {
        --fim;
    }
    return texto.sliced(inicio, fim - inicio);
}

QString desembaralha(const QString& texto) {
    // The stored text goes in as it is; each caller chooses whether to trim before unscrambling
    // (GTECF) or after (Serial).
    return CriptografaTexto(texto, AjustesSistema().chaveSenha);
}

} // namespace

// ArqVerifica.ini, read as the fiscal tools write it: numbers in decimal (or "0x" hexadecimal),
// flags as numbers (0 false), a decimal number with the decimal comma (a dot is accepted too).
class TFuncoesPAF::Leitor {
public:
    explicit Leitor(const QString& caminho)
        : mIni(abre(caminho)) {}

    QString texto(const QString& secao, const QString& chave, const QString& padrao = {}) const {
        return mIni.leTexto(secao, chave, padrao);
    }
    int inteiro(const QString& secao, const QString& chave, int padrao) const {
        return mIni.leInteiro(secao, chave, padrao);
    }
    bool booleano(const QString& secao, const QString& chave, bool padrao) const {
        // The default goes in as 1 or 0, so an absent key keeps it; any nonzero number, such as 2
        // or -1, reads as true.
        return mIni.leInteiro(secao, chave, padrao ? 1 : 0) != 0;
    }
    double real(const QString& secao, const QString& chave, double padrao) const {
        // Read as text and parsed with the decimal comma, so "12,5" is 12.5; an absent key gives
        // an empty text, which, like any text that does not parse, yields padrao.
        return StrToFloatBR(texto(secao, chave)).value_or(padrao);
    }
    QString embaralhado(const QString& secao, const QString& chave) const {
        return desembaralha(texto(secao, chave));
    }

private:
    // A std::runtime_error from opening the file is rethrown as fb::Erro, the type LeArquivoINI's
    // callers handle for database errors too.
    static ArquivoIni abre(const QString& caminho) {
        try {
            return ArquivoIni(caminho);
        } catch (const std::runtime_error& e) {
            throw fb::Erro(QString::fromUtf8(e.what()));
        }
    }

    ArquivoIni mIni;
};

int QuantidadeBicos() {
    // A count query gives one row, so the value is the number of nozzle rows; a null result would
    // turn into 0 through toInt.
    return ConsultaValor(QStringLiteral("select count(x.id) from bicos_abastec x")).toInt();
}

TFuncoesPAF::TFuncoesPAF(dataset::ClientDataSet& tabelaBicos)
    : mTabelaBicos(tabelaBicos) {}

void TFuncoesPAF::LeArquivoINI() {
    const QString caminho = CaminhoPrograma(QStringLiteral("ArqVerifica.ini"));
    // Without the file only the ECF fields, the serial, the GT and three flags are set. The return
    // skips calculaFormatos and leBicos, so gFormatoDec, gMascaraDec and the nozzle table keep
    // whatever they held.
    if (!QFileInfo::exists(caminho)) {
        CapturaConfigECFBanco();
        gSerial.clear();
        gGT = QStringLiteral("0");
        gDAVPV = true;
        gPosto = true;
        gRestaurante = true;
        return;
    }
    const Leitor ini(caminho);
    leECF(ini);
    leBalanca(ini);
    leFormasPagamento(ini);
    leTEF(ini);
    leGeral(ini);
    leBicos(ini);
    // Last, so the formats follow the gDecimais that leGeral has just range-checked.
    calculaFormatos();
}

void TFuncoesPAF::CapturaConfigECFBanco() {
    dataset::Query query({QStringLiteral("select * from config_pdv")}, gConexao);
    dataset::Provider provider(query);
    dataset::ClientDataSet config(provider);
    config.abre();
    // With no row every ECF field keeps its value; otherwise only the current row is read.
    if (config.vazio()) {
        return;
    }
    gPortaECF = config.texto(QStringLiteral("PORTA"));
    gModeloECF = config.inteiro(QStringLiteral("MODELO"));
    gBaudRateECF = config.inteiro(QStringLiteral("BAUDRATE"));
    gDataBitsECF = config.inteiro(QStringLiteral("DATABITS"));
    gParityECF = config.inteiro(QStringLiteral("PARITY"));
    gStopBitsECF = config.inteiro(QStringLiteral("STOPBITS"));
    gHandShakingECF = config.inteiro(QStringLiteral("HANDSHAKING"));
    // Flow control is stored as a number; any nonzero value means enabled.
    gHardFlowECF = config.inteiro(QStringLiteral("HARDFLOW")) != 0;
    gSoftFlowECF = config.inteiro(QStringLiteral("SOFTFLOW")) != 0;
}

void TFuncoesPAF::leECF(const Leitor& ini) {
    const QString s = QStringLiteral("PAFECF");
    // The serial is unscrambled first and then trimmed, while the GT on the next line is trimmed
    // before it is unscrambled.
    gSerial = apara(ini.embaralhado(s, QStringLiteral("Serial")));
    gGT = desembaralha(apara(ini.texto(s, QStringLiteral("GTECF"))));
    gModeloECF = ini.inteiro(s, QStringLiteral("Modelo"), 0);
    gPortaECF = ini.texto(s, QStringLiteral("Porta"));
    // Each default applies only when its key is absent: 9600 baud, 8 data bits, handshaking 2 and
    // hardware flow on.
    gBaudRateECF = ini.inteiro(s, QStringLiteral("BaudRate"), 9600);
    gDataBitsECF = ini.inteiro(s, QStringLiteral("DataBitsECF"), 8);
    gParityECF = ini.inteiro(s, QStringLiteral("ParityECF"), 0);
    gStopBitsECF = ini.inteiro(s, QStringLiteral("StopBitsECF"), 0);
    gHandShakingECF = ini.inteiro(s, QStringLiteral("HandShakingECF"), 2);
    gHardFlowECF = ini.booleano(s, QStringLiteral("HardFlowECF"), true);
    gSoftFlowECF = ini.booleano(s, QStringLiteral("SoftFlowECF"), false);
    gCaixa = ini.texto(s, QStringLiteral("CAIXA"));
    gPathArqMenu = ini.texto(s, QStringLiteral("PATHMENUFISCAL"));
}

void TFuncoesPAF::leBalanca(const Leitor& ini) {
    const QString s = QStringLiteral("BALANCA");
    gModeloBal = ini.inteiro(s, QStringLiteral("MODELO"), 0);
    gHandShake = ini.inteiro(s, QStringLiteral("HANDSHAKE"), 0);
    gParity = ini.inteiro(s, QStringLiteral("PARITY"), 0);
    gStopBits = ini.inteiro(s, QStringLiteral("STOPBITS"), 0);
    gDataBits = ini.inteiro(s, QStringLiteral("DATABITIS"), 0);
    gBaudRate = ini.inteiro(s, QStringLiteral("BAUDRATE"), 0);
    gPortaBal = ini.texto(s, QStringLiteral("PORTASERIAL"));
    gDigito = ini.texto(s, QStringLiteral("DIGITOVERIFICADOR"));
    gBalAtiva = ini.booleano(s, QStringLiteral("ATIVA"), false);
    gNumDigito = ini.inteiro(s, QStringLiteral("NUMDIGITOSCODIGO"), 5);
}

void TFuncoesPAF::leFormasPagamento(const Leitor& ini) {
    const QString s = QStringLiteral("FORMAPAGTO");
    gDINHEIRO = ini.texto(s, QStringLiteral("DINHEIRO"));
    gCARTAO = ini.texto(s, QStringLiteral("CARTAO"));
    gCHEQUE = ini.texto(s, QStringLiteral("CHEQUE"));
    gNP = ini.texto(s, QStringLiteral("NP"));
    gCARNE = ini.texto(s, QStringLiteral("CARNE"));
    gBOLETO = ini.texto(s, QStringLiteral("BOLETO"));
    gOUTROS = ini.texto(s, QStringLiteral("OUTROS"));
    gCONVENIO = ini.texto(s, QStringLiteral("CONVENIO"));
}

void TFuncoesPAF::leTEF(const Leitor& ini) {
    const QString s = QStringLiteral("TEF");
    gTEF = ini.booleano(s, QStringLiteral("TEF"), false);
    gPathTEF = ini.texto(s, QStringLiteral("PathTEFDial"), QStringLiteral("C:\\Tef_Dial\\"));
    gCartoes = ini.inteiro(s, QStringLiteral("NumCartoes"), 0);
    sContaCER = ini.inteiro(s, QStringLiteral("CER"), 0);
    sTEFViaUnica = ini.booleano(s, QStringLiteral("VIAS"), true);
    sTipoTef = ini.inteiro(s, QStringLiteral("TIPOTEF"), 0);
    gVerEstadoECF = ini.booleano(s, QStringLiteral("VERESTADOECF"), true);
    // The RSA keys come from their own section, read here as plain text along with the TEF
    // settings.
    gChavePub = ini.texto(QStringLiteral("RSA"), QStringLiteral("CHAVEPUB"));
    gChavePriv = ini.texto(QStringLiteral("RSA"), QStringLiteral("CHAVEPRIV"));
}

void TFuncoesPAF::leGeral(const Leitor& ini) {
    const QString s = QStringLiteral("GERAL");
    gDAVPV = ini.booleano(s, QStringLiteral("DAVPV"), false);
    gPosto = ini.booleano(s, QStringLiteral("POSTO"), false);
    gRestaurante = ini.booleano(s, QStringLiteral("RESTAURANTE"), false);
    // More decimals than a double carries make no format, and a huge number would ask for that
    // many zeros at every read: such a value counts as absent.
    constexpr int kMaximoDecimais = 6;
    gDecimais = ini.inteiro(s, QStringLiteral("DECIMAIS"), 2);
    // DECIMAIS=9 or -1 falls back to 2, the same as an absent key; 0 to 6 are kept as read.
    if (gDecimais < 0 || gDecimais > kMaximoDecimais) {
        gDecimais = 2;
    }
    gCodNacional = ini.texto(s, QStringLiteral("CNIEE"), QStringLiteral("0"));
    gValorSangria = ini.real(s, QStringLiteral("VALOR_SANGRIA"), 0);
    // Every index key defaults to 0 when absent.
    const auto indice = [&](const char* chave) { return ini.inteiro(s, QLatin1String(chave), 0); };
    gIndiceGerencial = indice("INDICE_GERENCIAL");
    gIndiceIdentifica = indice("INDICE_IDENTIFICACAO");
    gIndiceParametro = indice("INDICE_PARAMETRO");
    gIndiceAbastec = indice("INDICE_ABASTEC");
    gIndiceEncerrante = indice("INDICE_ENCERRANTE");
    gIndiceNFCe = indice("INDICE_NFCE");
    gIndiceMesaAbr = indice("INDICE_MESA_ABR");
    gIndiceConfMesa = indice("INDICE_CONF_MESA");
    gIndiceTransfMesa = indice("INDICE_TRANSF_MESA");
    gIndiceAfericao = indice("INDICE_AFERICAO");
    gIndiceEstFisico = indice("INDICE_ESTFISICO");
    gIndicePerdaCom = indice("INDICE_PERCACOM");
    gIndiceRetCom = indice("INDICE_RETCOM");
    gIndiceSemCom = indice("INDICE_SEMCOM");
    gIndicePerdaEst = indice("INDICE_PERDAEST");
    gIndiceDescontinua = indice("INDICE_DESCONTINUA");
    gGerFechaCaixa = ini.booleano(s, QStringLiteral("GER_FECHAR_CAIXA"), false);
    gLXFechaCaixa = ini.booleano(s, QStringLiteral("LX_FECHAR_CAIXA"), false);
    gAbastCupom = ini.inteiro(s, QStringLiteral("ABAST_CUPOM"), 2);
    gVLEnvio = ini.texto(s, QStringLiteral("VIDALINK_ENVIO"));
    gVLResposta = ini.texto(s, QStringLiteral("VIDALINK_RESPOSTA"));
    gUFAlternada = ini.texto(s, QStringLiteral("UF_ALTERNADA"));
    gArqTXTDav = ini.booleano(s, QStringLiteral("ARQ_TXT_DAV"), false);
    gTXTAutomatico = ini.booleano(s, QStringLiteral("TXT_AUTOMATICO"), false);
    gTipoConsulta = ini.booleano(s, QStringLiteral("TIPO_CONSULTA"), false);
    gAgrupaVenda = ini.booleano(s, QStringLiteral("AGRUPA_VENDA"), false);
}

// Nozzle n of section POSTO: TANQUE_n, BOMBA_n and BICO_n, each scrambled. Only as many entries
// as bicos_abastec has rows are read; an entry whose tank or pump has no digit (or more digits
// than an integer holds) is skipped.
void TFuncoesPAF::leBicos(const Leitor& ini) {
    const QString s = QStringLiteral("POSTO");
    // The dataset is created anew before any row is added, so the nozzles of an earlier read are
    // dropped.
    mTabelaBicos.criaDataSet();
    // A count of 0 or less runs no loop and leaves the new dataset empty.
    const int quantidade = QuantidadeBicos();
    for (int n = 1; n <= quantidade; ++n) {
        const QString tanque =
            SomenteNumeros(ini.embaralhado(s, QStringLiteral("TANQUE_%1").arg(n)));
        const QString bomba = SomenteNumeros(ini.embaralhado(s, QStringLiteral("BOMBA_%1").arg(n)));
        const QString bico = ini.embaralhado(s, QStringLiteral("BICO_%1").arg(n));
        bool tanqueOk = false;
        bool bombaOk = false;
        // After SomenteNumeros, toInt fails on an empty text or on digits beyond int range; in
        // that case no row is appended for this n and the loop moves on.
        const int numeroTanque = tanque.toInt(&tanqueOk);
        const int numeroBomba = bomba.toInt(&bombaOk);
        if (!tanqueOk || !bombaOk) {
            continue;
        }
        mTabelaBicos.acrescenta();
        mTabelaBicos.define(QStringLiteral("TANQUE"), numeroTanque);
        mTabelaBicos.define(QStringLiteral("BOMBA"), numeroBomba);
        // The nozzle text is cut to the BICO field's size so the posted value fits its column.
        mTabelaBicos.define(QStringLiteral("BICO"),
                            bico.left(mTabelaBicos.campo(QStringLiteral("BICO")).tamanho));
        mTabelaBicos.posta();
    }
}

void TFuncoesPAF::calculaFormatos() {
    // QString(n, '0') repeats the zero: 3 decimals give "0.000", and 0 gives "0.".
    gFormatoDec = QStringLiteral("0.") + QString(gDecimais, u'0');
    switch (gDecimais) {
    case 2:
        gMascaraDec = QStringLiteral("###,###,###,##0.00");
        break;
    case 3:
        gMascaraDec = QStringLiteral("###,###,###,###0.000");
        break;
    case 4:
        gMascaraDec = QStringLiteral("###,###,###,####0.0000");
        break;
    case 5:
        gMascaraDec = QStringLiteral("###,###,###,#####0.00000");
        break;
    // For 0, 1 and 6 decimals no mask is set, so gMascaraDec keeps its previous value (empty on a
    // fresh object).
    default:
        break;
    }
}
