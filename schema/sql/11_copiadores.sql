-- Copy-book titles: the voucher types each title includes and when it was written.
--
-- TA_TITCOPIADORES exists in every company file since the first release; its columns
-- are added in place so an existing file keeps its titles.
ALTER TABLE TA_TITCOPIADORES ADD COLUMN TC VARCHAR(1000) COLLATE TEXTO;
ALTER TABLE TA_TITCOPIADORES ADD COLUMN fechahora_grabacion DATETIME TEXT COLLATE FECHA;
ALTER TABLE TA_TITCOPIADORES ADD COLUMN fechahora_modificacion DATETIME TEXT COLLATE FECHA;
