-- Indices of the tax-code tables.

-- Approximate-tax rows are looked up by code.
CREATE INDEX IDX_IBPT_CODIGO ON IBPT (CODIGO);
-- States by abbreviation.
CREATE INDEX IDX_TB_ESTADO_SIGLA ON TB_ESTADO (SIGLA);
-- Rules matched by NCM for the counter sale.
CREATE INDEX IDX_TB_TRIBNCM_NCM ON TB_TRIBNCM (NCM, VENDA_PDV);
