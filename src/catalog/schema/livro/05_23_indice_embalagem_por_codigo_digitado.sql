--#migracao 20261219_34_2_indice_embalagem_por_codigo_digitado | Indices das embalagens pelo codigo como o caixa o digita e pelo seu numero
-- The till looks for a package by the code read or typed, in capitals and
-- without the blanks around it, at every item it enters. The index on the
-- stored code does not serve that comparison, and without one made for it
-- every item read the whole table of packages. The package's label reads it
-- by its number, which no key indexed either.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'EMBALAGEM') AND NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_EMBALAGEM_AUXILIAR_MAIUSC')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_EMBALAGEM_AUXILIAR_MAIUSC ON EMBALAGEM COMPUTED BY (upper(trim(AUXILIAR)))';
  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'EMBALAGEM') AND NOT EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS S JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = 'EMBALAGEM' AND S.RDB$FIELD_NAME = 'CODIGO' AND S.RDB$FIELD_POSITION = 0)) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_EMBALAGEM_CODIGO ON EMBALAGEM (CODIGO)';
END^
SET TERM ; ^
COMMIT;
