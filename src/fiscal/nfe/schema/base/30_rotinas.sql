-- NF-e: triggers of the base tables.

-- ONLINE marks a row changed on this database for the synchronizer: every
-- insert, and every update that does not set ONLINE itself, clears it (a null
-- ONLINE becomes 0 as well).
SET TERM ^ ;
CREATE TRIGGER TRG_NFE_MASTER_BEFORE FOR NFE_MASTER
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING) THEN
    NEW.ONLINE = 0;
  ELSE IF (NEW.ONLINE IS NOT DISTINCT FROM OLD.ONLINE OR NEW.ONLINE IS NULL) THEN
    NEW.ONLINE = 0;
END^
SET TERM ; ^
