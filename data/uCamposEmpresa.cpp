/*
 * Declares the columns of the company, accountant, terminal, fiscal-printer, technical-data and
 * printed-document tables, and of two fuel tables held only in memory, as lists of field
 * definitions built by the uDefinicaoCampos constructors. Each function builds a fresh list on
 * every call, in the order the table's columns are read, and no state is shared between them. A
 * column marked Chave comes out both key and required; one marked Obrigatorio comes out required
 * only.
 */
#include "data/uCamposEmpresa.h"

#include "data/uDefinicaoCampos.h"

using dataset::DefCampo;

// Companies.
QList<DefCampo> CamposEmpresa() {
    // ID is the only key. CRT, COD_ASSIN and PERFIL_PAFECF are the only other required columns, so
    // a post with any of them empty is refused. UF, CNAE, PERFIL_PAFECF and RATEIO_ISSQN are
    // fixed-width text.
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("RAZAO_SOCIAL", 50),
        CampoTexto("ENDERECO", 30),
        CampoTexto("NUMERO", 10),
        CampoTexto("COMPLEMENTO", 20),
        CampoTexto("BAIRRO", 20),
        CampoTexto("CIDADE", 20),
        CampoFixo("UF", 2),
        CampoTexto("CEP", 10),
        CampoTexto("CNPJ_CPF", 20),
        CampoTexto("INSCRICAO_RG", 20),
        CampoTexto("TELEFONE", 12),
        CampoTexto("TELEFAX", 12),
        CampoTexto("CONTATO", 50),
        CampoTexto("EMAIL", 200),
        CampoTexto("SITE", 200),
        CampoTexto("INSC_MUNIC", 20),
        CampoTexto("FANTASIA", 50),
        CampoTexto("COD_MUNICIPIO", 8),
        CampoInteiro("IDCONTADOR"),
        CampoInteiro("CRT", Marca::Obrigatorio),
        CampoTexto("COD_SUFRAMA", 9),
        CampoFixo("CNAE", 9),
        CampoTexto("NIRE", 20),
        CampoTexto("NOME_RESP", 40),
        CampoInteiro("COD_ASSIN", Marca::Obrigatorio),
        CampoTexto("CPF_RESP", 18),
        CampoTexto("CEP_RESP", 10),
        CampoTexto("END_RESP", 40),
        CampoTexto("NUM_RESP", 10),
        CampoTexto("COMPL_RESP", 20),
        CampoTexto("BAIRRO_RESP", 20),
        CampoTexto("FONE_RESP", 14),
        CampoTexto("FAX_RESP", 14),
        CampoTexto("EMAIL_RESP", 100),
        CampoFixo("PERFIL_PAFECF", 1, Marca::Obrigatorio),
        CampoInteiro("CRT_ISSQN"),
        CampoFixo("RATEIO_ISSQN", 1),
    };
}

// The companies' accountants.
QList<DefCampo> CamposContador() {
    // Only ID is marked. Every other column, UF included, is variable-length text up to its size
    // and may be left empty.
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("CONTABILIDADE", 50),
        CampoTexto("ENDERECO", 30),
        CampoTexto("END_NUM", 10),
        CampoTexto("END_COMPL", 20),
        CampoTexto("BAIRRO", 20),
        CampoTexto("CIDADE", 20),
        CampoTexto("UF", 2),
        CampoTexto("CEP", 10),
        CampoTexto("COD_MUNICIPIO", 7),
        CampoTexto("CNPJ", 20),
        CampoTexto("REGISTRO", 4),
        CampoTexto("CONTADOR", 50),
        CampoTexto("FONE", 12),
        CampoTexto("FAX", 12),
        CampoTexto("CPF_CONTADOR", 20),
        CampoTexto("CRC_CONTADOR", 15),
        CampoTexto("EMAIL", 200),
        CampoTexto("SITE", 200),
    };
}

