/*
  Controle de Mesas - stored procedures.
*/

/*
  PROC_CLONAR_PRODUTO: makes a new variant of a product in another colour
  and size (the grade of a product is one colour and one size per row).

    I_ID          code of the source product
    I_ID_COR      colour of the new product (PRODUTO_CORES.ID), 0 for none
    I_ID_TAMANHO  size of the new product (PRODUTO_TAMANHO.ID), 0 for none

  Returns one row: O_ID = code of the new product, drawn from PRODUTOS_ID,
  or 0 when the source product does not exist.

  The new row copies the source row, except:
    - ID_COR and ID_TAMANHO take the given values (NULL when 0),
    - EAN13 and DUN14 are left empty: a variant must not share the bar codes
      of the source, and the register derives a new EAN13 when it is saved,
    - ESTOQUE (starting quantity for the stock rows), DATA_ESTOQUE and
      HORA_ESTOQUE are cleared: nothing of the new variant is in stock yet,
    - MD5REGISTRO is left empty (computed again at the next save) and
      SINCRONIZADO is 'N'.
  No stock rows (ESTOQUE table) are created; the product register makes
  them on demand.

  Usage: select O_ID from PROC_CLONAR_PRODUTO(:id, :id_cor, :id_tamanho)
*/

SET TERM ^ ;

create or alter procedure PROC_CLONAR_PRODUTO (
    I_ID            integer,
    I_ID_COR        integer,
    I_ID_TAMANHO    integer)
returns (
    O_ID            integer)
as
declare variable V_ID integer;
declare variable V_ID_COR integer;
declare variable V_ID_TAMANHO integer;
begin
    O_ID = 0;

    if (exists(select 1 from PRODUTOS P where P.ID = :I_ID)) then
    begin
        V_ID_COR = iif(coalesce(:I_ID_COR, 0) = 0, null, :I_ID_COR);
        V_ID_TAMANHO = iif(coalesce(:I_ID_TAMANHO, 0) = 0, null, :I_ID_TAMANHO);
        V_ID = gen_id(PRODUTOS_ID, 1);

        insert into PRODUTOS (
            ID, DESCRICAO, REFERENCIA, EAN13, DUN14, GRUPO, SUBGRUPO, UNIDADE,
            QUANT_CAIXA, ALIQUOTA_ICMS, ALIQUOTA_IPI, ESTOQUE, PRECO_COMPRA,
            PRECO_VENDA, TIPOPROD, PERC_DESC, PERC_COM, ATIVO, TIPO_PRODUTO,
            MARGEM_LUCRO, CONTROLAR_ESTOQUE, TRIBUTACAO, FRACIONADO, CODIGO_NCM,
            REDUCAO_BASE, EDITA_DESC_PED, MD5REGISTRO, GARANTIA, GARANTIA_MESES,
            DATA_ESTOQUE, HORA_ESTOQUE, COMBUSTIVEL, IPPT, IAT, MVA,
            ALIQUOTA_PIS, ALIQUOTA_COFINS, SINCRONIZADO, EXCECAO_NCM, INDICEA,
            CST_INTERNO, CFOP_INTERNO, BENS_CONSUMO, PROD_COMPONENTE,
            IDPRODPRINCIPAL, PROD_FINALIDADE, VIDAUTIL_MESES, COD_CEST, PESAVEL,
            CST_PIS, CST_COFINS, DT_INI_PROMO, DT_FIM_PROMO, PRECO_PROMOCAO,
            ID_COR, ID_TAMANHO, PATH_IMAGEM, CSOSN_INTERNO, FRETE, CUSTO_OPER,
            OUTRAS_DESP, ALIQ_SSIMPLES, A_GRANEL, ITEM_A_COMPOR)
        select
            :V_ID, P.DESCRICAO, P.REFERENCIA, null, null, P.GRUPO, P.SUBGRUPO, P.UNIDADE,
            P.QUANT_CAIXA, P.ALIQUOTA_ICMS, P.ALIQUOTA_IPI, 0, P.PRECO_COMPRA,
            P.PRECO_VENDA, P.TIPOPROD, P.PERC_DESC, P.PERC_COM, P.ATIVO, P.TIPO_PRODUTO,
            P.MARGEM_LUCRO, P.CONTROLAR_ESTOQUE, P.TRIBUTACAO, P.FRACIONADO, P.CODIGO_NCM,
            P.REDUCAO_BASE, P.EDITA_DESC_PED, null, P.GARANTIA, P.GARANTIA_MESES,
            null, null, P.COMBUSTIVEL, P.IPPT, P.IAT, P.MVA,
            P.ALIQUOTA_PIS, P.ALIQUOTA_COFINS, 'N', P.EXCECAO_NCM, P.INDICEA,
            P.CST_INTERNO, P.CFOP_INTERNO, P.BENS_CONSUMO, P.PROD_COMPONENTE,
            P.IDPRODPRINCIPAL, P.PROD_FINALIDADE, P.VIDAUTIL_MESES, P.COD_CEST, P.PESAVEL,
            P.CST_PIS, P.CST_COFINS, P.DT_INI_PROMO, P.DT_FIM_PROMO, P.PRECO_PROMOCAO,
            :V_ID_COR, :V_ID_TAMANHO, P.PATH_IMAGEM, P.CSOSN_INTERNO, P.FRETE, P.CUSTO_OPER,
            P.OUTRAS_DESP, P.ALIQ_SSIMPLES, P.A_GRANEL, P.ITEM_A_COMPOR
        from PRODUTOS P
        where P.ID = :I_ID;

        -- The source may have been deleted by another workstation in between.
        if (row_count > 0) then
            O_ID = V_ID;
    end

    suspend;
end^

SET TERM ; ^

commit;
