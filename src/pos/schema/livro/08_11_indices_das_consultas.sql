--#migracao 20261221_80_indices_das_consultas | Indices da consulta de transacoes TEF, dos itens auditados e da busca de vendas por CPF
-- The card transactions query cuts the payment lines by the day of the
-- transaction, the audit report of removed items cuts them by their moment;
-- the return screen finds a customer's sales by the digits of
-- the CPF typed on the sale or of the customer's document, whatever dots and
-- dashes were stored with them.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_VENDAS_FPG_DT_TEF')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_VENDAS_FPG_DT_TEF ON VENDAS_FPG (DT_TEF)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_AUDPDVI_DTH')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_AUDPDVI_DTH ON AUDITORIA_PDV_ITEM (DATAHORA)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_VENDAS_MASTER_CPF_DIG')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_VENDAS_MASTER_CPF_DIG ON VENDAS_MASTER COMPUTED BY '
      || '(replace(replace(replace(coalesce(CPF_NOTA, ''''), ''.'', ''''), ''-'', ''''), ''/'', ''''))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_PESSOA_CNPJ_DIG')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_PESSOA_CNPJ_DIG ON PESSOA COMPUTED BY '
      || '(replace(replace(replace(coalesce(CNPJ, ''''), ''.'', ''''), ''-'', ''''), ''/'', ''''))';
END^
SET TERM ; ^
COMMIT;
