/*
  Controle de Mesas - database tables.

  The database is shared by every program of the suite (table service,
  cashier, back office, fuel station), so the tables below carry columns
  that this program never touches.  Default character set: WIN1252.

  Only keys, NOT NULL and indexes are declared here.  There are no foreign
  keys on purpose: the other programs of the suite write these tables in
  their own order, and a missing parent row must not stop them.

  Names and descriptions that lists are ordered by use the PXW_INTL
  collation (still WIN1252): accented words sort with their letter
  ("ÁGUA" next to "AGUA", not after "Z"), while "=" and LIKE stay case
  and accent sensitive.

  Type conventions:
    flags         CHAR(1), each column with its own letters ('T'/'F' or 'S'/'N')
    money, qty.   DOUBLE PRECISION
    identifiers   INTEGER, taken from the generator <TABLE>_ID (geradores.sql)
*/


/* ------------------------------------------------------------------------
   Company, configuration, terminals and fiscal application
   ------------------------------------------------------------------------ */

-- Companies (establishments) of the database.
create table EMPRESA (
    ID              integer not null,
    RAZAO_SOCIAL    varchar(50),
    ENDERECO        varchar(30),
    NUMERO          varchar(10),
    COMPLEMENTO     varchar(20),
    BAIRRO          varchar(20),
    CIDADE          varchar(20),
    UF              char(2),
    CEP             varchar(10),
    CNPJ_CPF        varchar(20),
    INSCRICAO_RG    varchar(20),
    TELEFONE        varchar(12),
    TELEFAX         varchar(12),
    CONTATO         varchar(50),
    EMAIL           varchar(200),
    SITE            varchar(200),
    INSC_MUNIC      varchar(20),
    FANTASIA        varchar(50),
    COD_MUNICIPIO   varchar(8),
    IDCONTADOR      integer,
    CRT             integer not null,
    COD_SUFRAMA     varchar(9),
    CNAE            char(9),
    NIRE            varchar(20),
    NOME_RESP       varchar(40),
    COD_ASSIN       integer not null,
    CPF_RESP        varchar(18),
    CEP_RESP        varchar(10),
    END_RESP        varchar(40),
    NUM_RESP        varchar(10),
    COMPL_RESP      varchar(20),
    BAIRRO_RESP     varchar(20),
    FONE_RESP       varchar(14),
    FAX_RESP        varchar(14),
    EMAIL_RESP      varchar(100),
    PERFIL_PAFECF   char(1) not null,
    CRT_ISSQN       integer,
    RATEIO_ISSQN    char(1),
    constraint PK_EMPRESA primary key (ID)
);

