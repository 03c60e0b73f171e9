-- The projection's opening balance reads the opening lines of a few accounts in one
-- fiscal year: with the opening flag in the account index it reaches them without
-- walking the year's other lines of those accounts. The index begins with the
-- columns of the one it replaces, so it serves every read that one served.
DROP INDEX IF EXISTS IX_MV_ASIENTOS_CUENTA;
CREATE INDEX IX_MV_ASIENTOS_CUENTA_APERTURA ON MV_ASIENTOS (CUENTA, PERIODO, ES_SALDO_APERTURA);
