--#migracao R:realinha_gen_auditoria_pdv | Sequencias da auditoria do PDV nunca atras do maior codigo (repetivel)
-- After a restore a sequence may lag behind the stored codes and the next
-- insert would collide; it is moved forward, never back.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE M BIGINT;
BEGIN
  SELECT COALESCE(MAX(CODIGO), 0) FROM AUDITORIA_PDV INTO :M;
  IF (M > GEN_ID(GEN_AUDITORIA_PDV, 0)) THEN
    EXECUTE STATEMENT 'ALTER SEQUENCE GEN_AUDITORIA_PDV RESTART WITH ' || M;
  SELECT COALESCE(MAX(CODIGO), 0) FROM AUDITORIA_PDV_ITEM INTO :M;
  IF (M > GEN_ID(GEN_AUDITORIA_PDV_ITEM, 0)) THEN
    EXECUTE STATEMENT 'ALTER SEQUENCE GEN_AUDITORIA_PDV_ITEM RESTART WITH ' || M;
END^
SET TERM ; ^