-- One configuration row per company (ID_EMPRESA = EMPRESA.ID).
create table CONFIG (
    ID_EMPRESA              integer not null,
    /* sales and stock behaviour */
    TIPO_EMPRESA            integer,
    TIPO_BUSCA_CLIENTE      integer,
    CONF_LANC_CAIXA         char(1),
    TIPODOC_PADRAO          integer,
    EXIBIR                  integer,
    CADASTRAR_CHEQUES       char(1) not null,
    PATHLOGOMARCA           varchar(200),
    TELAVENDAPADRAO         integer,
    CLIENTE_PADRAO          integer,
    VENDEDOR_PADRAO         integer,
    CLASSIFICA_PADRAO       integer,
    FORMAPAG_PADRAO         integer,
    INDICE_TIJOLO           double precision,
    INDICE_ISOPOR           double precision,
    GRUPO_PADRAO            integer,
    TIPO_COMISSAO           integer,
    INDICE_OUTROS           double precision,
    MARGEM_LUCRO            double precision,
    TIPO_CALC_PERC          integer,
    ESTOQUE_NEGATICO        char(1),
    PERMITIRVALORNEGATIVO   char(1),
    NUMPED_SEQ              char(1),
    COMISSAO_INTEGRAL_SEG   char(1) not null,
    COMISSAO_INTEGRAL_TER   char(1) not null,
    COMISSAO_INTEGRAL_QUA   char(1) not null,
    COMISSAO_INTEGRAL_QUI   char(1) not null,
    COMISSAO_INTEGRAL_SEX   char(1) not null,
    COMISSAO_INTEGRAL_SAB   char(1) not null,
    COMISSAO_INTEGRAL_DOM   char(1) not null,
    ATUALIZAR_PRECO         char(1),
    CONTROLAR_ESTCOMP       char(1) not null,
    VERSAO_LAYOUT           varchar(3),
    PERFIL_APRESENTA        varchar(1),
    INDICADOR_ATV           integer,
    COD_PAIS                varchar(5),
    DIAS_AGENDA             integer,
    MODELO_PEDIDO           integer,
    PED_EDITAR_CLI          char(1) not null,
    EXIBE_IMPOSTO           char(1),
    IMPOSTO_MENSAGEM        char(1),
    COD_RECEITA             varchar(4),
    /* electronic invoices (NF-e / NFC-e) */
    NFE_FORMA_EMISS         integer,
    NFE_PATH_LOGOMARCA      varchar(256),
    NFE_SALVAR_ARQ          char(1),
    NFE_PATH_CERTF          varchar(256),
    NFE_SERIE_CERTF         varchar(50),
    NFE_SENHA_CERTF         varchar(50),
    NFE_WS_UF               char(2),
    NFE_WS_AMBIENTE         integer,
    NFE_WS_HOST             varchar(50),
    NFE_WS_PORTA            varchar(20),
    NFE_WS_USUARIO          varchar(30),
    NFE_WS_SENHA            varchar(30),
    NFE_WS_VISUALIZAR       char(1),
    NFE_EMAIL_HOST          varchar(50),
    NFE_EMAIL_PORTA         varchar(20),
    NFE_EMAIL_USUARIO       varchar(80),
    NFE_EMAIL_SENHA         varchar(30),
    NFE_PATH_ARQUIVO        varchar(256),
    NFE_VERSAODF            integer not null,
    NFE_TOKEN               varchar(100),
    NFE_DANFE_PREVIEW       char(1),
    /* connection of the outside reporting service used by other programs */
    REL_PATH_BANCO          varchar(256),
    REL_USUARIO             varchar(30),
    REL_SENHA               varchar(30),
    REL_SERVIDOR            varchar(100),
    REL_PATH_RELATORIOS     varchar(256),
    REL_PORTA               varchar(10),
    REL_VERSAO_SERVIDOR     varchar(20),
    REL_PATH_INSTALACAO     varchar(256),
    /* more invoice settings */
    GERENCIAL_NFCE          char(1),
    NFE_IDTOKEN             varchar(10),
    NFE_WS_UF_AUX           char(2),
    NFE_USAR_AUX_NFCE       char(1),
    CLASSIFICA_NFCE         integer,
    ABRE_POSTO_AUTO         char(1),
    /* fiscal device (SAT) */
    PATH_ARQ_LOG_SAT        varchar(256),
    NOME_DLL_SAT            varchar(256),
    COD_ATV_SAT             varchar(30),
    COD_UF_SAT              char(2),
    AMBIENTE_SAT            integer,
    SALVAR_CFES             char(1),
    SALVAR_CEF_CANC         char(1),
    SALVAR_ENVIO_SAT        char(1),
    SAT_UTF8                char(1),
    SAT_FORMAT_XML          char(1),
    SAT_PAG_CODIGO          integer,
    SAT_VERSAO              varchar(20),
    SAT_SEPARAR_CNPJ        char(1),
    SAT_SEPARAR_MES         char(1),
    SAT_TIPO_REDE           integer,
    SAT_PROTOCOLO_REDE      integer,
    SAT_WIFI_SSID           varchar(20),
    SAT_WIFI_SEG            integer,
    SAT_WIFI_SENHA          varchar(20),
    SAT_PPPOE_USER          varchar(20),
    SAT_PPPOE_LOGIN         varchar(20),
    SAT_REDE_PROXY          integer,
    SAT_REDE_IP             varchar(15),
    SAT_REDE_PORTA          integer,
    SAT_REDE_USER           varchar(20),
    SAT_REDE_LOGIN          varchar(20),
    SAT_IMP_LARGURA         integer,
    SAT_IMP_TOPO            integer,
    SAT_IMP_FUNDO           integer,
    SAT_IMP_ESQUERDA        integer,
    SAT_IMP_DIREITA         integer,
    SAT_IMP_PREVIEW         char(1),
    SAT_IMP_NOME            varchar(100),
    IPFIX_IP                varchar(15),
    IPFIX_MASK              varchar(20),
    IPFIX_GATEWAY           varchar(20),
    IPFIX_DNS1              varchar(20),
    IPFIX_DNS2              varchar(20),
    SAT_MODELO              integer,
    SAT_IMPRESSORA          integer,
    SAT_POS_MODELO          integer,
    SAT_POS_PAGCODIGO       integer,
    SAT_POS_PORTA           varchar(20),
    SAT_POS_COLUNAS         integer,
    SAT_POS_LINHAS          integer,
    SAT_POS_ESPACO          integer,
    SAT_QRCODE              char(1),
    SAT_IMPUMALINHA         char(1),
    /* products and purchases */
    VERIFICA_GTIN           char(1),
    GERAR_GTIN              char(1),
    IMPRESSORA              varchar(30),
    PREVIEW_NFE             char(1),
    EXIBIR_MSG_WS           char(1),
    DESC_MAXIMO             double precision,
    SAT_EXT_RESUMIDO        char(1),
    GRADE_PRODUTOS          char(1),
    CLONAR_PRODUTO          char(1),
    ID_CLASS_COMPRA         integer,
    ID_FP_COMPRA            integer,
    ALIQ_ISS                double precision,
    NFSE_SENHA              varchar(20),
    NFSE_FRASE              varchar(256),
    /* bank collection (boleto) */
    PATH_REMESSA            varchar(100),
    PATH_RETORNO            varchar(100),
    PATH_LOGOTIPO           varchar(100),
    PATH_GERARPDF           varchar(100),
    MENSAGEM                varchar(250),
    DIAS_PROTESTO           integer,
    ESPECIE                 varchar(3),
    MOEDA                   varchar(3),
    ACEITE                  char(3),
    CARTEIRA                char(3),
    LOCAL_PAGTO             varchar(100),
    INSTRUCAO_1             varchar(100),
    INSTRUCAO_2             varchar(100),
    CONT_REMESSA            integer,
    GRADE_MULTIPLA          char(1) not null,
    constraint PK_CONFIG primary key (ID_EMPRESA)
);

