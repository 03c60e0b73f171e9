-- The cost-centre ledger finds, for each cost-centre line, the first journal line of
-- its entry on its account: the entry index goes on to the account and sequence, so
-- that search reads the index alone.
DROP INDEX IF EXISTS IX_MV_ASIENTOS_ASIENTO;
CREATE INDEX IX_MV_ASIENTOS_ASIENTO ON MV_ASIENTOS (PERIODO, TIPO_REG, MES_OPERATIVO, "NUMERO ASIENTO", CUENTA,
  SECUENCIA);

-- The cost-centre ledger writes a centre's accounts a stretch at a time, each
-- stretch a range of trimmed accounts.
DROP INDEX IF EXISTS IX_MV_ASIENTOSCCOSTO_RECORTADO;
CREATE INDEX IX_MV_ASIENTOSCCOSTO_RECORTADO ON MV_ASIENTOSCCOSTO
  (LTRIM(RTRIM(CCOSTO)) COLLATE TEXTO, LTRIM(RTRIM(PERIODO)) COLLATE TEXTO, LTRIM(RTRIM(CUENTA)) COLLATE TEXTO);
