--#migracao 20261229_15_69_03_os_cobranca_pendente_pix | Cobrancas PIX da OS guardadas como as de cartao, para registrar o PIX pago que nao chegou a ser gravado
-- A PIX charge of an order is kept beside the card charges, pointing at its
-- row of the PIX table: a PIX paid while the program died is recorded on the
-- next receipt of the order, once.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OS_COBRANCA_PENDENTE' AND RDB$FIELD_NAME = 'FK_PIX')) THEN
    EXECUTE STATEMENT 'ALTER TABLE OS_COBRANCA_PENDENTE ADD FK_PIX INTEGER';
END^
SET TERM ; ^
COMMIT;