-- The companies' accountants (EMPRESA.IDCONTADOR).
create table CONTADOR (
    ID              integer not null,
    CONTABILIDADE   varchar(50),
    ENDERECO        varchar(30),
    END_NUM         varchar(10),
    END_COMPL       varchar(20),
    BAIRRO          varchar(20),
    CIDADE          varchar(20),
    UF              varchar(2),
    CEP             varchar(10),
    COD_MUNICIPIO   varchar(7),
    CNPJ            varchar(20),
    REGISTRO        varchar(4),
    CONTADOR        varchar(50),
    FONE            varchar(12),
    FAX             varchar(12),
    CPF_CONTADOR    varchar(20),
    CRC_CONTADOR    varchar(15),
    EMAIL           varchar(200),
    SITE            varchar(200),
    constraint PK_CONTADOR primary key (ID)
);

-- Terminals (cash points), keyed by the typed terminal number.
create table DADOS_PDV (
    CAIXA           varchar(3) not null,
    DESCRICAO       varchar(50),
    SERIAL_ECF      varchar(20),
    ATIVO           char(1) not null,
    SINCRONIZADO    char(1),
    LETRA_ADD       char(1),
    MODELO_ECF      varchar(20),
    TIPO_ECF        varchar(7),
    MARCA_ECF       varchar(20),
    VERSAO_ECF      varchar(10),
    DATA_SB         date,
    HORA_SB         time,
    IDEMPRESA       integer,
    constraint PK_DADOS_PDV primary key (CAIXA)
);

-- Serial-port settings of the fiscal printers, by printer serial number.
create table CONFIG_PDV (
    NUMSERIE        varchar(30) not null,
    PORTA           varchar(4),
    MODELO          integer,
    BAUDRATE        integer,
    DATABITS        integer,
    PARITY          integer,
    STOPBITS        integer,
    HANDSHAKING     integer,
    HARDFLOW        integer,
    SOFTFLOW        integer,
    constraint PK_CONFIG_PDV primary key (NUMSERIE)
);