// Terminals.
QList<DefCampo> CamposPDV() {
    // The key is the three-character text CAIXA, not a number, and ATIVO is the one other required
    // column. DATA_SB and HORA_SB are a date and a time of day, not timestamps.
    return {
        CampoTexto("CAIXA", 3, Marca::Chave),
        CampoTexto("DESCRICAO", 50),
        CampoTexto("SERIAL_ECF", 20),
        CampoFixo("ATIVO", 1, Marca::Obrigatorio),
        CampoFixo("SINCRONIZADO", 1),
        CampoFixo("LETRA_ADD", 1),
        CampoTexto("MODELO_ECF", 20),
        CampoTexto("TIPO_ECF", 7),
        CampoTexto("MARCA_ECF", 20),
        CampoTexto("VERSAO_ECF", 10),
        CampoData("DATA_SB"),
        CampoHora("HORA_SB"),
        CampoInteiro("IDEMPRESA"),
    };
}

// Serial-port settings of the fiscal printers.
QList<DefCampo> CamposConfigECF() {
    // Keyed by the printer's serial number; the serial settings are unmarked integers.
    return {
        CampoTexto("NUMSERIE", 30, Marca::Chave),
        CampoTexto("PORTA", 4),
        CampoInteiro("MODELO"),
        CampoInteiro("BAUDRATE"),
        CampoInteiro("DATABITS"),
        CampoInteiro("PARITY"),
        CampoInteiro("STOPBITS"),
        CampoInteiro("HANDSHAKING"),
        CampoInteiro("HARDFLOW"),
        CampoInteiro("SOFTFLOW"),
    };
}

// Technical data of the fiscal application.
QList<DefCampo> CamposDadosTecnicos() {
    // Every column from EMPRESA through TELEFONE is required. DATA_ESTOQUE and HORA_ESTOQUE are
    // both timestamps, and FormataDatasHoras shows the second as hh:mm because its name begins
    // with HORA.
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("EMPRESA", 100, Marca::Obrigatorio),
        CampoTexto("NR_LAUDO_TECNICO", 50, Marca::Obrigatorio),
        CampoTexto("CNPJ", 36, Marca::Obrigatorio),
        CampoTexto("INSCEST", 40, Marca::Obrigatorio),
        CampoTexto("INSCMUN", 40, Marca::Obrigatorio),
        CampoTexto("DENOMINACAO", 100, Marca::Obrigatorio),
        CampoTexto("PAFECF", 40, Marca::Obrigatorio),
        CampoTexto("VERSAO", 10, Marca::Obrigatorio),
        CampoTexto("MD5", 64, Marca::Obrigatorio),
        CampoTexto("VERSAO_ERPAFECF", 10, Marca::Obrigatorio),
        CampoTexto("CONTATO", 40, Marca::Obrigatorio),
        CampoTexto("ENDERECO", 200, Marca::Obrigatorio),
        CampoTexto("TELEFONE", 30, Marca::Obrigatorio),
        CampoTexto("MD5REGISTRO", 32),
        CampoTexto("NUMSERFAB", 20),
        CampoDataHora("DATA_ESTOQUE"),
        CampoDataHora("HORA_ESTOQUE"),
        CampoTexto("CIDADE", 20),
        CampoFixo("UF", 2),
        CampoTexto("CEP", 10),
        CampoTexto("EMAIL", 100),
        CampoTexto("SWH_ASSINATURA", 344),
    };
}

// Documents printed on the fiscal printer.
QList<DefCampo> CamposControleDoc() {
    // DATA and HORA are both timestamps, which FormataDatasHoras formats as a date and as a time
    // of day by their names. IDEMPRESA is the only required column besides the key ID.
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoInteiro("COO"),
        CampoInteiro("GNF"),
        CampoInteiro("GRG"),
        CampoInteiro("CDC"),
        CampoTexto("SIGLA", 2),
        CampoDataHora("DATA"),
        CampoDataHora("HORA"),
        CampoTexto("CAIXA", 4),
        CampoInteiro("IDEMPRESA", Marca::Obrigatorio),
        CampoTexto("MD5REGISTRO", 32),
    };
}

// No column is marked key or required, so any of them may be posted empty.
QList<DefCampo> CamposTabelaEncerrantes() {
    return {
        CampoInteiro("TANQUE"), CampoInteiro("BOMBA"), CampoTexto("BICO", 2),
        CampoReal("EI"),        CampoReal("EF"),       CampoTexto("AUTO", 1),
    };
}

// The same first three columns as the encerrantes table, with the same types and the same BICO
// size.
QList<DefCampo> CamposTabelaBicos() {
    return {CampoInteiro("TANQUE"), CampoInteiro("BOMBA"), CampoTexto("BICO", 2)};
}
