/*
  Controle de Mesas - production tickets (kitchen, bar, grill).

  A production sector has a printer and receives the items of the product
  groups assigned to it; a product may be assigned to another sector than
  its group's. The program's registration, transfer and cancellation
  writes add, in their own transaction, one ticket per sector involved
  (PRODUCAO_TICKET) with its lines (PRODUCAO_TICKET_ITEM). A printing agent
  claims pending tickets, prints them and marks them printed; the trigger
  PRODUCAO_TICKET_AVISA wakes the agents as soon as a ticket is committed.

  None of the suite's tables is changed. A database without sectors prints
  nothing.
*/

create table PRODUCAO_SETOR (
    ID              integer not null,
    NOME            varchar(30) not null,
    -- a CUPS queue, host:port, socket://host[:port] or a device file
    IMPRESSORA      varchar(200),
    -- 'S' when the printer cuts the paper at the end of each ticket
    CORTA_PAPEL     char(1) default 'S' not null,
    -- 'S' when the printer lacks the Windows-1252 table: accented letters
    -- are folded to plain ones, as on the bill
    SEM_ACENTOS     char(1) default 'N' not null,
    constraint PK_PRODUCAO_SETOR primary key (ID)
);
create unique index UNQ_PRODUCAO_SETOR_NOME on PRODUCAO_SETOR (NOME);

-- The sector of each product group (GRUPO.ID).
create table PRODUCAO_SETOR_GRUPO (
    ID_GRUPO        integer not null,
    ID_SETOR        integer not null,
    constraint PK_PRODUCAO_SETOR_GRUPO primary key (ID_GRUPO)
);

-- A product sent to another sector than its group's (PRODUTOS.ID).
create table PRODUCAO_SETOR_PRODUTO (
    ID_PRODUTO      integer not null,
    ID_SETOR        integer not null,
    constraint PK_PRODUCAO_SETOR_PRODUTO primary key (ID_PRODUTO)
);

/*
  One ticket for one sector.
    TIPO        'V' items sold, 'C' items cancelled, 'T' items transferred
    ESTADO      'P' pending, 'R' claimed by an agent that is printing it,
                'I' printed
    AGENTE      the agent that claimed it, RESERVADO_EM when
    TENTATIVAS, PROXIMA_TENTATIVA, MOTIVO
                failed sends: how many, when the next one may be tried,
                and the printer's or the network's reason for the last
    REIMPRESSAO 'S' when the next print is headed as a reprint: a claim
                that was never marked (the agent stopped mid-send) or a
                reprint asked for by a user
    IMPRESSO_EM when it was last printed; PRIMEIRA_IMPRESSAO, once a user
                asked for a reprint, when it was first printed
*/
create table PRODUCAO_TICKET (
    ID                  integer not null,
    ID_SETOR            integer not null,
    TIPO                char(1) not null,
    ID_CONTA            integer,
    NUMERO_MESA         varchar(20),
    GARCOM              varchar(30),
    CRIADO_EM           timestamp not null,
    NOTA                varchar(100),
    ESTADO              char(1) default 'P' not null,
    AGENTE              varchar(60),
    RESERVADO_EM        timestamp,
    IMPRESSO_EM         timestamp,
    TENTATIVAS          integer default 0 not null,
    PROXIMA_TENTATIVA   timestamp,
    MOTIVO              varchar(200),
    REIMPRESSAO         char(1) default 'N' not null,
    IMPRESSOES          integer default 0 not null,
    PRIMEIRA_IMPRESSAO  timestamp,
    constraint PK_PRODUCAO_TICKET primary key (ID)
);
create index IDX_PRODUCAO_TICKET_ESTADO on PRODUCAO_TICKET (ESTADO);
create descending index IDX_PRODUCAO_TICKET_CRIADO on PRODUCAO_TICKET (CRIADO_EM);

-- A ticket's lines, in ORDEM; ADICIONAL 'S' for an addition of a composite
-- sale, printed under its main product. ID_ITEM is the MESAS_ITENS row.
create table PRODUCAO_TICKET_ITEM (
    ID              integer not null,
    ID_TICKET       integer not null,
    ORDEM           integer not null,
    ID_ITEM         integer,
    QUANT           double precision,
    DESCRICAO       varchar(50),
    ADICIONAL       char(1) default 'N' not null,
    constraint PK_PRODUCAO_TICKET_ITEM primary key (ID)
);
create index IDX_PRODUCAO_TICKET_ITEM_TICKET on PRODUCAO_TICKET_ITEM (ID_TICKET);
create index IDX_PRODUCAO_TICKET_ITEM_ITEM on PRODUCAO_TICKET_ITEM (ID_ITEM);

create sequence PRODUCAO_SETOR_ID;
create sequence PRODUCAO_TICKET_ID;
create sequence PRODUCAO_TICKET_ITEM_ID;

SET TERM ^ ;

-- Posted at the commit of the transaction that made a ticket pending.
create trigger PRODUCAO_TICKET_AVISA for PRODUCAO_TICKET
active after insert or update position 0
as
begin
    if (new.ESTADO = 'P') then
        post_event 'PRODUCAO_TICKET';
end^

SET TERM ; ^

commit;