-- Technical data of the fiscal application (developer, version, signature).
create table DADOS_TECNICOS (
    ID                  integer not null,
    EMPRESA             varchar(100) not null,
    NR_LAUDO_TECNICO    varchar(50) not null,
    CNPJ                varchar(36) not null,
    INSCEST             varchar(40) not null,
    INSCMUN             varchar(40) not null,
    DENOMINACAO         varchar(100) not null,
    PAFECF              varchar(40) not null,
    VERSAO              varchar(10) not null,
    MD5                 varchar(64) not null,
    VERSAO_ERPAFECF     varchar(10) not null,
    CONTATO             varchar(40) not null,
    ENDERECO            varchar(200) not null,
    TELEFONE            varchar(30) not null,
    MD5REGISTRO         varchar(32),
    NUMSERFAB           varchar(20),
    DATA_ESTOQUE        timestamp,
    HORA_ESTOQUE        timestamp,
    CIDADE              varchar(20),
    UF                  char(2),
    CEP                 varchar(10),
    EMAIL               varchar(100),
    SWH_ASSINATURA      varchar(344),
    constraint PK_DADOS_TECNICOS primary key (ID)
);

-- One row per document printed on the fiscal printer.
create table CONTROLEDOCECF (
    ID              integer not null,
    COO             integer,
    GNF             integer,
    GRG             integer,
    CDC             integer,
    SIGLA           varchar(2),
    DATA            timestamp,
    HORA            timestamp,
    CAIXA           varchar(4),
    IDEMPRESA       integer not null,
    MD5REGISTRO     varchar(32),
    constraint PK_CONTROLEDOCECF primary key (ID)
);


/* ------------------------------------------------------------------------
   Users and permissions
   ------------------------------------------------------------------------ */

-- Users.  SENHA holds the password scrambled, never in clear.
-- NOME_USUAIO is spelled so on purpose: the whole suite uses that name.
create table USUARIOS (
    ID              integer not null,
    USUARIO         varchar(20) not null,
    SENHA           varchar(20),
    ATIVO           char(1) not null,
    TIPO_USUARIO    integer not null,
    NOME_USUAIO     varchar(30),
    ID_PERFIL       integer not null,
    NUM_CHAVE       integer,
    ID_FUNC         integer,
    FUNCAO          varchar(25),
    constraint PK_USUARIOS primary key (ID)
);

create table USUARIOS_PERFIL (
    ID              integer not null,
    DESCRICAO       varchar(20),
    ATIVO           char(1) not null,
    constraint PK_USUARIOS_PERFIL primary key (ID)
);

-- Permissions of a profile, one row per menu item of a program of the suite.
create table USUARIOS_PERMISSOES (
    ID              integer not null,
    ID_PERFIL       integer not null,
    PERMITE         char(1),
    MENUITEM        varchar(50),
    DESCRICAO       varchar(50),
    NOME_APP        varchar(30),
    constraint PK_USUARIOS_PERMISSOES primary key (ID)
);

-- Menu items known to the permission system.
create table USUARIOS_ITENS (
    ID              integer not null,
    DESCRICAO       varchar(50),
    NOME            varchar(50),
    NOME_APP        varchar(30) not null,
    NIVEL           integer not null,
    constraint PK_USUARIOS_ITENS primary key (ID)
);


/* ------------------------------------------------------------------------
   Table service
   ------------------------------------------------------------------------ */

-- The establishment's registered tables.
create table MESAS (
    ID              integer not null,
    NUMERO_MESA     varchar(20),
    DESCRICAO       varchar(50),
    constraint PK_MESAS primary key (ID)
);

-- One account per opening of a table.
-- STATUS: 0 open, 2 closed without a sale, 3 closed by a sale.
-- ID_MESA points to MESAS.ID; NUMERO_MESA is a copy taken at opening.
create table MESAS_ABERTAS (
    ID                  integer not null,
    ID_MESA             integer not null,
    DATA                timestamp,
    HORA                timestamp,
    VALOR               double precision,
    CER_CONFERENCIA     integer,
    STATUS              integer not null,
    ID_MESA_ORIGEM      integer,
    NUMERO_MESA         varchar(20),
    COO                 integer,
    constraint PK_MESAS_ABERTAS primary key (ID)
);

