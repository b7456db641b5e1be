// The terminal's fiscal configuration: ArqVerifica.ini, the config_pdv fallback, the fuel
// nozzles, the number formats, cupom.ini and the creation of the main data module.
#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"
#include "lib/uFormatacao.h"
#include "platform/fb/FbErro.h"
#include "tests/data/uAmbienteDados.h"

#include <functional>

namespace {

// paf is a reference into trevalo. It is declared after trevalo so it binds to an
// already-constructed module.
class FuncoesPAFECF : public AmbienteDados {
protected:
    TDmTrevalo trevalo;
    TFuncoesPAF& paf = trevalo.PAFECF;
};

// One key of ArqVerifica.ini: what the test writes, the field it lands in, and the value read
// when the key is absent.
struct Chave {
    const char* secao;
    // Key name inside secao. Each test writes ArqVerifica.ini from these pairs.
    const char* chave;
    QString escrito;
    // The field value expected after reading escrito.
    QVariant lido;
    // The field value expected when the key is missing, or when a numeric key holds text that is
    // not a number.
    QVariant padrao;
    // Reads the TFuncoesPAF field that the key fills, boxed in a QVariant for comparison.
    std::function<QVariant(const TFuncoesPAF&)> campo;
};

#define CAMPO(nome) [](const TFuncoesPAF& p) { return QVariant(p.nome); }

const QList<Chave>& chaves() {
    // Built on first use and kept for the whole run. Some rows show parsing rules: "0x3" reads as
    // 3, "-1" and any nonzero number read as true, "150,75" reads as 150.75 with a comma decimal,
    // and HardFlowECF, VIAS and VERESTADOECF default to true.
    static const QList<Chave> lista{
        {"PAFECF", "Modelo", "7", 7, 0, CAMPO(gModeloECF)},
        {"PAFECF", "Porta", "COM3", "COM3", QString(), CAMPO(gPortaECF)},
        {"PAFECF", "BaudRate", "115200", 115200, 9600, CAMPO(gBaudRateECF)},
        {"PAFECF", "DataBitsECF", "7", 7, 8, CAMPO(gDataBitsECF)},
        {"PAFECF", "ParityECF", "1", 1, 0, CAMPO(gParityECF)},
        {"PAFECF", "StopBitsECF", "2", 2, 0, CAMPO(gStopBitsECF)},
        {"PAFECF", "HandShakingECF", "0x3", 3, 2, CAMPO(gHandShakingECF)},
        {"PAFECF", "HardFlowECF", "0", false, true, CAMPO(gHardFlowECF)},
        {"PAFECF", "SoftFlowECF", "-1", true, false, CAMPO(gSoftFlowECF)},
        {"PAFECF", "CAIXA", "002", "002", QString(), CAMPO(gCaixa)},
        {"PAFECF", "PATHMENUFISCAL", "C:\\Menu\\", "C:\\Menu\\", QString(), CAMPO(gPathArqMenu)},
        {"BALANCA", "MODELO", "4", 4, 0, CAMPO(gModeloBal)},
        {"BALANCA", "HANDSHAKE", "1", 1, 0, CAMPO(gHandShake)},
        {"BALANCA", "PARITY", "2", 2, 0, CAMPO(gParity)},
        {"BALANCA", "STOPBITS", "1", 1, 0, CAMPO(gStopBits)},
        {"BALANCA", "DATABITIS", "8", 8, 0, CAMPO(gDataBits)},
        {"BALANCA", "BAUDRATE", "4800", 4800, 0, CAMPO(gBaudRate)},
        {"BALANCA", "PORTASERIAL", "COM2", "COM2", QString(), CAMPO(gPortaBal)},
        {"BALANCA", "DIGITOVERIFICADOR", "S", "S", QString(), CAMPO(gDigito)},
        {"BALANCA", "ATIVA", "1", true, false, CAMPO(gBalAtiva)},
        {"BALANCA", "NUMDIGITOSCODIGO", "6", 6, 5, CAMPO(gNumDigito)},
        {"FORMAPAGTO", "DINHEIRO", "01", "01", QString(), CAMPO(gDINHEIRO)},
        {"FORMAPAGTO", "CARTAO", "02", "02", QString(), CAMPO(gCARTAO)},
        {"FORMAPAGTO", "CHEQUE", "03", "03", QString(), CAMPO(gCHEQUE)},
        {"FORMAPAGTO", "NP", "04", "04", QString(), CAMPO(gNP)},
        {"FORMAPAGTO", "CARNE", "05", "05", QString(), CAMPO(gCARNE)},
        {"FORMAPAGTO", "BOLETO", "06", "06", QString(), CAMPO(gBOLETO)},
        {"FORMAPAGTO", "OUTROS", "07", "07", QString(), CAMPO(gOUTROS)},
        {"FORMAPAGTO", "CONVENIO", "Convênio", "Convênio", QString(), CAMPO(gCONVENIO)},
        {"TEF", "TEF", "1", true, false, CAMPO(gTEF)},
        {"TEF", "PathTEFDial", "D:\\TEF\\", "D:\\TEF\\", "C:\\Tef_Dial\\", CAMPO(gPathTEF)},
        {"TEF", "NumCartoes", "3", 3, 0, CAMPO(gCartoes)},
        {"TEF", "CER", "12", 12, 0, CAMPO(sContaCER)},
        {"TEF", "VIAS", "0", false, true, CAMPO(sTEFViaUnica)},
        {"TEF", "TIPOTEF", "2", 2, 0, CAMPO(sTipoTef)},
        {"TEF", "VERESTADOECF", "0", false, true, CAMPO(gVerEstadoECF)},
        {"RSA", "CHAVEPUB", "PUB", "PUB", QString(), CAMPO(gChavePub)},
        {"RSA", "CHAVEPRIV", "PRIV", "PRIV", QString(), CAMPO(gChavePriv)},
        {"GERAL", "DAVPV", "1", true, false, CAMPO(gDAVPV)},
        {"GERAL", "POSTO", "1", true, false, CAMPO(gPosto)},
        {"GERAL", "RESTAURANTE", "1", true, false, CAMPO(gRestaurante)},
        {"GERAL", "DECIMAIS", "3", 3, 2, CAMPO(gDecimais)},
        {"GERAL", "CNIEE", "120101", "120101", "0", CAMPO(gCodNacional)},
        {"GERAL", "VALOR_SANGRIA", "150,75", 150.75, 0.0, CAMPO(gValorSangria)},
        {"GERAL", "INDICE_GERENCIAL", "1", 1, 0, CAMPO(gIndiceGerencial)},
        {"GERAL", "INDICE_IDENTIFICACAO", "2", 2, 0, CAMPO(gIndiceIdentifica)},
        {"GERAL", "INDICE_PARAMETRO", "3", 3, 0, CAMPO(gIndiceParametro)},
        {"GERAL", "INDICE_ABASTEC", "4", 4, 0, CAMPO(gIndiceAbastec)},
        {"GERAL", "INDICE_ENCERRANTE", "5", 5, 0, CAMPO(gIndiceEncerrante)},
        {"GERAL", "INDICE_NFCE", "6", 6, 0, CAMPO(gIndiceNFCe)},
        {"GERAL", "INDICE_MESA_ABR", "7", 7, 0, CAMPO(gIndiceMesaAbr)},
        {"GERAL", "INDICE_CONF_MESA", "8", 8, 0, CAMPO(gIndiceConfMesa)},
        {"GERAL", "INDICE_TRANSF_MESA", "9", 9, 0, CAMPO(gIndiceTransfMesa)},
        {"GERAL", "INDICE_AFERICAO", "10", 10, 0, CAMPO(gIndiceAfericao)},
        {"GERAL", "INDICE_ESTFISICO", "11", 11, 0, CAMPO(gIndiceEstFisico)},
        {"GERAL", "INDICE_PERCACOM", "12", 12, 0, CAMPO(gIndicePerdaCom)},
        {"GERAL", "INDICE_RETCOM", "13", 13, 0, CAMPO(gIndiceRetCom)},
        {"GERAL", "INDICE_SEMCOM", "14", 14, 0, CAMPO(gIndiceSemCom)},
        {"GERAL", "INDICE_PERDAEST", "15", 15, 0, CAMPO(gIndicePerdaEst)},
        {"GERAL", "INDICE_DESCONTINUA", "16", 16, 0, CAMPO(gIndiceDescontinua)},
        {"GERAL", "GER_FECHAR_CAIXA", "1", true, false, CAMPO(gGerFechaCaixa)},
        {"GERAL", "LX_FECHAR_CAIXA", "1", true, false, CAMPO(gLXFechaCaixa)},
        {"GERAL", "ABAST_CUPOM", "1", 1, 2, CAMPO(gAbastCupom)},
        {"GERAL", "VIDALINK_ENVIO", "E:\\env", "E:\\env", QString(), CAMPO(gVLEnvio)},
        {"GERAL", "VIDALINK_RESPOSTA", "E:\\resp", "E:\\resp", QString(), CAMPO(gVLResposta)},
        {"GERAL", "UF_ALTERNADA", "MG", "MG", QString(), CAMPO(gUFAlternada)},
        {"GERAL", "ARQ_TXT_DAV", "1", true, false, CAMPO(gArqTXTDav)},
        {"GERAL", "TXT_AUTOMATICO", "1", true, false, CAMPO(gTXTAutomatico)},
        {"GERAL", "TIPO_CONSULTA", "1", true, false, CAMPO(gTipoConsulta)},
        {"GERAL", "AGRUPA_VENDA", "1", true, false, CAMPO(gAgrupaVenda)},
    };
    return lista;
}

#undef CAMPO

// The file with every key of the list, section by section.
QStringList arquivoCompleto() {
    QStringList linhas;
    QString secao;
    // A header is written only when the section changes from the previous entry. The list is
    // grouped by section, so each header appears once.
    for (const Chave& c : chaves()) {
        if (secao != c.secao) {
            secao = c.secao;
            linhas << "[" + secao + "]";
        }
        linhas << QStringLiteral("%1=%2").arg(c.chave, c.escrito);
    }
    return linhas;
}

} // namespace

