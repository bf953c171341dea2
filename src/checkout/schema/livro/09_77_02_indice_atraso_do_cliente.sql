--#migracao 20261229_09_77_02_indice_atraso_do_cliente | Indice dos titulos em aberto de cada cliente pelo vencimento
-- The payment's check for overdue parcels sums a customer's titles not yet
-- settled and due before today. Keyed on the customer alone, the open-title
-- index walks every open title of the customer, the ones falling due months
-- ahead included (a customer who pays in instalments has many). The key is
-- the customer and the due day in one number (customer times ten million
-- plus the day's count since 0001-01-01, always below ten million), empty for
-- a settled title or one without a due date: the customer's overdue titles
-- are one range of it.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CRECEBER')) THEN EXIT;
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_CRECEBER_ATRASO_CLIENTE')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_CRECEBER_ATRASO_CLIENTE ON CRECEBER COMPUTED BY (iif(FKCLIENTE is null or coalesce(SITUACAO, '''') = ''T'' or DTVENCIMENTO is null, null, cast(FKCLIENTE as bigint) * 10000000 + datediff(day from date ''0001-01-01'' to DTVENCIMENTO)))';
END^
SET TERM ; ^
