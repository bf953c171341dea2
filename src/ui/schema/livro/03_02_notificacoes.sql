--#migracao 20260301_02_notificacao_config | Notificacoes desligadas ou silenciadas por empresa
-- Notifications a company switched off or silenced (a key without a row is on).
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NOTIFICACAO_CONFIG')) THEN
    EXECUTE STATEMENT 'CREATE TABLE NOTIFICACAO_CONFIG (
        FK_EMPRESA INTEGER NOT NULL,
        ID VARCHAR(40) NOT NULL,
        ATIVO CHAR(1) DEFAULT ''S'',
        SILENCIAR_ATE DATE,
        CONSTRAINT PK_NOTIFICACAO_CONFIG PRIMARY KEY (FK_EMPRESA, ID)
      )';
END^
SET TERM ; ^
COMMIT;