TEST_F(FuncoesPAFECF, CadaChaveDoArquivoVaiParaSeuCampo) {
    QStringList linhas = arquivoCompleto();
    // The first line must be the [PAFECF] header, so inserting at positions 1 and 2 puts Serial
    // and GTECF inside that section.
    ASSERT_EQ(linhas[0], "[PAFECF]");
    // The serial is scrambled with surrounding spaces; the read unscrambles it and then trims,
    // leaving "BE0123456789".
    linhas.insert(1, "Serial=" + embaralha("  BE0123456789  "));
    linhas.insert(2, "GTECF=" + embaralha("1234,56"));
    escreveIni("ArqVerifica.ini", linhas);
    paf.LeArquivoINI();
    for (const Chave& c : chaves()) {
        EXPECT_EQ(c.campo(paf), c.lido) << c.secao << "/" << c.chave;
    }
    EXPECT_EQ(paf.gSerial, "BE0123456789") << "trimmed once unscrambled";
    EXPECT_EQ(paf.gGT, "1234,56");
    // DECIMAIS=3 in the file gives the "0.000" format.
    EXPECT_EQ(paf.gFormatoDec, "0.000");
}

TEST_F(FuncoesPAFECF, ChaveAusenteOuNumeroInvalidoTomaOPadrao) {
    // The file exists but holds none of the listed keys, so every field must take its padrao.
    escreveIni("ArqVerifica.ini", {"[GERAL]", "OUTRA=1"});
    paf.LeArquivoINI();
    for (const Chave& c : chaves()) {
        EXPECT_EQ(c.campo(paf), c.padrao) << "absent " << c.secao << "/" << c.chave;
    }
    EXPECT_EQ(paf.gSerial, "");
    EXPECT_EQ(paf.gGT, "");

    // Every number written as text that is not one.
    QStringList linhas;
    for (const Chave& c : chaves()) {
        // Each key gets its own repeated section header and the text "1x", which is not a number.
        linhas << QStringLiteral("[%1]").arg(c.secao) << QStringLiteral("%1=1x").arg(c.chave);
    }
    escreveIni("ArqVerifica.ini", linhas);
    paf.LeArquivoINI();
    for (const Chave& c : chaves()) {
        // Only string defaults are skipped, because "1x" is a valid string. Bool, int and double
        // keys are all checked against their default.
        if (c.padrao.typeId() != QMetaType::QString) {
            EXPECT_EQ(c.campo(paf), c.padrao) << "not a number " << c.secao << "/" << c.chave;
        }
    }
}

