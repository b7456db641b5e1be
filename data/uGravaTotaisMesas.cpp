/*
 * Holds the text of the one Firebird execute block that the board refresh runs to store and read
 * back the open accounts' totals.
 */
#include "data/uGravaTotaisMesas.h"

const QString& SqlGravaTotaisMesas() {
    // Each 7700-character piece holds exactly 700 IDs of 11, so no ID is split: three accounts
    // make 33 characters, one piece, read at k = 1, 12 and 23. An ID with no row yields nothing.
    // An account whose status is not 0 is returned as stored. A lock or update conflict skips both
    // updates, and the row is read again as it stands.
    static const QString sql =
        QStringLiteral(R"(execute block (contas blob sub_type text = :pContas)
returns (id integer, valor double precision, status integer)
as
declare variable trecho varchar(7700);
declare variable inicio integer = 1;
declare variable fim integer;
declare variable k integer;
declare variable itens integer;
declare variable soma double precision;
begin
  fim = char_length(:contas);
  while (inicio <= fim) do
  begin
    trecho = substring(:contas from :inicio for 7700);
    inicio = inicio + 7700;
    k = 1;
    while (k < char_length(:trecho)) do
    begin
      id = cast(substring(:trecho from :k for 11) as integer);
      k = k + 11;
      select m.valor, m.status from mesas_abertas m where m.id = :id into :valor, :status;
      if (row_count > 0) then
      begin
        if (status = 0) then
        begin
          select count(*), coalesce(sum(iif(i.cancelado = 'N', i.preco_total, 0)), 0)
            from mesas_itens i where i.id_mesa = :id into :itens, :soma;
          if (itens = 0 or valor is distinct from soma) then
          begin
            begin
              update mesas_abertas m set m.status = 2
                where m.id = :id and m.status = 0
                  and not exists (select 1 from mesas_itens i where i.id_mesa = m.id);
              update mesas_abertas m set m.valor =
                  (select coalesce(sum(i.preco_total), 0) from mesas_itens i
                    where i.id_mesa = m.id and i.cancelado = 'N')
                where m.id = :id and m.status = 0 and m.valor is distinct from
                  (select coalesce(sum(i.preco_total), 0) from mesas_itens i
                    where i.id_mesa = m.id and i.cancelado = 'N');
              when gdscode lock_conflict, gdscode update_conflict, gdscode deadlock do
              begin
              end
            end
            select m.valor, m.status from mesas_abertas m where m.id = :id into :valor, :status;
          end
        end
        suspend;
      end
    end
  end
end)");
    // Built on the first call; every later call returns the same object.
    return sql;
}
