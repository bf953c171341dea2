--#migracao 20261217_01_trava_cadastro | Vez de gravar um produto novo entre os computadores
-- One row per register whose new rows must be checked and numbered one
-- computer at a time: the save of a new product holds its row while it looks
-- for the same barcode and takes the next code, so two computers saving the
-- same barcode at once never both get through.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TRAVA_CADASTRO')) THEN
    EXECUTE STATEMENT 'CREATE TABLE TRAVA_CADASTRO (
        NOME VARCHAR(31) NOT NULL,
        VEZES BIGINT DEFAULT 0,
        CONSTRAINT PK_TRAVA_CADASTRO PRIMARY KEY (NOME)
      )';
END^
SET TERM ; ^
COMMIT;
UPDATE OR INSERT INTO TRAVA_CADASTRO (NOME, VEZES) VALUES ('PRODUTO', 0) MATCHING (NOME);
COMMIT;
