-- The balance update reads the entries of the fiscal years its months fall in, after
-- making sure no line of another year, or of none, is dated in those months: one seek
-- per fiscal year on this index, where the date index alone looked up every line of
-- the months.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_PERIODO_FECHA ON MV_ASIENTOS (PERIODO, FECHA);
