-- NFC-e: triggers of the base tables.

-- ONLINE marks a row changed on this database for the synchronizer: every
-- insert, and every update that does not set ONLINE itself, clears it.
SET TERM ^ ;
CREATE TRIGGER TRG_NFCE_MASTER_BEFORE FOR NFCE_MASTER
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING) THEN
    NEW.ONLINE = 0;
  ELSE IF (NEW.ONLINE IS NOT DISTINCT FROM OLD.ONLINE) THEN
    NEW.ONLINE = 0;
END^
SET TERM ; ^
