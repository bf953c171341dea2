--#migracao R:seed_nfse_nbs_indop | Indicador de operacao (cIndOp) por codigo NBS (repetivel)
-- Operation indicator of the IBS/CBS reform for each NBS service code.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  -- operation indicator (cIndOp) of each NBS service code
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NFSE_NBS_INDOP')) THEN
    EXECUTE STATEMENT 'CREATE TABLE NFSE_NBS_INDOP (
      NBS    VARCHAR(9) NOT NULL,
      INDOP  VARCHAR(6),
      CONSTRAINT PK_NFSE_NBS_INDOP PRIMARY KEY (NBS))';
END^
SET TERM ; ^
