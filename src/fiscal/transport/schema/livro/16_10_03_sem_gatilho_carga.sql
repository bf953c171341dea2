--#migracao 20261228_16_10_03_sem_gatilho_carga | Remove o gatilho antigo de carga dos veiculos
-- An old trigger on the tractors blocked their saves; it goes once here
-- instead of on every save of a vehicle (a save runs no DDL).
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS(SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TRG_VEICULOS_CAVALO_CARGA')) THEN
    EXECUTE STATEMENT 'DROP TRIGGER TRG_VEICULOS_CAVALO_CARGA';
END^
SET TERM ; ^