TEST_F(FuncoesPAFECF, DecimaisDaoOFormatoEAMascaraDosValores) {
    struct Caso {
        QString decimais;
        QString formato;
        QString mascara;
        QString exibido; // 1234.5 shown with the mask
    };
    // Each read follows the one before it: a number of decimals without mask keeps the mask.
    const QList<Caso> casos{
        {"6", "0.000000", "", "1234,5"},
        {"3", "0.000", "###,###,###,###0.000", "1.234,500"},
        {"2", "0.00", "###,###,###,##0.00", "1.234,50"},
        {"4", "0.0000", "###,###,###,####0.0000", "1.234,5000"},
        {"5", "0.00000", "###,###,###,#####0.00000", "1.234,50000"},
        {"6", "0.000000", "###,###,###,#####0.00000", "1.234,50000"},
        {"0", "0.", "###,###,###,#####0.00000", "1.234,50000"},
        // Outside 0 to 6 the default of 2 holds.
        {"7", "0.00", "###,###,###,##0.00", "1.234,50"},
        {"4", "0.0000", "###,###,###,####0.0000", "1.234,5000"},
        {"-1", "0.00", "###,###,###,##0.00", "1.234,50"},
        {"2000000000", "0.00", "###,###,###,##0.00", "1.234,50"},
    };
    // Example: DECIMAIS=3 gives the format "0.000" and a mask with three # before its 0.
    // FormatFloatBR then shows 1234.5 as "1.234,500", with a dot for thousands and a comma for
    // decimals.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.decimais.toStdString());
        // The whole file is replaced with only DECIMAIS, but paf keeps its fields between reads,
        // which is how a mask carries over to the next case.
        escreveIni("ArqVerifica.ini", {"[GERAL]", "DECIMAIS=" + caso.decimais});
        paf.LeArquivoINI();
        EXPECT_EQ(paf.gFormatoDec, caso.formato);
        EXPECT_EQ(paf.gMascaraDec, caso.mascara);
        EXPECT_EQ(FormatFloatBR(paf.gMascaraDec, 1234.5), caso.exibido);
    }
}