create index IDX_MESAS_ABERTAS_ID_MESA on MESAS_ABERTAS (ID_MESA);
create index IDX_MESAS_ABERTAS_NUMERO on MESAS_ABERTAS (NUMERO_MESA);

-- At most one open account (STATUS 0) per registered table.  Closed
-- accounts index as null, and nulls never collide, so a table may be
-- opened and closed any number of times.
create unique index UNQ_MESA_ABERTA on MESAS_ABERTAS computed by (iif(STATUS = 0, ID_MESA, null));

-- Items launched on an account.  ID_MESA points to MESAS_ABERTAS.ID (the
-- account), not to the registered table.  CANCELADO: 'N' live, 'S' cancelled.
create table MESAS_ITENS (
    ID                  integer not null,
    ID_MESA             integer not null,
    ID_PRODUTO          integer not null,
    QUANT               double precision,
    PRECO_UNIT          double precision,
    PRECO_TOTAL         double precision,
    CANCELADO           char(1),
    ID_MESA_ORIGEM      integer,
    DESCRICAO           varchar(50),
    NUMERO_MESA_ORIG    varchar(20),
    constraint PK_MESAS_ITENS primary key (ID)
);

create index IDX_MESAS_ITENS_ID_MESA on MESAS_ITENS (ID_MESA);


/* ------------------------------------------------------------------------
   Products
   ------------------------------------------------------------------------ */

-- Product catalogue.  TIPOPROD: 0 normal, 1 composite (see PRODUTO_COMPOSTO).
-- A_GRANEL 'S': sold by weight; ITEM_A_COMPOR 'S': an addition offered with
-- composite products.  IPPT: 'P' own production, 'T' third parties.
create table PRODUTOS (
    ID                  integer not null,
    DESCRICAO           varchar(90) not null collate PXW_INTL,
    REFERENCIA          varchar(20),
    EAN13               varchar(14),
    DUN14               varchar(14),
    GRUPO               integer,
    SUBGRUPO            integer,
    UNIDADE             varchar(3),
    QUANT_CAIXA         double precision,
    ALIQUOTA_ICMS       double precision,
    ALIQUOTA_IPI        double precision,
    ESTOQUE             double precision,
    PRECO_COMPRA        double precision,
    PRECO_VENDA         double precision,
    TIPOPROD            integer,
    PERC_DESC           double precision,
    PERC_COM            double precision,
    ATIVO               char(1) not null,
    TIPO_PRODUTO        integer,
    MARGEM_LUCRO        double precision,
    CONTROLAR_ESTOQUE   char(1),
    TRIBUTACAO          integer,
    FRACIONADO          char(1),
    CODIGO_NCM          varchar(8) not null,
    REDUCAO_BASE        double precision,
    EDITA_DESC_PED      char(1) not null,
    MD5REGISTRO         varchar(32),
    GARANTIA            char(1),
    GARANTIA_MESES      integer,
    DATA_ESTOQUE        timestamp,
    HORA_ESTOQUE        timestamp,
    COMBUSTIVEL         char(1),
    IPPT                char(1),
    IAT                 char(1),
    MVA                 double precision,
    ALIQUOTA_PIS        double precision,
    ALIQUOTA_COFINS     double precision,
    SINCRONIZADO        char(1),
    EXCECAO_NCM         integer,
    INDICEA             varchar(4),
    CST_INTERNO         varchar(3),
    CFOP_INTERNO        varchar(4),
    BENS_CONSUMO        char(1) not null,
    PROD_COMPONENTE     char(1) not null,
    IDPRODPRINCIPAL     integer,
    PROD_FINALIDADE     varchar(250),
    VIDAUTIL_MESES      integer,
    COD_CEST            varchar(7),
    PESAVEL             char(1),
    CST_PIS             char(2),
    CST_COFINS          char(2),
    DT_INI_PROMO        date,
    DT_FIM_PROMO        date,
    PRECO_PROMOCAO      double precision,
    ID_COR              integer,
    ID_TAMANHO          integer,
    PATH_IMAGEM         varchar(512),
    CSOSN_INTERNO       char(3),
    FRETE               double precision,
    CUSTO_OPER          double precision,
    OUTRAS_DESP         double precision,
    ALIQ_SSIMPLES       double precision,
    A_GRANEL            char(1) not null,
    ITEM_A_COMPOR       char(1) not null,
    constraint PK_PRODUTOS primary key (ID)
);

