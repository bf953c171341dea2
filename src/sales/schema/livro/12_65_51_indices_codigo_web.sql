--#migracao 20261228_12_65_51_indices_codigo_web | Indices do codigo do aplicativo nas pessoas e nos orcamentos
-- Each customer and each order pulled from the sales-force app first looks
-- for the row an earlier pull already made for it by the app's code: without
-- an index every one of them read the whole table.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PESSOA')
      AND NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_PESSOA_CODIGO_WEB')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_PESSOA_CODIGO_WEB ON PESSOA (CODIGO_WEB)';
  IF (EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ORCAMENTO')
      AND NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_ORCAMENTO_CODIGO_WEB')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_ORCAMENTO_CODIGO_WEB ON ORCAMENTO (CODIGO_WEB)';
END^
SET TERM ; ^
