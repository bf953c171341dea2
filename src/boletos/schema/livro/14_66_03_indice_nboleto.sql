--#migracao 20261228_14_66_03_indice_nboleto | Indice do numero do boleto dos titulos a receber
-- Every occurrence of a bank's return file finds its receivable by the boleto number:
-- without an index each one read the whole receivables table.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CRECEBER')) THEN EXIT;
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_CRECEBER_NBOLETO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_CRECEBER_NBOLETO ON CRECEBER (NBOLETO)';
END^
SET TERM ; ^