create index IDX_PRODUTOS_DESCRICAO on PRODUTOS (DESCRICAO);
create index IDX_PRODUTOS_EAN13 on PRODUTOS (EAN13);
create index IDX_PRODUTOS_REFERENCIA on PRODUTOS (REFERENCIA);

-- Stock of each product in each company.  ESTOQUE_DIA is kept by other
-- programs of the suite; rows inserted without it start at 0.
create table ESTOQUE (
    ID              integer not null,
    IDEMPRESA       integer not null,
    IDPRODUTO       integer not null,
    QUANTIDADE      double precision,
    MD5REGISTRO     varchar(32),
    ESTOQUE_DIA     double precision default 0 not null,
    DATA_ESTOQUE    timestamp,
    HORA_ESTOQUE    timestamp,
    constraint PK_ESTOQUE primary key (ID)
);

-- One stock row per product and company, whichever program writes it.
create unique index UNQ_ESTOQUE_PRODUTO_EMPRESA on ESTOQUE (IDPRODUTO, IDEMPRESA);

-- Per-state tax rows of a product, for electronic invoices.
create table PRODUTO_ALIQUOTA (
    ID              integer not null,
    IDPRODUTO       integer not null,
    UF              char(2),
    CST             varchar(3),
    CFOP            varchar(4),
    ALIQUOTA        double precision,
    REDUCAO_BASE    double precision,
    CSOSN           char(3),
    constraint PK_PRODUTO_ALIQUOTA primary key (ID)
);

create index IDX_PRODUTO_ALIQUOTA_PRODUTO on PRODUTO_ALIQUOTA (IDPRODUTO);

-- Composition of composite products: ID is the composite product,
-- ID_PRODUTO one of its components (each component once per product).
create table PRODUTO_COMPOSTO (
    ID              integer not null,
    ID_PRODUTO      integer not null,
    QUANTIDADE      double precision,
    DESCRICAO       varchar(50),
    UNIDADE         varchar(3),
    VALOR           double precision,
    constraint PK_PRODUTO_COMPOSTO primary key (ID, ID_PRODUTO)
);

-- Suppliers of a product (IDFORNECEDOR = CONTATO.ID).
create table PRODUTO_FORNECEDOR (
    ID                  integer not null,
    IDPRODUTO           integer not null,
    IDFORNECEDOR        integer not null,
    NOME_FORNECEDOR     varchar(50),
    VALOR_COMPRA        double precision,
    DATA_ULTCOMPRA      timestamp,
    constraint PK_PRODUTO_FORNECEDOR primary key (ID)
);

create index IDX_PRODUTO_FORNECEDOR_PRODUTO on PRODUTO_FORNECEDOR (IDPRODUTO);

create table GRUPO (
    ID              integer not null,
    DESCRICAO       varchar(20) collate PXW_INTL,
    ATIVO           char(1) not null,
    ATIVO_VENDA     char(1) not null,
    constraint PK_GRUPO primary key (ID)
);

-- TIPO: 0 brand, 1 model, 2 detail, 3 colour, 4 category, 5 derivation.
create table SUBGRUPO (
    ID              integer not null,
    IDGRUPO         integer not null,
    DESCRICAO       varchar(20) collate PXW_INTL,
    ATIVO           char(1) not null,
    TIPO            integer,
    constraint PK_SUBGRUPO primary key (ID)
);

create index IDX_SUBGRUPO_IDGRUPO on SUBGRUPO (IDGRUPO);

-- The two grade axes of a product: colour and size.
create table PRODUTO_CORES (
    ID              integer not null,
    NOME            varchar(30) collate PXW_INTL,
    constraint PK_PRODUTO_CORES primary key (ID)
);

create table PRODUTO_TAMANHO (
    ID              integer not null,
    NUMERO          integer,
    METRAGEM        double precision,
    constraint PK_PRODUTO_TAMANHO primary key (ID)
);

