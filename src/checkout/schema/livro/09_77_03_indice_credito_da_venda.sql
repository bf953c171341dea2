--#migracao 20261230_09_77_03_indice_credito_da_venda | Indice dos creditos de cliente por venda
-- Each conclusion of a sale asks whether money of the sale is already posted,
-- the customer credit it used among it. Without an index on the sale the
-- question read the whole credit book, which grows with every return and
-- every credit spent, so each sale got slower with the shop's history.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CLIENTE_CREDITO')) THEN EXIT;
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_CLIENTE_CREDITO_VENDA')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_CLIENTE_CREDITO_VENDA ON CLIENTE_CREDITO (FK_VENDA)';
END^
SET TERM ; ^
