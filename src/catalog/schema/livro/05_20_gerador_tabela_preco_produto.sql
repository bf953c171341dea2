--#migracao 20261218_01_gerador_tabela_preco_produto | Gerador das chaves dos precos por produto das tabelas de preco
-- Two computers that give products a price in a table at the same moment
-- would both take MAX+1 and one of them would fail on the key: the rows take
-- their key from a generator that starts at the table's highest key (keys of
-- the local copies' blocks, 2,000,000,000 and above, never count).
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_TABELA_PRECO_PROD_DETALHE')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_TABELA_PRECO_PROD_DETALHE';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE MAIOR BIGINT;
  DECLARE ATUAL BIGINT;
BEGIN
  SELECT COALESCE(MAX(CODIGO), 0) FROM TABELA_PRECO_PROD_DETALHE WHERE CODIGO < 2000000000 INTO :MAIOR;
  ATUAL = GEN_ID(GEN_TABELA_PRECO_PROD_DETALHE, 0);
  IF (MAIOR > ATUAL) THEN
    ATUAL = GEN_ID(GEN_TABELA_PRECO_PROD_DETALHE, MAIOR - ATUAL);
END^
SET TERM ; ^
COMMIT;
