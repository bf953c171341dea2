--#migracao 20261228_18_73_01_curva_abc_por_execucao | Curva ABC impressa: as linhas de cada impressao separadas pela execucao
-- Two computers printing the ABC curve at once emptied and filled the same
-- rows, each printing the other's ranking. Each print now takes a run number
-- from its generator and keeps its rows under it. The table only holds the
-- rows of the last print, so it is emptied before its key changes.
DELETE FROM CURVA_ABC;
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CURVA_ABC' AND RDB$FIELD_NAME = 'EXECUCAO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CURVA_ABC ADD EXECUCAO INTEGER DEFAULT 0 NOT NULL';
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_CURVA_ABC_EXECUCAO')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_CURVA_ABC_EXECUCAO';
END^
SET TERM ; ^
COMMIT;
ALTER TABLE CURVA_ABC DROP CONSTRAINT PK_CURVA_ABC;
COMMIT;
ALTER TABLE CURVA_ABC ADD CONSTRAINT PK_CURVA_ABC PRIMARY KEY (EXECUCAO, ID_PRODUTO);
COMMIT;
