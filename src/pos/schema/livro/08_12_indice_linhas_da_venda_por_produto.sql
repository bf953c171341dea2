--#migracao 20261219_34_1_indice_linhas_da_venda_por_produto | Indice das linhas de uma venda por produto
-- The till looks for the line of the open sale that a product joins at every
-- item it enters. Through the product's own index that read walks every line
-- the product ever sold, which grows with the shop's history; by sale and
-- product it reads the few lines of the one sale.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_VENDAS_DETALHE_VENDA_PROD')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_VENDAS_DETALHE_VENDA_PROD ON VENDAS_DETALHE (FKVENDA, ID_PRODUTO)';
END^
SET TERM ; ^
COMMIT;
