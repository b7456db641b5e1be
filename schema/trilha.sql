/* ------------------------------------------------------------------------
   Tables of the table-control program alone: the suite's other programs
   neither read nor write them.
   ------------------------------------------------------------------------ */

-- One row per item cancelled on the board, written in the same transaction
-- as the item's CANCELADO flag.  ID_ITEM points to MESAS_ITENS.ID and
-- ID_CONTA to MESAS_ABERTAS.ID; the item's product, description, quantity
-- and line total and the table's number are copies taken at the cancel.
-- USUARIO is the user logged in at the workstation; AUTORIZADO_POR the user
-- who authorised the cancel with their password, when one was needed.
-- MOTIVO is one of the reasons offered; MOTIVO_TEXTO the text typed for
-- "Outro".
create table MESAS_CANCELAMENTOS (
    ID              integer not null,
    ID_ITEM         integer not null,
    ID_CONTA        integer not null,
    NUMERO_MESA     varchar(20),
    ID_PRODUTO      integer,
    DESCRICAO       varchar(50),
    QUANT           double precision,
    PRECO_TOTAL     double precision,
    USUARIO         varchar(20) not null,
    AUTORIZADO_POR  varchar(20),
    ESTACAO         varchar(60) not null,
    DATA_HORA       timestamp not null,
    MOTIVO          varchar(30) not null,
    MOTIVO_TEXTO    varchar(100),
    constraint PK_MESAS_CANCELAMENTOS primary key (ID)
);

create index IDX_MESAS_CANCELAMENTOS_CONTA on MESAS_CANCELAMENTOS (ID_CONTA);
create index IDX_MESAS_CANCELAMENTOS_DATA on MESAS_CANCELAMENTOS (DATA_HORA);

create sequence MESAS_CANCELAMENTOS_ID;

-- Rights of a profile (USUARIOS_PERFIL.ID) in the table-control program,
-- one row per right granted.  'AUTORIZA_CANCELAMENTO': may authorise the
-- cancel of an item when the workstation asks for a manager.
create table MESAS_DIREITOS_PERFIL (
    ID_PERFIL       integer not null,
    DIREITO         varchar(30) not null,
    constraint PK_MESAS_DIREITOS_PERFIL primary key (ID_PERFIL, DIREITO)
);

commit;
