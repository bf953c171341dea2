--#migracao 20260501_03_tabela_icms_gatilho | Gatilho antigo da tabela de ICMS desligado
-- The old load trigger of TABELA_ICMS passed the text key where a number was
-- expected and refused every change of the table: it stays inactive.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TRG_TABELA_ICMS_CARGA'
              AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0)) THEN
    EXECUTE STATEMENT 'ALTER TRIGGER TRG_TABELA_ICMS_CARGA INACTIVE';
END^
SET TERM ; ^
COMMIT;