-- Commission bands of a product.
create table TABELA_COMISSAO (
    ID              integer not null,
    FAIXA_INI       double precision,
    FAIXA_FIM       double precision,
    COMISSAO        double precision,
    IDPRODUTO       integer not null,
    constraint PK_TABELA_COMISSAO primary key (ID)
);


/* ------------------------------------------------------------------------
   Fiscal reference lists
   ------------------------------------------------------------------------ */

-- NCM codes (8 digits, no dots) with the approximate tax burden per code,
-- as published in the IBPT table.  EXCECAO is the exception number (0 = none).
create table NCM (
    CODIGO          varchar(10) not null,
    EXCECAO         integer not null,
    TABELA          integer,
    ALIQ_NACIONAL   double precision,
    ALIQ_IMPORTACAO double precision,
    DESCRICAO       varchar(2048) collate PXW_INTL,
    ALIQ_ESTADUAL   double precision,
    ALIQ_MUNICIPAL  double precision,
    VIGENCIAINICIO  date,
    VIGENCIAFIM     date,
    CHAVE           varchar(6),
    VERSAO          varchar(6),
    FONTE           varchar(34),
    constraint PK_NCM primary key (CODIGO, EXCECAO)
);

-- CEST codes (tax-substitution specifier) and the NCM codes they cover.
create table TAB_CEST (
    CEST            varchar(7) not null,
    NCM             varchar(8) not null,
    DESCRICAO       varchar(200),
    constraint PK_TAB_CEST primary key (CEST, NCM)
);

-- PIS/COFINS situation codes.
create table CST_PIS_COFINS (
    COD_CST_PIS_COFINS  char(2) not null,
    DESCRICAO           varchar(150) not null,
    constraint PK_CST_PIS_COFINS primary key (COD_CST_PIS_COFINS)
);

-- ICMS situation codes: origin digit + two-digit taxation code.
create table CST (
    CODIGO          varchar(3) not null,
    DESCRICAO       varchar(100),
    constraint PK_CST primary key (CODIGO)
);

-- Fiscal operation codes, 4 digits without the dot.
create table CFOP (
    CFCOD           varchar(4) not null,
    CFNOME          varchar(250),
    CFNOTA          blob sub_type text,
    constraint PK_CFOP primary key (CFCOD)
);

-- ICMS situation codes of the Simples Nacional regime.
create table CSOSN (
    CODIGO          char(3) not null,
    DESCRICAO       varchar(100),
    constraint PK_CSOSN primary key (CODIGO)
);

-- States (federative units) with their IBGE codes.
create table COD_UF_IBGE (
    UF              char(2) not null,
    NOME            varchar(30),
    CODIGO          integer,
    constraint PK_COD_UF_IBGE primary key (UF)
);


/* ------------------------------------------------------------------------
   Contacts and fuel nozzles
   ------------------------------------------------------------------------ */

-- Customers and suppliers.  TIPO_CONTATO: 'C' customer, 'F' supplier,
-- 'A' both.
create table CONTATO (
    ID              integer not null,
    NOME            varchar(50) collate PXW_INTL,
    TIPO_CONTATO    char(1),
    FANTASIA        varchar(50),
    CNPJ_CPF        varchar(20),
    INSCRICAO_RG    varchar(20),
    ENDERECO        varchar(50),
    NUMERO          varchar(10),
    COMPLEMENTO     varchar(20),
    BAIRRO          varchar(30),
    CIDADE          varchar(30),
    UF              char(2),
    CEP             varchar(10),
    COD_MUNICIPIO   varchar(7),
    TELEFONE        varchar(14),
    CELULAR         varchar(14),
    EMAIL           varchar(200),
    CONTATO         varchar(50),
    ATIVO           char(1),
    DATA_CADASTRO   timestamp,
    OBSERVACAO      blob sub_type text,
    constraint PK_CONTATO primary key (ID)
);

-- Fuel nozzles of a fuel station: each nozzle belongs to a pump and draws
-- from a tank.
create table BICOS_ABASTEC (
    ID              integer not null,
    TANQUE          integer,
    BOMBA           integer,
    BICO            varchar(2),
    ID_PRODUTO      integer,
    DESCRICAO       varchar(50),
    ATIVO           char(1),
    constraint PK_BICOS_ABASTEC primary key (ID)
);

commit;
