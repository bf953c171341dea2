--#migracao 20261219_40_gerador_cartao_maquina | Gerador das chaves das maquinas de cartao
-- Two computers registering a card machine at the same moment would both
-- take MAX+1 and one of them would fail on the key: the machines take their
-- key from a generator that starts at the table's highest key.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_CARTAO_MAQUINA')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_CARTAO_MAQUINA';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE MAIOR BIGINT;
  DECLARE ATUAL BIGINT;
BEGIN
  SELECT COALESCE(MAX(CODIGO), 0) FROM CARTAO_MAQUINA INTO :MAIOR;
  ATUAL = GEN_ID(GEN_CARTAO_MAQUINA, 0);
  IF (MAIOR > ATUAL) THEN
    ATUAL = GEN_ID(GEN_CARTAO_MAQUINA, MAIOR - ATUAL);
END^
SET TERM ; ^
COMMIT;
