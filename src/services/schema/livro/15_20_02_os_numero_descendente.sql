--#migracao 20261228_15_20_02_os_numero_descendente | Indice descendente do numero da OS para o contador achar o maior numero
-- The order counter looks at the highest order number on every new order; a
-- descending index answers that without reading the whole table.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_OS_MASTER_CODIGO_DESC')) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX IDX_OS_MASTER_CODIGO_DESC ON OS_MASTER (CODIGO)';
END^
SET TERM ; ^
COMMIT;
