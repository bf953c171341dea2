--#migracao 20261228_13_62_03_fator_recalculado_xml | Fator da ultima conta de cada item da nota em conferencia
-- The units per package a staged line's cost and price were last computed
-- with: the finalising recomputes a line whose factor changed since then.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'XML_DETAIL'
                  AND RDB$FIELD_NAME = 'FATOR_RECALCULADO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE XML_DETAIL ADD FATOR_RECALCULADO NUMERIC(18,4)';
END^
SET TERM ; ^
COMMIT;