TEST_F(FuncoesPAFECF, SemArquivoUsaAImpressoraDeConfigPDVEValoresFixos) {
    // With no ArqVerifica.ini and an empty config_pdv, the printer fields stay at their initial
    // values.
    paf.LeArquivoINI();
    EXPECT_EQ(paf.gPortaECF, "") << "config_pdv empty: nothing changes";
    EXPECT_EQ(paf.gBaudRateECF, 0);
    EXPECT_FALSE(paf.gHardFlowECF);

    // A config_pdv row now supplies the printer. hardflow 0 reads as false and softflow 5 as true.
    ExecutaComando("insert into config_pdv (numserie, porta, modelo, baudrate, databits, parity, "
                   "stopbits, handshaking, hardflow, softflow) values "
                   "('BE01', 'COM4', 12, 38400, 7, 2, 1, 3, 0, 5)");
    // The nozzle dataset is opened before the read so the check below can show that the fallback
    // leaves it open.
    trevalo.TabelaBicos.criaDataSet();
    paf.LeArquivoINI();
    // Besides the printer, the fallback sets fixed values: gGT "0", the three mode flags true, 0
    // decimals and empty format, mask and TEF path.
    const QList<std::pair<QVariant, QVariant>> valores{
        {paf.gPortaECF, "COM4"},
        {paf.gModeloECF, 12},
        {paf.gBaudRateECF, 38400},
        {paf.gDataBitsECF, 7},
        {paf.gParityECF, 2},
        {paf.gStopBitsECF, 1},
        {paf.gHandShakingECF, 3},
        {paf.gHardFlowECF, false},
        {paf.gSoftFlowECF, true},
        {paf.gSerial, ""},
        {paf.gGT, "0"},
        {paf.gDAVPV, true},
        {paf.gPosto, true},
        {paf.gRestaurante, true},
        {paf.gDecimais, 0},
        {paf.gFormatoDec, ""},
        {paf.gMascaraDec, ""},
        {paf.gPathTEF, ""},
    };
    for (qsizetype i = 0; i < valores.size(); ++i) {
        // The index in the message identifies which pair failed.
        EXPECT_EQ(valores[i].first, valores[i].second) << i;
    }
    EXPECT_TRUE(trevalo.TabelaBicos.ativo()) << "the nozzles are left alone";
}

