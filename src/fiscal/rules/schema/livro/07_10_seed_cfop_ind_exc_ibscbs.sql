--#migracao R:seed_cfop_ind_exc_ibscbs | CFOP autorizados ao contribuinte so de IBS/CBS (repetivel)
-- The indicator is informative: no document is refused on it. Codes that the
-- national CFOP table marks are set here; every other code reads 'N'.
UPDATE CFOP SET IND_EXC_IBSCBS = 'N' WHERE IND_EXC_IBSCBS IS NULL;
