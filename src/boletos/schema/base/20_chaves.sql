-- Boletos: keys and indices.

-- Deleting a receivable never fails because of return history: the link is cleared.
ALTER TABLE CBR_RETORNO_TITULOS ADD CONSTRAINT FK_CBR_RETORNO_TIT_CRECEBER
  FOREIGN KEY (ID_CRECEBER) REFERENCES CRECEBER (CODIGO) ON DELETE SET NULL;

-- The kept registration of a title or of an invoice parcel is looked up by these.
CREATE INDEX IDX_BOLETO_GER_CRECEBER ON BOLETO_GERENCIADOR (FK_CRECEBER);
CREATE INDEX IDX_BOLETO_GER_NFE_FATURA ON BOLETO_GERENCIADOR (FK_NFE_FATURA);

-- A batch is found by the mark its titles carry.
CREATE INDEX IDX_CBR_REMESSA_UUID ON CBR_REMESSA (ID_CBR_REMESSA_UUID);

-- A file already stored is recognised by its digest.
CREATE INDEX IDX_CBR_RETORNO_MD5 ON CBR_RETORNO (ARQUIVO_MD5);
