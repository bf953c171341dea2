--#migracao 20261229_15_68_01_nfse_envio_sem_resposta | Registro de NFS-e cujo envio ficou sem resposta do provedor
-- A record whose batch went out and got no answer is refused like any other,
-- but the city may have made a note of it: the moment is kept so the record
-- is deleted only after a consult says the city has no note for it.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NFSE_MASTER' AND RDB$FIELD_NAME = 'ENVIO_SEM_RESPOSTA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NFSE_MASTER ADD ENVIO_SEM_RESPOSTA TIMESTAMP';
END^
SET TERM ; ^
COMMIT;
