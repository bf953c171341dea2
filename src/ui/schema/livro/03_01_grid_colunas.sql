--#migracao 20260301_01_grid_colunas | Colunas visiveis das grades por empresa
-- Which columns of each grid a company shows (only the choices that differ from the default).
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'GRID_COLUNA_CONFIG')) THEN
    EXECUTE STATEMENT 'CREATE TABLE GRID_COLUNA_CONFIG (
        FK_EMPRESA INTEGER NOT NULL,
        GRID VARCHAR(40) NOT NULL,
        CAMPO VARCHAR(60) NOT NULL,
        VISIVEL CHAR(1) DEFAULT ''S'',
        CONSTRAINT PK_GRID_COLUNA_CONFIG PRIMARY KEY (FK_EMPRESA, GRID, CAMPO)
      )';
END^
SET TERM ; ^
COMMIT;
