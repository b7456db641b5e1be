/*
 * Holds the fixed table of device components and their settings, built once into a function-local
 * static by monta, and a lookup of one setting by component and setting name. Some settings name
 * another component as plain text, for example ACBrNFe1's "impressão" names ACBrNFeDANFCeFortes1,
 * whose "nota fiscal" names ACBrNFe1 back; nothing checks that the named component exists. Every
 * value, numbers and yes/no included, is a string, the yes/no ones as "sim" or "não".
 */
#include "devices/uComponentesDispositivos.h"

#include "lib/uAjustes.h"

namespace {

// The %...% placeholders are kept literally. The format is shared by the NF-e, Bloco X and CT-e
// components.
const QString kFormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
// Shared by the two SAT extract components.
const QString kMensagemQRCode = QStringLiteral(
    "Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore "
    "(Apple) e PlayStore (Android)");

// The page and number settings shared by the two printouts of the electronic invoices.
const QList<TAjusteComponente> kImpressaoNota = {
    {"visualizar", "sim"},
    {"mostrar status", "sim"},
    {"orientação", "retrato"},
    {"cópias", "1"},
    {"margem inferior", "0.8"},
    {"margem superior", "0.8"},
    {"margem esquerda", "0.6"},
    {"margem direita", "0.51"},
    {"casas decimais da quantidade", "2"},
    {"casas decimais do valor unitário", "2"},
    {"máscara da quantidade", "###,###,###,##0.00"},
    {"máscara do valor unitário", "###,###,###,##0.00"},
};

// The list order is the module's order. Shared settings are joined with QList +, so "nota fiscal"
// comes first, then the twelve shared page settings, then any extras: ACBrNFeDANFCeFortes1 gets 13
// settings and ACBrNFeDANFEFR1 gets 2 + 12 + 1 = 15. ACBrNCMs1's address is read from
// AjustesSistema only here, so the table keeps the value it had on the first call.
QList<TComponenteDispositivo> monta() {
    return {
        {"ACBrECF1",
         "impressora fiscal (ECF)",
         {{"porta", "procurar"},
          {"tentar novamente", "não"},
          {"descrição grande", "sim"},
          {"mensagem de aguarde", "Aguardando a resposta da Impressora: %d segundos"},
          {"mensagem de trabalhando", "Impressora está trabalhando"},
          {"mensagem de relatório", "Imprimindo %s  %dª Via "},
          {"mensagem de pausa", "Destaque a %dª via, <ENTER> proxima, %d seg."},
          {"página de código", "0"},
          {"casas decimais do preço", "2"},
          {"assinatura digital", "ACBrEAD1"},
          {"arquivo de log", "acbrlog.txt"},
          {"código de barras: mostrar o código", "sim"},
          {"código de barras: largura da linha", "3"},
          {"código de barras: altura", "10"},
          {"código de barras: margem", "0"},
          {"quebra de linha no rodapé", "não"},
          {"emulação: colunas", "48"},
          {"emulação: formato", "HTML"},
          {"emulação: cabeçalho",
           "razão social, endereço, CNPJ e IE, data, hora e número do documento"},
          {"emulação: rodapé", "Obrigado Volte Sempre"}}},
        {"ACBrBAL1", "balança", {{"porta", "COM1"}}},
        {"ACBrEAD1", "assinatura digital de arquivos fiscais (RSA)", {}},
        {"ACBrNFe1",
         "notas fiscais eletrônicas (NF-e e NFC-e)",
         {{"e-mail", "ACBrMail1"},
          {"impressão", "ACBrNFeDANFCeFortes1"},
          {"forma de emissão", "contingência"},
          {"formato de alerta", kFormatoAlerta},
          {"validar digest", "não"},
          {"QR code no arquivo da NFC-e", "não"},
          {"UF do web service", "SP"},
          {"aguardar consulta do retorno (ms)", "15000"},
          {"ajustar aguardar consulta do retorno", "sim"},
          {"caractere de quebra de linha", "|"}}},
        {"ACBrSPEDFiscal1",
         "arquivo EFD ICMS/IPI",
         {{"delimitador", "|"}, {"cortar espaços", "sim"}, {"máscara de valores", "#0.00"}}},
        {"ACBrSPEDPisCofins1",
         "arquivo EFD PIS/COFINS",
         {{"delimitador", "|"}, {"cortar espaços", "sim"}, {"máscara de valores", "#0.00"}}},
        {"ACBrCNIEE1",
         "tabela de modelos de impressoras fiscais homologados",
         {{"porta do proxy", "8080"}}},
        {"ACBrValidador1",
         "validador de documentos",
         {{"documento", "GTIN"}, {"caracteres ignorados", "./-"}}},
        {"ACBrIBPTax1", "tabela de carga tributária", {{"porta do proxy", "8080"}}},
        {"ACBrSintegra1",
         "arquivo Sintegra",
         {{"versão do validador", "vv524"},
          {"registros tipo 88", "não"},
          {"registros SAPI-MG", "não"}}},
        {"ACBrMail1",
         "envio de e-mail",
         {{"servidor", "127.0.0.1"},
          {"porta", "25"},
          {"SSL", "não"},
          {"TLS", "não"},
          {"tentativas", "3"},
          {"charset da mensagem", "UTF-8"},
          {"charset de origem", "CP1252"}}},
        {"ACBrSAT1",
         "equipamento SAT",
         {{"biblioteca", "c:\\sat\\SAT.DLL"},
          {"versão do leiaute", "0.05"},
          {"número do caixa", "0"},
          {"ambiente", "homologação"},
          {"regime tributário", "Simples Nacional"},
          {"regime municipal", "microempresa"},
          {"rateio do ISSQN", "sim"},
          {"UTF-8", "sim"},
          {"página de código", "65001"},
          {"prefixo dos arquivos de venda", "AD"},
          {"prefixo dos arquivos de cancelamento", "ADC"},
          {"rede", "Ethernet"},
          {"segurança da rede", "nenhuma"},
          {"DHCP", "sim"},
          {"proxy", "não"}}},
        {"ACBrSATExtratoFortes1",
         "extrato do SAT (gerador de relatórios)",
         {{"máscara de quantidade", "0.0000"},
          {"máscara do valor unitário", "0.000"},
          {"imprimir QR code", "não"},
          {"mensagem do QR code", kMensagemQRCode}}},
        {"ACBrPosPrinter1",
         "impressora de cupom (POS)",
         {{"QR code: tipo", "2"},
          {"QR code: largura do módulo", "4"},
          {"QR code: nível de correção de erro", "0"},
          {"linhas entre cupons", "0"},
          {"cortar papel", "não"},
          {"arquivo de log", "C:\\VORTELIA\\Exec\\posprinter.log"}}},
        {"ACBrSATExtratoESCPOS1",
         "extrato do SAT na impressora de cupom",
         {{"impressora", "ACBrPosPrinter1"},
          {"máscara de quantidade", "0.0000"},
          {"máscara do valor unitário", "0.000"},
          {"imprimir QR code", "não"},
          {"mensagem do QR code", kMensagemQRCode}}},
        {"ACBrNFeDANFCeFortes1", "impressão da NFC-e",
         QList<TAjusteComponente>{{"nota fiscal", "ACBrNFe1"}} + kImpressaoNota},
        {"ACBrNCMs1",
         "lista de códigos NCM",
         {{"porta do proxy", "8080"},
          {"endereço de consulta", AjustesSistema().enderecoConsultaNcm}}},
        {"ACBrBlocoX1",
         "Bloco X (envio de dados fiscais)",
         {{"UF do web service", "SP"}, {"formato de alerta", kFormatoAlerta}}},
        {"ACBrCTe1",
         "conhecimento de transporte eletrônico (CT-e)",
         {{"UF do web service", "SP"}, {"formato de alerta", kFormatoAlerta}}},
        {"ACBrNFSe1",
         "nota fiscal de serviço",
         {{"impressão", "ACBrNFSeDANFSeFR1"},
          {"município", "0"},
          {"consultar lote após enviar", "não"},
          {"UF do web service", "SP"}}},
        {"ACBrNFSeDANFSeFR1",
         "impressão da nota fiscal de serviço",
         {{"visualizar", "sim"},
          {"mostrar status", "sim"},
          {"cópias", "1"},
          {"tamanho da fonte", "6"},
          {"borda", "1"}}},
        {"ACBrBoleto1",
         "boletos",
         {{"tamanho máximo do nosso número", "10"},
          {"tipo de cobrança", "nenhum"},
          {"cedente", "pessoa jurídica"},
          {"impressão", "ACBrBoletoFCFortes1"}}},
        {"ACBrBoletoFCFortes1", "impressão de boletos", {{"boleto", "ACBrBoleto1"}}},
        {"ACBrExtenso1",
         "valores por extenso",
         {{"moeda no singular", "Real"},
          {"moeda no plural", "Reais"},
          {"centavos no singular", "Centavo"},
          {"centavos no plural", "Centavos"}}},
        {"ACBrNFeDANFEFR1", "impressão da NF-e (gerador de relatórios)",
         QList<TAjusteComponente>{{"nota fiscal", "ACBrNFe1"}, {"gerar impressão", "não"}} +
             kImpressaoNota + QList<TAjusteComponente>{{"descrição da via", "Via Consumidor"}}},
    };
}

} // namespace

const QList<TComponenteDispositivo>& ComponentesDispositivos() {
    // Built on the first call; the static lives until the program ends, so callers may keep the
    // reference.
    static const QList<TComponenteDispositivo> componentes = monta();
    return componentes;
}

// A linear, case-sensitive search: ("ACBrBAL1", "porta") gives "COM1", while "Porta" finds
// nothing. ("ACBrEAD1", "porta") gives empty, because that component has no settings. A component
// whose name matches but lacks the setting does not stop the search; later components are still
// checked. An empty answer cannot be told apart from a setting whose value is empty, as the NCM
// address is when its setting is empty.
QString AjusteComponente(const QString& componente, const QString& ajuste) {
    for (const TComponenteDispositivo& c : ComponentesDispositivos()) {
        if (c.nome == componente) {
            for (const TAjusteComponente& a : c.ajustes) {
                if (a.nome == ajuste) {
                    return a.valor;
                }
            }
        }
    }
    return {};
}
