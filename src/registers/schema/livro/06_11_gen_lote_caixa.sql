--#migracao 20260601_11_gen_lote_caixa | Sequencia dos lotes de caixa, nunca atras do maior lote gravado
-- Two registers opened at once must never share a shift number: the sequence
-- exists everywhere and only moves forward, past every shift already used.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_LOTE_CAIXA')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_LOTE_CAIXA';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE M BIGINT;
  DECLARE VARIABLE N BIGINT;
BEGIN
  SELECT COALESCE(MAX(LOTE), 0) FROM CONTAS INTO :M;
  SELECT COALESCE(MAX(LOTE), 0) FROM CONTAS_MOVIMENTO INTO :N;
  IF (N > M) THEN M = N;
  IF (M > GEN_ID(GEN_LOTE_CAIXA, 0)) THEN
    EXECUTE STATEMENT 'ALTER SEQUENCE GEN_LOTE_CAIXA RESTART WITH ' || M;
END^
SET TERM ; ^