TEST_F(FuncoesPAFECF, BicosLidosAteAQuantidadeDoBancoEEntradasSemDigitosPuladas) {
    // Five rows in bicos_abastec limit how many numbered entries are read, so entry 6 is never
    // looked at.
    for (int id = 1; id <= 5; ++id) {
        ExecutaComando("insert into bicos_abastec (id) values (:pID)", {{"pID", id}});
    }
    struct Bico {
        QString tanque, bomba, bico;
    };
    // Only the digits of tank and pump count: "TQ 01" gives 1 and "B-2" gives 2. An entry with no
    // digits, or with a number too big for an integer, is skipped without stopping the later
    // entries.
    const QList<Bico> entradas{
        {"TQ 01", "B-2", "01"},     // tank 1, pump 2
        {"TQ", "3", "02"},          // tank without digits: skipped
        {"4", "-", "03"},           // pump without digits: skipped
        {"99999999999", "5", "04"}, // not an integer: skipped
        {"7", "8", "05"},           // tank 7, pump 8
        {"9", "9", "06"},           // beyond the 5 rows of bicos_abastec: never read
    };
    QStringList linhas{"[POSTO]"};
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const qsizetype n = i + 1;
        // Every value is scrambled, and keys are numbered from 1 to match the entry's position.
        linhas << QStringLiteral("TANQUE_%1=%2").arg(n).arg(embaralha(entradas[i].tanque))
               << QStringLiteral("BOMBA_%1=%2").arg(n).arg(embaralha(entradas[i].bomba))
               << QStringLiteral("BICO_%1=%2").arg(n).arg(embaralha(entradas[i].bico));
    }
    escreveIni("ArqVerifica.ini", linhas);
    dataset::ClientDataSet& bicos = trevalo.TabelaBicos;
    // Two reads of the same file must give the same two rows, so a repeated read replaces the
    // nozzles rather than adding to them.
    for (int leitura = 1; leitura <= 2; ++leitura) {
        SCOPED_TRACE(leitura);
        paf.LeArquivoINI();
        QStringList lidos;
        for (qsizetype r = 0; r < bicos.quantidade(); ++r) {
            lidos << QStringLiteral("%1 %2 %3")
                         .arg(bicos.valor(r, 0).toInt())
                         .arg(bicos.valor(r, 1).toInt())
                         .arg(bicos.valor(r, 2).toString());
        }
        EXPECT_EQ(lidos, (QStringList{"1 2 01", "7 8 05"}));
        // After the read, the dataset is in browse state with every row posted, not left in insert
        // mode.
        EXPECT_EQ(bicos.estado(), dataset::ClientDataSet::Estado::Navegacao) << "all posted";
    }
}

