-- Ranges of additional account data: a named range of ledger accounts carrying the
-- view and the due-date flag that saving it copies onto every account of the range.
ALTER TABLE TA_RANGOS_DATOS_ADIC ADD COLUMN DESCRIPCION VARCHAR(50) COLLATE TEXTO;
ALTER TABLE TA_RANGOS_DATOS_ADIC ADD COLUMN Vista VARCHAR(50) COLLATE TEXTO;
ALTER TABLE TA_RANGOS_DATOS_ADIC ADD COLUMN PideVencimiento BIT NOT NULL DEFAULT 0;
ALTER TABLE TA_RANGOS_DATOS_ADIC ADD COLUMN fechahora_grabacion DATETIME TEXT COLLATE FECHA;
ALTER TABLE TA_RANGOS_DATOS_ADIC ADD COLUMN fechahora_modificacion DATETIME TEXT COLLATE FECHA;

-- The views an account can be given, by name, with the code stored on the account.
CREATE TABLE TA_VISTAS (
  NOMBRE     VARCHAR(50) COLLATE TEXTO NOT NULL,
  TipoVista  VARCHAR(10) COLLATE TEXTO
);
