--#migracao 20261217_02_indice_descricao_produto | Indice da descricao do produto para a lista e a busca
-- The product list opens sorted by description and searches the beginning of
-- it as the user types: both walk this index instead of the whole table.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_PRODUTO_DESCRICAO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_PRODUTO_DESCRICAO ON PRODUTO (DESCRICAO)';
END^
SET TERM ; ^
COMMIT;
