--#migracao 20261220_30_gerador_pix | Gerador das chaves das cobrancas PIX
-- Two computers creating a PIX charge at the same moment would both
-- take MAX+1 and one of them would fail on the key: the charges take their
-- key from a generator that starts at the table's highest key.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_PIX')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_PIX';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE MAIOR BIGINT;
  DECLARE ATUAL BIGINT;
BEGIN
  SELECT COALESCE(MAX(CODIGO), 0) FROM PIX INTO :MAIOR;
  ATUAL = GEN_ID(GEN_PIX, 0);
  IF (MAIOR > ATUAL) THEN
    ATUAL = GEN_ID(GEN_PIX, MAIOR - ATUAL);
END^
SET TERM ; ^
COMMIT;
