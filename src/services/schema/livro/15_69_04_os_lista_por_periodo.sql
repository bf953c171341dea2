--#migracao 20261229_15_69_04_os_lista_por_periodo | Indices da lista de OS por empresa e periodo (emissao, inicio e termino)
-- The order list, its footer and its counters read one company's orders of a
-- period of the issue date (or of the start or end date, when the search is
-- by that column): without these a shop with years of orders reads them all
-- at every reload.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_OS_MASTER_EMP_EMISSAO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_OS_MASTER_EMP_EMISSAO ON OS_MASTER (FK_EMPRESA, DATA_EMISSAO)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_OS_MASTER_EMP_INICIO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_OS_MASTER_EMP_INICIO ON OS_MASTER (FK_EMPRESA, DATA_INICIO)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_OS_MASTER_EMP_TERMINO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_OS_MASTER_EMP_TERMINO ON OS_MASTER (FK_EMPRESA, DATA_TERMINO)';
END^
SET TERM ; ^
COMMIT;
