/*
  Controle de Mesas - generators.

  Every table whose ID is drawn by the programs has a generator named after
  the table with "_ID" appended; a new record takes
  GEN_ID(<TABLE>_ID, 1).  Tables keyed by typed or reference codes (CONFIG,
  DADOS_PDV, CONFIG_PDV, PRODUTO_COMPOSTO, NCM, TAB_CEST, CST, CSOSN,
  CFOP, CST_PIS_COFINS, COD_UF_IBGE) have none.
*/

create sequence EMPRESA_ID;
create sequence CONTADOR_ID;
create sequence DADOS_TECNICOS_ID;
create sequence CONTROLEDOCECF_ID;
create sequence USUARIOS_ID;
create sequence USUARIOS_PERFIL_ID;
create sequence USUARIOS_PERMISSOES_ID;
create sequence USUARIOS_ITENS_ID;
create sequence MESAS_ID;
create sequence MESAS_ABERTAS_ID;
create sequence MESAS_ITENS_ID;
create sequence PRODUTOS_ID;
create sequence ESTOQUE_ID;
create sequence PRODUTO_ALIQUOTA_ID;
create sequence PRODUTO_FORNECEDOR_ID;
create sequence GRUPO_ID;
create sequence SUBGRUPO_ID;
create sequence PRODUTO_CORES_ID;
create sequence PRODUTO_TAMANHO_ID;
create sequence TABELA_COMISSAO_ID;
create sequence CONTATO_ID;
create sequence BICOS_ABASTEC_ID;

commit;