TEST_F(FuncoesPAFECF, CriacaoDoModuloLeAImpressoraOsArquivosEAbreAsVisoesFiscais) {
    struct Caso {
        const char* nome;
        QStringList cupom; // empty: no cupom.ini
        QString impressora;
    };
    // A missing file or missing NOME key gives a single space. An empty NOME gives an empty
    // string. The last case shows that section and key names match without regard to case.
    const QList<Caso> casos{
        {"no file", {}, " "},
        {"no key", {"[IMPRESSORA]", "PORTA=LPT1"}, " "},
        {"empty name", {"[IMPRESSORA]", "NOME="}, ""},
        {"named", {"[impressora]", "nome=Térmica Cozinha"}, "Térmica Cozinha"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The file is removed first so a previous case's cupom.ini does not carry over.
        apagaIni("cupom.ini");
        if (!caso.cupom.isEmpty()) {
            escreveIni("cupom.ini", caso.cupom);
        }
        // "?" reveals whether the module's creation wrote the printer name at all.
        gImpressoraCupom = "?";
        TDmTrevalo dm;
        dm.DataModuleCreate();
        EXPECT_EQ(gImpressoraCupom, caso.impressora);
    }

    // Creating the module also reads ArqVerifica.ini, so DECIMAIS=4 reaches the mask and
    // AGRUPA_VENDA reaches its flag.
    escreveIni("ArqVerifica.ini", {"[GERAL]", "DECIMAIS=4", "AGRUPA_VENDA=1"});
    TDmTrevalo dm;
    dm.DataModuleCreate();
    EXPECT_EQ(dm.PAFECF.gMascaraDec, "###,###,###,####0.0000");
    EXPECT_TRUE(dm.PAFECF.gAgrupaVenda);
    EXPECT_TRUE(dm.TabelaBicos.ativo() && dm.TabelaBicos.vazio());
    EXPECT_TRUE(dm.TabelaEncerrantes.ativo() && dm.TabelaEncerrantes.vazio());
    // Creation links PAFECF's dataset pointers to this module's own datasets and opens them.
    EXPECT_EQ(dm.PAFECF.sCdsControleDoc, &dm.CdsControleDoc);
    EXPECT_TRUE(dm.CdsControleDoc.ativo() && dm.CdsControleDoc.vazio());
    EXPECT_EQ(dm.PAFECF.sCdsDadosTecnico, &dm.CdsDadosTecnicos);
    EXPECT_TRUE(dm.CdsDadosTecnicos.ativo());

    // Per field: the dataset, the field name, the display format and the edit mask expected after
    // creation. COO expects neither.
    const QList<std::tuple<dataset::ClientDataSet*, const char*, const char*, const char*>>
        formatos{
            {&dm.CdsControleDoc, "DATA", "dd/mm/yyyy", "!99/99/0000;1; "},
            {&dm.CdsControleDoc, "HORA", "hh:mm", "!90:00;1;"},
            {&dm.CdsControleDoc, "COO", "", ""},
            {&dm.CdsPDV, "DATA_SB", "dd/mm/yyyy", "!99/99/0000;1; "},
            {&dm.CdsPDVaux, "HORA_SB", "hh:mm", "!90:00;1;"},
            {&dm.CdsDadosTecnicos, "DATA_ESTOQUE", "dd/mm/yyyy", "!99/99/0000;1; "},
            {&dm.CdsDadosTecnicos, "HORA_ESTOQUE", "hh:mm", "!90:00;1;"},
        };
    for (const auto& [view, campo, exibicao, edicao] : formatos) {
        EXPECT_EQ(view->campo(campo).formatoExibicao, exibicao) << campo;
        EXPECT_EQ(view->campo(campo).formatoEdicao, edicao) << campo;
    }
}

TEST_F(FuncoesPAFECF, ErroDoBancoNaCriacaoEhLancadoEInterrompeOsPassosSeguintes) {
    escreveIni("ArqVerifica.ini", {"[GERAL]", "DECIMAIS=2"});
    // Dropping the nozzle table makes the nozzle read fail during creation.
    ExecutaComando("drop table bicos_abastec");
    TDmTrevalo dm;
    EXPECT_THROW(dm.DataModuleCreate(), fb::Erro);
    // Creation stops at the error, so the control dataset is neither opened nor linked to PAFECF.
    EXPECT_FALSE(dm.CdsControleDoc.ativo());
    EXPECT_EQ(dm.PAFECF.sCdsControleDoc, nullptr);
}
