/*
  Controle de Mesas - production tickets handed to a CUPS queue.

  A ticket whose job the spooler took stays claimed ('R') by the agent that
  follows the job until the spooler says how it ended; that agent renews
  the claim meanwhile. When the agent stops, its claims run out and the
  agent that takes such a ticket over goes on following the job instead of
  printing the ticket again. One row per ticket, gone when its job ended.
    FILA, TRABALHO  the queue and the spooler's job number
    INICIO          when the spooler began sending it to the printer, as
                    first seen (the spooler's clock, seconds): another
                    value later means the spooler started it over
    SEM_RESPOSTA    'S' once the spooler could not be asked about it: a
                    spooler that restarts sends its jobs again from the
                    start

  A ticket always names a sector that exists: a sector is deleted only
  when no ticket names it, and a ticket is written only for a sector that
  is there, whichever of the two commits first.
*/
create table PRODUCAO_TRABALHO (
    ID_TICKET       integer not null,
    FILA            varchar(200) not null,
    TRABALHO        integer not null,
    INICIO          integer,
    SEM_RESPOSTA    char(1) default 'N' not null,
    ENVIADO_EM      timestamp default current_timestamp not null,
    constraint PK_PRODUCAO_TRABALHO primary key (ID_TICKET)
);

alter table PRODUCAO_TICKET add constraint FK_PRODUCAO_TICKET_SETOR
    foreign key (ID_SETOR) references PRODUCAO_SETOR (ID);

commit;
