--#migracao 20261228_11_74_01_carta_xml | A carta de correcao registrada guarda o evento com a resposta da Sefaz
-- The letter's procEventoNFe (the signed event and the authority's answer),
-- kept as the cancellation's is in NFE_MASTER.XML_CANCELAMENTO.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NFE_CARTA' AND RDB$FIELD_NAME = 'XML')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NFE_CARTA ADD XML BLOB SUB_TYPE TEXT';
END^
SET TERM ; ^
COMMIT;
