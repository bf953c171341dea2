--#migracao 20260601_12_gen_nboleto | Sequencia dos numeros de boleto, nunca atras do maior boleto gravado
-- Two computers numbering boletos at once must never hand out the same number:
-- the number comes from a sequence that starts past every boleto already written.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_NBOLETO')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_NBOLETO';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE M BIGINT;
BEGIN
  SELECT COALESCE(MAX(NBOLETO), 0) FROM CRECEBER WHERE TIPO = 'B' INTO :M;
  IF (M > GEN_ID(GEN_NBOLETO, 0)) THEN
    EXECUTE STATEMENT 'ALTER SEQUENCE GEN_NBOLETO RESTART WITH ' || M;
END^
SET TERM ; ^
