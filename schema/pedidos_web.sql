/*
  Controle de Mesas - orders sent from the waiters' phones.

  One row per order sent with "Enviar", written in the transaction that
  writes its items: the key the phone made for the order is unique, so an
  order sent twice (a retry on a weak network, a double tap) writes its
  items once, and the second sending is answered from this row.
*/

create table MESAS_PEDIDOS_WEB (
    CHAVE               varchar(64) not null,
    ID_CONTA            integer not null,
    ID_MESA             integer not null,
    ITENS               integer not null,
    TOTAL               double precision not null,
    RESUMO              char(32) not null,
    ID_USUARIO          integer,
    DATA_HORA           timestamp,
    constraint PK_MESAS_PEDIDOS_WEB primary key (CHAVE)
);

create index IDX_MESAS_PEDIDOS_WEB_CONTA on MESAS_PEDIDOS_WEB (ID_CONTA);

commit;
