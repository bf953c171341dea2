--#migracao 20261228_99_08_01_gerador_cliente_credito | Gerador das chaves dos lancamentos de credito de cliente
-- Two tills spending store credit at the same moment (of two customers, or
-- one after the other's lock) would both take MAX+1 and one of them would fail
-- on the key: the credit entries take their key from a generator that starts
-- at the table's highest key.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_CLIENTE_CREDITO')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_CLIENTE_CREDITO';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE MAIOR BIGINT;
  DECLARE ATUAL BIGINT;
BEGIN
  SELECT COALESCE(MAX(CODIGO), 0) FROM CLIENTE_CREDITO INTO :MAIOR;
  ATUAL = GEN_ID(GEN_CLIENTE_CREDITO, 0);
  IF (MAIOR > ATUAL) THEN
    ATUAL = GEN_ID(GEN_CLIENTE_CREDITO, MAIOR - ATUAL);
END^
SET TERM ; ^
COMMIT;
