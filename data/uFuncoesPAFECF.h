#pragma once

// The terminal's fiscal configuration (PAFECF): ArqVerifica.ini, or the fiscal printer's row of
// config_pdv when the file is missing, with the number formats that follow from it.
#include <QString>

namespace dataset {
class ClientDataSet;
}

// Number of fuel nozzles registered in bicos_abastec.
int QuantidadeBicos();

class TFuncoesPAF {
public:
    // Every field empty, zero or false. LeArquivoINI refills tabelaBicos with the nozzles of the
    // file.
    explicit TFuncoesPAF(dataset::ClientDataSet& tabelaBicos);

    // Reads ArqVerifica.ini of the program's folder; without the file, the printer settings of
    // config_pdv and fixed values. Database and file errors are thrown as fb::Erro.
    void LeArquivoINI();
    // The first row of config_pdv into the ECF fields; nothing changes when there is no row.
    void CapturaConfigECFBanco();

    // [PAFECF]: the fiscal printer
    QString gSerial;
    QString gGT;
    int gModeloECF = 0;
    QString gPortaECF;
    int gBaudRateECF = 0;
    int gDataBitsECF = 0;
    int gParityECF = 0;
    int gStopBitsECF = 0;
    int gHandShakingECF = 0;
    bool gHardFlowECF = false;
    bool gSoftFlowECF = false;
    QString gCaixa; // the terminal number
    QString gPathArqMenu;

    // [BALANCA]: the checkout scale
    int gModeloBal = 0;
    int gHandShake = 0;
    int gParity = 0;
    int gStopBits = 0;
    int gDataBits = 0;
    int gBaudRate = 0;
    QString gPortaBal;
    QString gDigito;
    bool gBalAtiva = false;
    int gNumDigito = 0;

    // [FORMAPAGTO]: payment forms
    QString gDINHEIRO;
    QString gCARTAO;
    QString gCHEQUE;
    QString gNP;
    QString gCARNE;
    QString gBOLETO;
    QString gOUTROS;
    QString gCONVENIO;

    // [TEF]: the payment terminal
    bool gTEF = false;
    QString gPathTEF;
    int gCartoes = 0;
    int sContaCER = 0;
    bool sTEFViaUnica = false;
    int sTipoTef = 0;
    bool gVerEstadoECF = false;

    // [RSA]
    QString gChavePub;
    QString gChavePriv;

    // [GERAL]
    bool gDAVPV = false;
    bool gPosto = false;
    bool gRestaurante = false;
    int gDecimais = 0;
    QString gCodNacional;
    double gValorSangria = 0;
    int gIndiceGerencial = 0;
    int gIndiceIdentifica = 0;
    int gIndiceParametro = 0;
    int gIndiceAbastec = 0;
    int gIndiceEncerrante = 0;
    int gIndiceNFCe = 0;
    int gIndiceMesaAbr = 0;
    int gIndiceConfMesa = 0;
    int gIndiceTransfMesa = 0;
    int gIndiceAfericao = 0;
    int gIndiceEstFisico = 0;
    int gIndicePerdaCom = 0;
    int gIndiceRetCom = 0;
    int gIndiceSemCom = 0;
    int gIndicePerdaEst = 0;
    int gIndiceDescontinua = 0;
    bool gGerFechaCaixa = false;
    bool gLXFechaCaixa = false;
    int gAbastCupom = 0;
    QString gVLEnvio;
    QString gVLResposta;
    QString gUFAlternada;
    bool gArqTXTDav = false;
    bool gTXTAutomatico = false;
    bool gTipoConsulta = false;
    bool gAgrupaVenda = false;

    // Derived from gDecimais by every read of the file: "0.00" and "###,###,###,##0.00" for 2.
    QString gFormatoDec;
    QString gMascaraDec;

    // The fiscal printer's counters last captured; a new fiscal-document row takes them.
    int gCOO = 0;
    int gGNF = 0;
    int gGRG = 0;
    int gCDC = 0;

    QString ArqTemp; // exchange file of the payment terminal, set by the main window

    // The fiscal-document and technical-data views of DmTrevalo.
    dataset::ClientDataSet* sCdsControleDoc = nullptr;
    dataset::ClientDataSet* sCdsDadosTecnico = nullptr;

private:
    class Leitor;

    void leECF(const Leitor& ini);
    void leBalanca(const Leitor& ini);
    void leFormasPagamento(const Leitor& ini);
    void leTEF(const Leitor& ini);
    void leGeral(const Leitor& ini);
    void leBicos(const Leitor& ini);
    void calculaFormatos();

    dataset::ClientDataSet& mTabelaBicos;
};
